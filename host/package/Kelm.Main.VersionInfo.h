// What a module's file says about itself. None of its code runs. Any thread.
#pragma once

#include "platform/ui/Bitmap.h"

#include <string>

namespace Kelm {

class TResources;

inline constexpr char SuiteName[] = "Kelm Tool-Suite";

struct TKelmVersionInfo
{
    std::string ProductName;
    std::string Version;
    std::string Company;
    std::string Copyright;
    std::string Description;
    std::string Comments;
    std::string WebUrl;
};

/// Without a path, of the host package. All texts are empty for a file without version facts.
TKelmVersionInfo GetKelmVersionInfo(const std::string& APath = {});

/// The host package's folder with a trailing delimiter; empty when it cannot be found.
std::string GetOwnModuleDir();

/// Empty when there is no such resource, or it is no picture.
TBitmap LoadPngResourceBitmap(const TResources& AResources, std::string_view AName);

} // namespace Kelm
