/*
 * Finds the IDE's root folder and derives the version, library folders and registry settings from
 * it. The environment is asked first, then the current user's registry, then the machine's; the
 * first usable folder wins and is cached. The registry readers go through GetBDSRoot and take the
 * name of the root's last folder as the version key. Only the root is cached; the rest is read
 * anew each time.
 */
#include "sbom/engine/environment/Tools.global.IdePaths.h"

#include "platform/os/CaseBlind.h"
#include "platform/os/Path.h"
#include "platform/os/Registry.h"
#include "platform/pascal/InstallationFolders.h"
#include "platform/runtime/Text.h"
#include "sbom/engine/log/SbomLog.h"
#include "sbom/engine/log/SbomLogLines.h"

#include <fmt/core.h>

#include <map>
#include <optional>

namespace Kelm::Sbom {

namespace {

constexpr auto BdsKey = R"(Software\Embarcadero\BDS)";

struct THive
{
    TRegistryRoot Root;
    std::string_view Name;
};

// The order matters: every loop over the hives stops at the first hit, so the user's settings go
// before the machine's.
constexpr THive Hives[] = {{TRegistryRoot::rrCurrentUser, "HKCU"}, {TRegistryRoot::rrLocalMachine, "HKLM"}};

struct TFoundRoot
{
    std::string Folder;
    std::string Source;
};

// No value means not searched yet, while an empty text means searched in vain. Keeping the latter
// avoids repeating the search and its warning.
std::optional<std::string> CachedRoot;

std::optional<TFoundRoot> RootFromEnvironment()
{
    const auto folder = Pascal::InstallationFolderVariable("BDS");
    if (folder.empty())
        return std::nullopt;
    if (const auto found = LocateDirectory(folder))
        return TFoundRoot{*found, std::string(LogLines::BdsFromEnvironment.English)};
    // A variable that names a missing folder does not end the search; the registry is asked next.
    LOG.Log(Format(LogLines::BDSRootFromTheEnvironment.English, folder));
    return std::nullopt;
}

std::optional<TFoundRoot> RootFromRegistry(const THive& AHive)
{
    // Sorted by number, highest first, so "37.0" comes before "9.0", which a text comparison would
    // reverse. Keys whose names are not numbers are dropped, and a multimap keeps both "22" and
    // "22.0".
    std::multimap<double, std::string, std::greater<>> versions;
    for (const auto& name : ReadRegistryKey(AHive.Root, BdsKey).value_or(TRegistryKey()).SubKeyNames)
        if (const auto number = TryStrToFloat(name))
            versions.emplace(*number, name);

    for (const auto& [number, name] : versions) {
        const auto key = fmt::format("{}\\{}", BdsKey, name);
        const auto value = ReadRegistryString(AHive.Root, key, "RootDir");
        // A version without RootDir is passed over silently; one whose folder is empty or missing
        // is logged, and the next lower version gets its turn.
        if (!value)
            continue;
        // GetBDSVersion needs the last folder name, which a trailing delimiter would hide.
        const auto folder = ExcludeTrailingPathDelimiter(*value);
        if (const auto found = folder.empty() ? std::nullopt : LocateDirectory(folder))
            return TFoundRoot{*found, fmt::format("{}\\{}", AHive.Name, key)};
        LOG.Log(Format(LogLines::BDSRootRootDirInDoes.English, folder, key));
    }
    return std::nullopt;
}

std::string FindRoot()
{
    auto root = RootFromEnvironment();
    for (const auto& hive : Hives)
        if (!root)
            root = RootFromRegistry(hive);
    if (!root) {
        LOG.Log(LogLines::BDSRootNotFound.English, llWarning);
        return {};
    }
    LOG.Log(Format(LogLines::BDSRoot.English, root->Folder, root->Source));
    return root->Folder;
}

/// The root is looked for only when needed, since the search logs its outcome.
std::string VariableOrBelowRoot(std::string_view AName)
{
    // A variable that is set is used as it stands, without checking the folder.
    if (auto folder = Pascal::InstallationFolderVariable(AName); !folder.empty())
        return folder;
    return Pascal::InstallationFolderBelow(GetBDSRoot(), AName);
}

} // namespace

std::string GetBDSRoot()
{
    if (!CachedRoot)
        CachedRoot = FindRoot();
    return *CachedRoot;
}

void ResetBDSRoot()
{
    CachedRoot.reset();
}

std::string GetBDSVersion()
{
    // This name also serves as a registry key: a root ending in "37.0" leads to the settings below
    // "BDS\37.0".
    return ExtractFileName(GetBDSRoot());
}

std::string GetBDSLib()
{
    return VariableOrBelowRoot("BDSLIB");
}

std::string GetBDSInclude()
{
    return VariableOrBelowRoot("BDSINCLUDE");
}

std::string GetBDSCommonDir()
{
    return VariableOrBelowRoot("BDSCOMMONDIR");
}

TLibraryRegistryValue ReadLibraryRegistryValue(std::string_view APlatform, std::string_view AValueName)
{
    // Without a root the version is empty and the path below would name no version.
    if (GetBDSRoot().empty())
        return {};
    const auto path = fmt::format("{}\\{}\\Library\\{}", BdsKey, GetBDSVersion(), APlatform);
    for (const auto& hive : Hives)
        if (const auto key = ReadRegistryKey(hive.Root, path))
            return {fmt::format("{}\\{}", hive.Name, path), key->ReadString(AValueName).value_or("")};
    return {};
}

std::string GetIdeProgram()
{
    if (GetBDSRoot().empty())
        return {};
    const auto path = fmt::format("{}\\{}", BdsKey, GetBDSVersion());
    for (const auto& hive : Hives)
        if (const auto key = ReadRegistryKey(hive.Root, path))
            return key->ReadString("App").value_or("");
    return {};
}

} // namespace Kelm::Sbom
