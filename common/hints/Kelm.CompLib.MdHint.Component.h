// The class of a module's shared hint. It watches the mouse itself instead of relying on the application's hint
// timing, so that it has its own delay and also serves disabled controls. Main thread only.
#pragma once

#include "common/hints/Kelm.CompLib.MarkdownBalloonHint.h"
#include "platform/ui/Timer.h"

#include <optional>

namespace Kelm {

class TKelmMdHint : public TKelmMarkdownBalloonHint
{
public:
    struct TColors
    {
        TColor Back;
        TColor Text;
    };

    explicit TKelmMdHint(TComponent* AOwner = nullptr);

    /// Looks at what is under the mouse, and starts or ends waiting and showing accordingly.
    void Check();
    void ShowAt(TControl& AControl, const std::string& AMarkdown, const TRect& AScreenRect);
    void HideHint() override;

    TControl* ShownControl() const { return FShown.Control; }
    /// Whether it follows the pointer, which asks the display server where it is ten times a second.
    bool Watching() const { return FWatchTimer.Enabled(); }
    /// Null until the first hint is shown.
    TCustomHintWindow* Window() const { return FWindow.get(); }

    std::string HintText(const TCustomHintWindow& AWindow) const override;
    void SetHintSize(TCustomHintWindow& AWindow) override;
    void PaintHint(TCustomHintWindow& AWindow, TCanvas& ACanvas) override;

    // Milliseconds.
    int Delay = 1000;
    int HideAfter = -1; ///< Never when negative.
    int FadeInMs = 200;
    int FadeOutMs = 0;

protected:
    virtual TColors GetColors() const { return {clInfoBk, clInfoText}; }

private:
    /// A control, and the hint text it had at the pointer when it was noted.
    struct TTarget
    {
        bool Matches(const TControl* AControl, const std::string& AText) const
        {
            return AControl && AControl == Control && AText == Text;
        }

        TComponentRef<TControl> Control;
        std::string Text;
    };

    void ApplyColors();
    bool Serves(const TControl* AControl) const;
    TControl* HintOwnerOf(TControl* AControl) const;
    /// The control's hint, or over a list's cell that shows its text cut, that whole text.
    std::string HintAtPointer(const TControl* AControl) const;
    void UpdateWatchTimer();
    void StartWaiting(TControl& AControl, const std::string& AText);
    void CancelWaiting();
    void DelayElapsed();
    /// Without a rectangle, at the mouse pointer.
    void Show(TControl& AControl, std::string AMarkdown, std::optional<TRect> AScreenRect);
    void StartFade();
    void FadeStep();
    void Hide();
    void HideAtOnce();
    void ForgetShown();
    void Expire();

    TTarget FPending;
    TTarget FShown;
    THook FShownFreed;
    /// Its hint ran out, and stays away until the mouse has left it.
    TComponentRef<TControl> FExpired;
    std::string FMarkdown;
    bool FExplicit = false;
    bool FFadingOut = false;
    int FFadeFromAlpha = 0;
    std::uint64_t FFadeStart = 0;
    std::unique_ptr<TCustomHintWindow> FWindow;
    TTimer FDelayTimer;
    TTimer FWatchTimer;
    TTimer FFadeTimer;
    TTimer FHideTimer;
};

} // namespace Kelm
