// What a top-level window of any process shows, with its frame, also where other windows cover it: the server keeps
// the frame's pixels apart for the moment of the read. Any thread; only the server and the window's program (which
// paints what was covered) take part, and the program is not waited for.
#pragma once

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Geometry.h"

#include <cstdint>
#include <vector>

namespace Kelm {

struct EWindowImage : Exception
{
    using Exception::Exception;
};

struct TWindowImage
{
    /// The frame's outer rectangle on the screen.
    TRect Rect;
    /// 0xRRGGBB, row by row from the top.
    std::vector<uint32_t> Pixels;
};

/// The frame that the window manager put around the window, or the window itself without one. Throws EWindowImage
/// without a display or the composite extension, or when the window is gone or not shown.
TWindowImage ReadWindowImage(uint32_t AWindow);

} // namespace Kelm
