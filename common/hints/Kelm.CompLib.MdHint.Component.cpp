/*
 * Decides when the shared hint appears and goes, by comparing what is under the pointer with two
 * noted targets: FPending, whose delay is running, and FShown, whose hint is up. Check moves
 * between these states, DelayElapsed turns waiting into showing, and Expire ends a hint whose time
 * is up. Show and Hide drive one reused window, with an optional fade in each direction. The watch
 * timer runs Check every 100 ms while a target is noted; otherwise Check has to be called from
 * outside.
 */
#include "common/hints/Kelm.CompLib.MdHint.Component.h"

#include "platform/runtime/DateTime.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/RowControl.h"
#include "platform/ui/core/WindowRegistry.h"

#include <algorithm>

namespace Kelm {
namespace {

constexpr int Opaque = 255;

TControl* ControlUnderCursor()
{
    return FindControlAt(Screen::CursorPos());
}

/// A modal form blocks every other window, and a hint from one of those would cover it.
bool BlockedByModalForm(const TControl& AControl)
{
    const auto modal = WindowRegistry::ActiveModalWindow();
    const auto* form = AControl.ParentForm();
    // While a modal form is open, a control without a form counts as blocked as well.
    return modal != 0 && (!form || WindowRegistry::RootOf(form->Handle()) != modal);
}

void StartOnce(TTimer& ATimer, int AMilliseconds)
{
    ATimer.SingleShot = true;
    // A delay of 0 becomes 1 ms, so the timer still fires once.
    ATimer.SetInterval(std::max(AMilliseconds, 1));
    ATimer.Restart();
}

} // namespace

TKelmMdHint::TKelmMdHint(TComponent* AOwner) : TKelmMarkdownBalloonHint(AOwner)
{
    // The standard style has no stem, so the body fills the whole window.
    Style = bhsStandard;
    FDelayTimer.OnTimer = [this] { DelayElapsed(); };
    FHideTimer.OnTimer = [this] { Expire(); };
    FWatchTimer.SetInterval(100);
    FWatchTimer.OnTimer = [this] { Check(); };
    FFadeTimer.SetInterval(15);
    FFadeTimer.OnTimer = [this] { FadeStep(); };
}

void TKelmMdHint::ApplyColors()
{
    const auto colors = GetColors();
    const bool dark = IsDarkHintColor(colors.Back);
    auto& style = EffectiveStyle();
    style.SetBackColor(colors.Back);
    style.SetBorderColor(dark ? HtmlColor(0x666666) : clGray);
    style.MarkdownStyle().ApplyThemeDefaults(dark);
    // Comes after the theme defaults, so that they cannot replace the subclass's text colour.
    style.MarkdownStyle().Edit([&](auto& values) { values.BaseFont.Color = colors.Text; });
}

std::string TKelmMdHint::HintText(const TCustomHintWindow& AWindow) const
{
    // The hint's own window shows the text given to Show, which need not be the control's hint: it
    // may be a cut cell's text or one passed to ShowAt.
    return &AWindow == Window() ? DecodeHint(FMarkdown) : TKelmMarkdownBalloonHint::HintText(AWindow);
}

void TKelmMdHint::SetHintSize(TCustomHintWindow& AWindow)
{
    ApplyColors();
    TKelmMarkdownBalloonHint::SetHintSize(AWindow);
}

void TKelmMdHint::PaintHint(TCustomHintWindow& AWindow, TCanvas& ACanvas)
{
    ApplyColors();
    TKelmMarkdownBalloonHint::PaintHint(AWindow, ACanvas);
}

bool TKelmMdHint::Serves(const TControl* AControl) const
{
    return AControl && AControl->CustomHint() == this;
}

TControl* TKelmMdHint::HintOwnerOf(TControl* AControl) const
{
    // A control without a hint inside a radio group answers with the group's hint.
    if (AControl && AControl->Hint().empty() && AControl->Parent() && AControl->Parent()->InheritsFrom("TRadioGroup"))
        AControl = AControl->Parent();
    return Serves(AControl) && !AControl->Hint().empty() && !AControl->Designing() && !BlockedByModalForm(*AControl)
               ? AControl
               : nullptr;
}

std::string TKelmMdHint::HintAtPointer(const TControl* AControl) const
{
    if (!AControl)
        return {};
    // The text depends on the cell under the pointer, so moving to another cut cell of the same
    // list no longer matches the noted target and starts a new wait.
    auto cut = CutCellHint(*AControl, AControl->ScreenToClient(Screen::CursorPos()));
    return cut ? std::move(cut->Text) : AControl->Hint();
}

void TKelmMdHint::Check()
{
    auto* const raw = ControlUnderCursor();
    auto* const control = HintOwnerOf(raw);
    const auto text = HintAtPointer(control);
    // A control that got its hint after it was attached would show it twice.
    if (Serves(raw) && !raw->Hint().empty())
        raw->SetShowHint(false);
    // Compared with raw too, because a control shown through ShowAt may have no hint of its own,
    // and would then never equal control.
    if (FExpired != control && FExpired != raw)
        FExpired = nullptr;

    // An explicit hint stays while the pointer is on its control, whatever that control's hint
    // says. An ordinary one must still match in both control and text.
    if (FShown.Control &&
        (FExplicit ? FShown.Control != raw || BlockedByModalForm(*FShown.Control) : !FShown.Matches(control, text)))
        Hide();
    // Hide clears FShown even when the window is still fading, so the next control can start
    // waiting in this same call.
    if (!FShown.Control) {
        if (!control || control == FExpired)
            CancelWaiting();
        else if (!FPending.Matches(control, text))
            StartWaiting(*control, text);
    }
    UpdateWatchTimer();
}

// The pointer's way is followed only while a hint is waiting or shown. A pointer that rests over a control whose hint
// has come and gone is left alone, since asking the display server where it is costs round trips ten times a second;
// the trackers wake the hint when it enters or leaves a control.
void TKelmMdHint::UpdateWatchTimer()
{
    FWatchTimer.SetEnabled(FShown.Control || FPending.Control);
}

void TKelmMdHint::StartWaiting(TControl& AControl, const std::string& AText)
{
    FPending = {&AControl, AText};
    StartOnce(FDelayTimer, Delay);
}

void TKelmMdHint::CancelWaiting()
{
    FDelayTimer.SetEnabled(false);
    FPending = {};
}

void TKelmMdHint::DelayElapsed()
{
    // The pointer may have moved since the last check, so the target is looked up again before
    // anything is shown.
    if (auto* control = HintOwnerOf(ControlUnderCursor()); FPending.Matches(control, HintAtPointer(control)))
        Show(*control, FPending.Text, std::nullopt);
    else
        Check();
}

void TKelmMdHint::ShowAt(TControl& AControl, const std::string& AMarkdown, const TRect& AScreenRect)
{
    if (!BlockedByModalForm(AControl))
        Show(AControl, AMarkdown, AScreenRect);
}

// The text is taken by value because DelayElapsed passes FPending.Text, which CancelWaiting
// empties.
void TKelmMdHint::Show(TControl& AControl, std::string AMarkdown, std::optional<TRect> AScreenRect)
{
    // Must come before the new target is noted, since it clears FShown and FMarkdown. It also ends
    // a fade-out still running from the previous hint.
    HideAtOnce();
    CancelWaiting();
    FExpired = nullptr;
    FShown = {&AControl, AMarkdown};
    FShownFreed = AControl.Freed.Connect([this] { HideAtOnce(); });
    FMarkdown = std::move(AMarkdown);
    FExplicit = AScreenRect.has_value();

    if (!FWindow)
        FWindow = std::make_unique<TCustomHintWindow>(*this);
    // Set before the popup, so that a hint that fades in does not flash up opaque first.
    FWindow->SetAlpha(FadeInMs > 0 ? 0 : Opaque);
    if (AScreenRect)
        FWindow->PopupAt(*AScreenRect);
    else
        FWindow->PopupAt(Screen::CursorPos());
    FWindow->Repaint();

    if (FadeInMs > 0)
        StartFade();
    if (HideAfter >= 0)
        StartOnce(FHideTimer, HideAfter);
    UpdateWatchTimer();
}

void TKelmMdHint::StartFade()
{
    FFadeStart = TickCount();
    FFadeTimer.Restart();
}

void TKelmMdHint::FadeStep()
{
    const int duration = FFadingOut ? FadeOutMs : FadeInMs;
    const auto elapsed = static_cast<std::int64_t>(TickCount() - FFadeStart);
    if (elapsed < duration) {
        // Opacity follows the clock, not the number of ticks, so late ticks do not lengthen the
        // fade. With FadeInMs at 200, 50 ms give 50 * 255 / 200 = 63.
        const auto share = [&](int alpha) { return static_cast<int>(elapsed * alpha / duration); };
        FWindow->SetAlpha(FFadingOut ? FFadeFromAlpha - share(FFadeFromAlpha) : share(Opaque));
    } else if (FFadingOut) {
        HideAtOnce();
    } else {
        FFadeTimer.SetEnabled(false);
        FWindow->SetAlpha(Opaque);
    }
}

void TKelmMdHint::HideHint()
{
    CancelWaiting();
    Hide();
    TKelmMarkdownBalloonHint::HideHint();
}

void TKelmMdHint::Hide()
{
    if (!FShown.Control)
        return;
    if (FadeOutMs <= 0 || !FWindow->Visible())
        return HideAtOnce();
    // The target is dropped before the fade, but FMarkdown stays until HideAtOnce, because the
    // fading window may still need to paint it.
    ForgetShown();
    FFadingOut = true;
    // Starts from the current opacity, so hiding in the middle of a fade-in does not jump to full
    // first.
    FFadeFromAlpha = FWindow->Alpha();
    StartFade();
}

// Works with no window and no hint shown, so callers need not check.
void TKelmMdHint::HideAtOnce()
{
    FFadeTimer.SetEnabled(false);
    FFadingOut = false;
    if (FWindow) {
        FWindow->Hide();
        FWindow->SetAlpha(0);
    }
    FMarkdown.clear();
    ForgetShown();
}

void TKelmMdHint::ForgetShown()
{
    // A timer left running would expire the next hint early, or one that should stay, as Show
    // restarts it only when HideAfter is not negative.
    FHideTimer.SetEnabled(false);
    FExplicit = false;
    FShown = {};
    FShownFreed.Reset();
}

void TKelmMdHint::Expire()
{
    // Noted before Hide, which clears FShown. Without it the next Check would bring the same hint
    // back.
    FExpired = FShown.Control;
    Hide();
    UpdateWatchTimer();
}

} // namespace Kelm
