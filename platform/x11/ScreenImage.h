// The pixels that the X server shows, with whatever lies on top. Only the server is asked, so a program that hangs
// delays nothing. Any thread.
#pragma once

#include "platform/runtime/Geometry.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace Kelm {

struct TScreenImage
{
    int Width = 0;
    int Height = 0;
    /// 0xRRGGBB, row by row from the top.
    std::vector<uint32_t> Pixels;
};

/// The area of the screen as it shows now; what lies outside the screen stays black. Throws `EScreenImage` without
/// a display, or when the server gives no image.
TScreenImage ReadScreenArea(const TRect& AArea);

struct EScreenImage : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

} // namespace Kelm
