// Controls that only show something: labels, lines, progress. Main thread only.
#pragma once

#include "platform/ui/Canvas.h"
#include "platform/ui/Control.h"

namespace Kelm {

enum TEllipsisPosition { epNone, epPathEllipsis, epEndEllipsis, epWordEllipsis };
TTypeInfo TypeInfoOf(TEllipsisPosition);

/// Plain text only, whatever it looks like.
class TLabel : public TControl
{
public:
    KELM_PUBLISHED
    explicit TLabel(TComponent* AOwner = nullptr);
    void SetText(const std::string& AText) override;

    bool WordWrap() const;
    void SetWordWrap(bool AValue);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment AValue);
    TTextLayout Layout() const { return FLayout; }
    void SetLayout(TTextLayout AValue);
    /// Lets the label shrink below its text.
    TEllipsisPosition EllipsisPosition() const { return FEllipsis; }
    void SetEllipsisPosition(TEllipsisPosition AValue);
    /// Switch it off for texts that come from data, so that "&" shows.
    bool ShowAccelChar() const { return FShowAccelChar; }
    void SetShowAccelChar(bool AValue);
    /// Gets the focus by the accelerator.
    TWinControl* FocusControl() const { return FFocusControl; }
    void SetFocusControl(TWinControl* AControl);
    /// Outside a layout: takes the size of its text.
    bool AutoSize = true;

protected:
    void Describe(TWindowInfo& AInfo) const override;
    void Resize() override;
    void Loaded() override;
    /// A new font gives the text another size.
    void StyleChanged() override { Refresh(); }

private:
    void Refresh();
    /// Outside a layout and unless it wraps or shortens its text, it takes the size of its text.
    void AdjustBounds();

    TComponentRef<TWinControl> FFocusControl;
    TAlignment FAlignment = taLeftJustify;
    TTextLayout FLayout = tlCenter;
    TEllipsisPosition FEllipsis = epNone;
    bool FShowAccelChar = true;
};

/// Plain text that ends in one link. A click on the link opens nothing by itself: it calls OnLinkClick with the
/// address, so the owner decides what may be opened.
class TLinkLabel : public TControl
{
public:
    KELM_PUBLISHED
    explicit TLinkLabel(TComponent* AOwner = nullptr);

    /// The caption is ABefore followed by ALinkText, which is the link.
    void SetLink(const std::string& ABefore, const std::string& ALinkText, const std::string& AUrl);
    const std::string& Url() const { return FUrl; }
    /// As a click on the link does.
    void ClickLink();

    std::function<void(const std::string& AUrl)> OnLinkClick;

protected:
    void Describe(TWindowInfo& AInfo) const override;

private:
    std::string FUrl;
};

enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
enum TBevelStyle { bsLowered, bsRaised };
TTypeInfo TypeInfoOf(TBevelShape);
TTypeInfo TypeInfoOf(TBevelStyle);

/// A sunken box or line in the colour of shadows. In a layout it is a horizontal dividing line, one pixel high.
class TBevel : public TControl
{
public:
    KELM_PUBLISHED
    explicit TBevel(TComponent* AOwner = nullptr);

    TBevelShape Shape() const { return FShape; }
    void SetShape(TBevelShape AValue);
    TBevelStyle Style() const { return FStyle; }
    void SetStyle(TBevelStyle AValue);

private:
    TBevelShape FShape = bsBox;
    TBevelStyle FStyle = bsLowered;
};

enum TProgressBarStyle { pbstNormal, pbstMarquee };
TTypeInfo TypeInfoOf(TProgressBarStyle);

class TProgressBar : public TWinControl
{
public:
    KELM_PUBLISHED
    explicit TProgressBar(TComponent* AOwner = nullptr);

    int Min() const { return FMin; }
    void SetMin(int AValue);
    int Max() const { return FMax; }
    void SetMax(int AValue);
    int Position() const { return FPosition; }
    void SetPosition(int AValue);
    TProgressBarStyle Style() const { return FStyle; }
    void SetStyle(TProgressBarStyle AValue);

private:
    void Refresh();
    /// Outside a layout and unless it wraps or shortens its text, it takes the size of its text.
    void AdjustBounds();

    int FMin = 0;
    int FMax = 100;
    int FPosition = 0;
    TProgressBarStyle FStyle = pbstNormal;
};

} // namespace Kelm
