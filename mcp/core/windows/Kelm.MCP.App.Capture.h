// Images of windows as PNG files. Any thread: a window of the IDE draws itself on the main thread, which the caller
// waits for only so long, and the screen is read from the display server, which no program can hold up.
#pragma once

#include "platform/ui/core/WindowRegistry.h"

#include <string>

namespace Kelm::Mcp {

enum TCaptureMethod {
    cmPrintWindow, ///< The window draws itself, also where others cover it.
    cmScreen       ///< What the screen shows there, whatever window that is.
};

struct TRectCaptureResult
{
    std::string FilePath;
    int Width = 0;
    int Height = 0;
    /// Every pixel has the same colour, as when a window could not draw itself.
    bool Uniform = false;
};

struct TAppCapture
{
    /// Writes the screen rectangle ARect to AFilePath: with cmPrintWindow cut out of the image that the top-level
    /// window ASource draws of itself, with cmScreen copied from the screen (ASource unused). False, with the reason
    /// in AError, when no image came about; a file that cannot be written, or may not be replaced, throws.
    static bool TryCaptureRectToPng(TWindowHandle ASource, TCaptureMethod AMethod, const TRect& ARect,
                                    const std::string& AFilePath, TRectCaptureResult& AResult, std::string& AError);
};

} // namespace Kelm::Mcp
