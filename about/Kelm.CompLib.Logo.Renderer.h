// Draws the flat logo as a solid body that stands on the ground, turned about its vertical axis. Main thread only.
#pragma once

#include "platform/ui/Bitmap.h"

namespace Kelm::About {

/// Lengths are pixels unless noted.
struct TLogoLook
{
    bool Shadow = true;
    TColor ShadowColor = Rgb(40, 40, 40);
    int ShadowOffset = 6; ///< Only reserves room.
    int ShadowBlur = 6;
    std::uint8_t ShadowOpacity = 140;
    int Padding = 8;
    int CameraElevationDeg = 15;
    int Depth = 22;      ///< In the logo's units.
    int HoverHeight = 8; ///< Only reserves room.
    /// Skips the half of each turn that would show the back.
    bool NeverShowBack = true;
    int LightAzimuthDeg = 35;
    int LightElevationDeg = 40;

    /// With every value inside its range.
    TLogoLook Clamped() const;
};

/// Empty for a size without area.
TBitmap RenderLogo(TSize ASize, TColor ABackground, const TLogoLook& ALook, double AAngleDeg);

} // namespace Kelm::About
