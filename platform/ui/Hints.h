// Hints that are painted by their owner. Main thread only. Without one, a control's hint is shown as plain text.
#pragma once

#include "platform/ui/CustomControl.h"

#include <limits>

namespace Kelm {

class TCustomHint;

/// A borderless window above all others that takes neither focus nor mouse. Its hint sizes and paints it.
class TCustomHintWindow : public TCustomControl
{
public:
    explicit TCustomHintWindow(TCustomHint& AHint);

    /// Asks the hint for the size and shows the window below the mouse pointer at that point, or below the screen
    /// rectangle; above them when there is no room.
    void PopupAt(TPoint AScreenPoint);
    void PopupAt(const TRect& AScreenRect);
    bool PopAbove() const { return FPopAbove; }
    /// The largest size the window may take while it is being placed: the work area's width, and the height of the
    /// taller of the spaces above and below the point or rectangle. A larger window is cut to it, unless it fits
    /// beside the point, where the room is the wider side and the work area's height.
    TSize Room() const { return FRoom; }
    /// Cuts the window to the outline.
    void SetShape(const TGraphicsPath& AShape);
    /// 0 to 255.
    int Alpha() const { return FAlpha; }
    void SetAlpha(int AAlpha);

    std::string Title;
    std::string Description;

protected:
    void Paint(TCanvas& ACanvas) override;

private:
    void Place(const TRect& AAround, bool ACentered);
    bool PlaceBeside(const TRect& AAround, const TRect& AArea);

    TCustomHint& FHint;
    int FAlpha = 255;
    bool FPopAbove = false;
    TSize FRoom{std::numeric_limits<int>::max(), std::numeric_limits<int>::max()};
};

enum TBalloonHintStyle { bhsStandard, bhsBalloon };

/// Shows the hints of the controls that have it as their CustomHint and whose ShowHint is on.
class TCustomHint : public TComponent
{
public:
    KELM_PUBLISHED
    explicit TCustomHint(TComponent* AOwner = nullptr);
    ~TCustomHint() override;

    /// At the mouse pointer. The text before the first "|" is the title, the rest the description.
    void ShowHint(const std::string& AText);
    virtual void HideHint();
    /// The hint that ShowHint takes to show a plain text as it stands, "|" and all: here a description without a
    /// title.
    virtual std::string HintOfPlainText(const std::string& AText) const;

    /// Title and description, with an empty line between them when both are there.
    virtual std::string HintText(const TCustomHintWindow& AWindow) const;
    /// Gives the window its size, with SetBounds.
    virtual void SetHintSize(TCustomHintWindow& AWindow);
    virtual void PaintHint(TCustomHintWindow& AWindow, TCanvas& ACanvas);

    TBalloonHintStyle Style = bhsBalloon;

private:
    TComponentRef<TCustomHintWindow> FWindow;
};

using TBalloonHint = TCustomHint;

} // namespace Kelm
