// The suite's logo as vector data, in units of its own.
#pragma once

#include "platform/ui/Path.h"

namespace Kelm::About {

struct TLogoPart
{
    TGraphicsPath Path;
    TFill Fill;
    double OutlineWidth = 2;
};

struct TLogoGeometry
{
    std::vector<TLogoPart> Parts; ///< In drawing order.
    TGraphicsPath Combined;       ///< For sides, back and shadow.
    TRectF Bounds;
};

/// Built on first use. Main thread only.
const TLogoGeometry& LogoGeometry();

} // namespace Kelm::About
