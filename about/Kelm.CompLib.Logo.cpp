/*
 * Turns and paints the logo. Unless the period is 0, a timer tick moves the angle on and
 * invalidates the control, and painting renders a complete frame for that angle. New looks are
 * clamped before they are stored.
 */
#include "about/Kelm.CompLib.Logo.h"

#include <algorithm>
#include <cmath>

namespace Kelm::About {

TKelmLogo::TKelmLogo(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetPreferredSize({180, 160});
    FTimer.OnTimer = [this] { Advance(); };
    SetFrameIntervalMs(33);
    StartSpin();
}

void TKelmLogo::SetLook(const TLogoLook& ALook)
{
    FLook = ALook.Clamped();
    Invalidate();
}

void TKelmLogo::SetAngle(double AValue)
{
    FAngle = AValue;
    Invalidate();
}

void TKelmLogo::SetRotationPeriodMs(int AValue)
{
    FRotationPeriodMs = std::max(AValue, 0);
}

void TKelmLogo::SetFrameIntervalMs(int AValue)
{
    FTimer.SetInterval(std::max(AValue, 10));
}

void TKelmLogo::Advance()
{
    // A step counts one nominal interval, not measured time: 33 ms of 9000 make 1.32 degrees. A
    // period of 0 would divide by zero.
    if (FRotationPeriodMs > 0)
        SetAngle(std::fmod(FAngle + FrameIntervalMs() * 360.0 / FRotationPeriodMs, 360));
}

void TKelmLogo::PaintTo(TBitmap& ABitmap, double AAngleDeg) const
{
    const auto size = ABitmap.Empty() ? ClientRect().Size() : TSize{ABitmap.Width(), ABitmap.Height()};
    ABitmap = RenderLogo(size, BackgroundColor(), FLook, AAngleDeg);
}

void TKelmLogo::Paint(TCanvas& ACanvas)
{
    TBitmap frame;
    PaintTo(frame, FAngle);
    ACanvas.Draw(0, 0, frame);
}

} // namespace Kelm::About
