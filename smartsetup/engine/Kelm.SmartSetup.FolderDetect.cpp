/*
 * Reads the IDE's library search path from the registry and tries its entries in order until one
 * lies below a products folder whose parent holds the tms program. A missing link in that chain
 * gives an empty string.
 */
#include "smartsetup/engine/Kelm.SmartSetup.FolderDetect.h"

#include "common/plugin/Kelm.Plugin.IdeServices.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/os/Registry.h"
#include "platform/runtime/Text.h"

namespace Kelm::SmartSetup {

std::string ReadLibrarySearchPath(std::string_view APlatform)
{
    const auto services = GetOTAServices();
    if (!services)
        return {};
    const auto baseKey = services->GetBaseRegistryKey();
    if (baseKey.empty())
        return {};
    const auto key = baseKey + "\\Library\\" + std::string(APlatform);
    return ReadRegistryString(TRegistryRoot::rrCurrentUser, key, "Search Path").value_or("");
}

std::string DetectTmsFolderInPath(std::string_view ASearchPath)
{
    for (const auto& part : Split(ASearchPath, ';')) {
        const auto entry = Trim(part);
        // Macros such as $(BDS) are not expanded here, so an entry with one cannot be looked up on
        // disk.
        if (entry.empty() || entry.find("$(") != std::string::npos)
            continue;
        // The match is made on a lowered copy, the cut in the entry itself:
        // "C:/TMS/Products/x/Lib" gives position 6 and "C:/TMS".
        const auto position = LowerCase(ToBackslashes(entry)).find("\\products\\");
        if (position == std::string::npos)
            continue;
        const auto candidate = ExcludeTrailingPathDelimiter(entry.substr(0, position));
        for (const auto* program : {"tms.exe", "tms"})
            if (FileExists(CombinePath(candidate, program)))
                return candidate;
    }
    return {};
}

std::string DetectTmsFolder(std::string_view APlatform)
{
    const auto path = ReadLibrarySearchPath(APlatform);
    return path.empty() ? std::string() : DetectTmsFolderInPath(path);
}

} // namespace Kelm::SmartSetup
