// The suite's logo, turning slowly. Main thread only.
#pragma once

#include "about/Kelm.CompLib.Logo.Renderer.h"
#include "platform/ui/CustomControl.h"
#include "platform/ui/Timer.h"

namespace Kelm::About {

class TKelmLogo : public TCustomControl
{
public:
    explicit TKelmLogo(TComponent* AOwner = nullptr);

    const TLogoLook& Look() const { return FLook; }
    void SetLook(const TLogoLook& ALook);
    /// Degrees.
    double Angle() const { return FAngle; }
    void SetAngle(double AValue);

    bool Spinning() const { return FTimer.Enabled(); }
    void StartSpin() { FTimer.SetEnabled(true); }
    void StopSpin() { FTimer.SetEnabled(false); }
    /// 0 keeps the logo still.
    int RotationPeriodMs() const { return FRotationPeriodMs; }
    void SetRotationPeriodMs(int AValue);
    /// At least 10.
    int FrameIntervalMs() const { return FTimer.Interval(); }
    void SetFrameIntervalMs(int AValue);

    /// At the bitmap's size, or the control's if it has none.
    void PaintTo(TBitmap& ABitmap, double AAngleDeg) const;

protected:
    void Paint(TCanvas& ACanvas) override;

private:
    void Advance();

    TLogoLook FLook;
    double FAngle = 0;
    int FRotationPeriodMs = 9000;
    TTimer& FTimer = Make<TTimer>();
};

} // namespace Kelm::About
