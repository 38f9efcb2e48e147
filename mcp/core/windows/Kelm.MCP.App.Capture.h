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

/// A whole window of another process, with its frame.
struct TAppCaptureResult
{
    std::string FilePath;
    /// The frame's outer size, which is the image's.
    int Width = 0;
    int Height = 0;
    /// On the screen.
    TRect WindowRect;
    /// In the image: it starts where the frame's border and title bar end.
    TRect ClientRect;
};

struct TAppCapture
{
    /// Where a capture of a window of process AProcessId goes: AFilePath as CaptureFilePath takes it, or, when it is
    /// empty, a file of its own in the capture folder. A folder that AFilePath names must exist, or the write fails.
    /// Throws ECaptureFile.
    static std::string ShotFilePath(const std::string& AFilePath, uint32_t AProcessId);

    /// Writes the top-level window AHandle of another process with its frame to AFilePath (a file of its own in the
    /// capture folder when empty), also where others cover it; with AAllowScreenFallback from the screen when the
    /// server keeps no pixels of it apart. Throws with the reason when nothing was captured, before a file is
    /// written; a file that cannot be written, or may not be replaced, throws as well.
    static TAppCaptureResult CaptureWindowToPng(uint64_t AHandle, const std::string& AFilePath,
                                                bool AAllowScreenFallback);

    /// Writes the screen rectangle ARect to AFilePath: with cmPrintWindow cut out of the image that the top-level
    /// window ASource draws of itself, with cmScreen copied from the screen (ASource unused). False, with the reason
    /// in AError, when no image came about; a file that cannot be written, or may not be replaced, throws.
    static bool TryCaptureRectToPng(TWindowHandle ASource, TCaptureMethod AMethod, const TRect& ARect,
                                    const std::string& AFilePath, TRectCaptureResult& AResult, std::string& AError);
};

} // namespace Kelm::Mcp
