/*
 * Finds the library folders of the SDK that the IDE uses by default for a platform. FindDefaultSdk
 * follows the user's registry from the platform to the SDK's name, its key and its root folder,
 * and logs the reason when a link of that chain is absent. GetPlatformSdkLibraryDirs then walks
 * the numbered path entries of that key, puts in the root and the compiler versions found on disk,
 * and keeps the folders that exist.
 */
#include "sbom/engine/detection/paths/Tools.PathResolver.h"

#include "platform/os/Directory.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/os/Registry.h"
#include "sbom/engine/detection/paths/PathList.h"
#include "sbom/engine/environment/Tools.global.IdePaths.h"
#include "sbom/engine/log/SbomLog.h"
#include "sbom/engine/log/SbomLogLines.h"

#include <algorithm>
#include <fmt/format.h>

namespace Kelm::Sbom {
namespace {

constexpr int LibraryFolderType = 1;

struct TSdk
{
    std::string Name;
    TRegistryKey Key;
    // Already expanded, and an existing folder when FindDefaultSdk returns it.
    std::string SystemRoot;
};

// Returning nullopt lets each check in FindDefaultSdk log its reason and leave in one statement.
std::nullopt_t NoSdk(const std::string& AReason)
{
    LOG.Log(Format(LogLines::PathResolver.English, AReason), llWarning);
    return std::nullopt;
}

std::optional<TSdk> FindDefaultSdk(const std::string& APlatform)
{
    if (GetBDSRoot().empty())
        return NoSdk(Format(LogLines::NoBDSRootTheSDK.English, APlatform));

    const auto path = fmt::format("Software\\Embarcadero\\BDS\\{}\\PlatformSDKs", GetBDSVersion());
    const auto sdks = ReadRegistryKey(TRegistryRoot::rrCurrentUser, path);
    if (!sdks)
        return NoSdk(Format(LogLines::NoPlatformSDKsSetUp.English, path));

    const auto name = sdks->ReadString("Default_" + APlatform).value_or("");
    if (name.empty())
        return NoSdk(Format(LogLines::NoSDKSetUpFor.English, APlatform, path));

    const auto key = ReadRegistryKey(TRegistryRoot::rrCurrentUser, path + "\\" + name);
    if (!key)
        return NoSdk(Format(LogLines::SDKIsNamedForBut.English, name, APlatform, path));

    // Only the platform is known here, so a root written with other project macros does not get
    // their values.
    const auto root = ResolveWrittenPath(
        TPathResolver::ExpandMacros(key->ReadString("SystemRoot").value_or(""), {.Platform = APlatform}));
    if (!DirectoryExists(root))
        return NoSdk(Format(LogLines::SystemRootOfSDKDoesNot.English, name, root));
    return TSdk{name, *key, root};
}

/// What "$(SDKROOT)" stands for before the delimiter that follows it: nothing for the root of the disk, since "//usr"
/// would name a share of another machine.
std::string RootBeforeDelimiter(std::string_view ARoot)
{
    // "/opt/sdk/" gives "/opt/sdk", and "/" gives an empty text, so "$(SDKROOT)/usr/lib" becomes
    // "/usr/lib".
    const auto end = ARoot.find_last_not_of("/\\");
    return end == std::string_view::npos ? "" : std::string(ARoot.substr(0, end + 1));
}

/// The path once for each installed compiler version, the highest first, if it asks for one.
TStringArray ExpandGccVersion(const std::string& APath)
{
    constexpr std::string_view macro = "$(GCCVERSION)";
    const auto at = FindText(APath, macro);
    if (at == std::string::npos)
        return {APath};

    // The part before the macro is read as the parent folder, and each folder in it counts as one
    // version.
    auto folders = ListDirectories(ResolveWrittenPath(APath.substr(0, at)));
    // Compares the major version as a number, since as text "9" would come before "11". "11.4"
    // counts as 11, a name without a leading number as 0 and so goes last. Equal majors keep the
    // order of the listing.
    std::ranges::stable_sort(folders, std::greater(), [](const std::string& folder) {
        const auto name = ExtractFileName(folder);
        return StrToIntDef(name.substr(0, name.find('.')), 0);
    });
    // Puts back what followed the macro: ".../11" with the tail "/lib" becomes ".../11/lib".
    for (auto& folder : folders)
        folder += APath.substr(at + macro.size());
    return folders;
}

} // namespace

TStringArray TPathResolver::GetPlatformSdkLibraryDirs(const std::string& APlatform)
{
    const auto sdk = FindDefaultSdk(APlatform);
    if (!sdk)
        return {};

    TStringArray folders;
    // A key without a count is treated as having no paths.
    const auto count = sdk->Key.ReadInteger("PathCount").value_or(0);
    for (std::int64_t index = 0; index < count; ++index) {
        // An entry without a type is skipped as well, because an empty optional never equals the
        // constant.
        if (sdk->Key.ReadInteger(fmt::format("Type{}", index)) != LibraryFolderType)
            continue;
        const auto written = sdk->Key.ReadString(fmt::format("Path{}", index)).value_or("");
        // The root must go in before the versions are expanded, as that step lists folders on
        // disk.
        const auto rooted = ReplaceAllText(written, "$(SDKROOT)", RootBeforeDelimiter(sdk->SystemRoot));
        for (const auto& path : ExpandGccVersion(rooted))
            if (auto folder = ResolveWrittenPath(path); DirectoryExists(folder))
                folders.push_back(std::move(folder));
    }
    LOG.Log(Format(LogLines::PathResolverSDKLibraryFoldersUnder.English, APlatform, sdk->Name, folders.size(),
                   sdk->SystemRoot));
    return folders;
}

} // namespace Kelm::Sbom
