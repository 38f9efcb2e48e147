#include "workbench/builder/IdeInstallation.h"

#include "platform/os/FileWrite.h"
#include "platform/os/Path.h"
#include "platform/os/Process.h"
#include "platform/os/ProcessFacts.h"
#include "platform/os/Registry.h"
#include "platform/pascal/IdeSettingsFiles.h"
#include "platform/pascal/InstallationFolders.h"
#include "platform/runtime/Xml.h"
#include "workbench/builder/PlatformSdks.h"
#include "workbench/compiler/BuildTools.h"
#include "workbench/compiler/Toolchain.h"
#include "workbench/configurations/IdeSettings.h"
#include "workbench/configurations/PlatformList.h"

#include <fmt/format.h>

namespace Kelm::Workbench {

namespace {

constexpr char LibraryPath[] = "DelphiLibraryPath";
constexpr char BrowsingPath[] = "DelphiBrowsingPath";

constexpr std::pair<const char*, TCompilerTarget> Platforms[] = {{Linux64Platform, ctLinux64},
                                                                 {Win64Platform, ctWin64}};

std::string RootFolder()
{
    const auto given = GetEnvironmentVariable("BDS");
    return given.empty() ? CombinePath(ProgramDataFolder(), "Kelm/Workbench", IdeVersion) : given;
}

/// What a start registers, written in one change: the store is rewritten once, and only when something differs.
using TRegistrations = std::vector<TRegistryValue>;

TXmlDocument LoadEnvOptions(const std::string& AFile)
{
    if (const auto bytes = TryReadFileBytes(AFile))
        return TXmlDocument::Parse(*bytes);
    TXmlDocument document("Project");
    document.Root().SetAttribute("xmlns", "http://schemas.microsoft.com/developer/msbuild/2003");
    return document;
}

TXmlElement EnsurePlatformGroup(const TXmlElement& ARoot, std::string_view APlatform)
{
    for (const auto& group : ARoot.Children("PropertyGroup"))
        if (Pascal::IsGroupOfPlatform(group, APlatform))
            return group;
    const auto added = ARoot.AddChild("PropertyGroup");
    added.SetAttribute("Condition", Pascal::PlatformCondition(APlatform));
    return added;
}

/// In front, so that it wins over the folder of an earlier version of the compiler.
void EnsureEntry(const TXmlElement& AList, const std::string& AFolder)
{
    auto entries = SplitTrimmed(AList.Text(), ";");
    if (IndexOfText(entries, AFolder))
        return;
    entries.insert(entries.begin(), AFolder);
    AList.SetText(Join(entries, ";"));
}

void PublishPaths(TRegistrations& ARegistrations)
{
    const auto file = EnvOptionsFile();
    const auto document = LoadEnvOptions(file);
    for (const auto& [platform, target] : Platforms) {
        const auto group = EnsurePlatformGroup(document.Root(), platform);
        const auto key = fmt::format("{}\\Library\\{}", BaseRegistryKey, platform);
        ARegistrations.push_back({key, "Search Path", group.EnsureChild(LibraryPath).Text()});
        EnsureEntry(group.EnsureChild(BrowsingPath), TToolchain::Installed().BrowsingFolder(target));
        ARegistrations.push_back({key, "Browsing Path", group.Child(BrowsingPath).Text()});
    }
    ForceDirectories(ExtractFileDir(file));
    WriteIfChanged(file, document.ToBytes());
}

/// As the IDE lists an SDK that has been set up, so that the SBOM engine finds the libraries that a Linux64 program
/// loads. SystemRoot comes last: a key without it was left half written by an earlier version, which wrote each value
/// on its own. A default that the user chose stays; one that names the SDK by its former name moves to its name of now.
void RegisterNativeSdk(TRegistrations& ARegistrations)
{
    const auto sdks = std::string(BaseRegistryKey) + "\\PlatformSDKs";
    const auto sdk = sdks + "\\" + NativeLinuxSdk;
    if (!ReadRegistryString(TRegistryRoot::rrCurrentUser, sdk, "SystemRoot")) {
        constexpr const char* libraryFolders[] = {"$(SDKROOT)/usr/lib/x86_64-linux-gnu",
                                                  "$(SDKROOT)/lib/x86_64-linux-gnu",
                                                  "$(SDKROOT)/usr/lib/gcc/x86_64-linux-gnu/$(GCCVERSION)"};
        constexpr int libraryType = 1;
        for (std::size_t index = 0; index < std::size(libraryFolders); ++index) {
            ARegistrations.push_back({sdk, fmt::format("Path{}", index), libraryFolders[index]});
            ARegistrations.push_back({sdk, fmt::format("Type{}", index), std::to_string(libraryType)});
        }
        ARegistrations.push_back({sdk, "PathCount", std::to_string(std::size(libraryFolders))});
        ARegistrations.push_back({sdk, "SystemRoot", "/"});
    }
    const auto defaultName = std::string("Default_") + Linux64Platform;
    if (const auto chosen = ReadRegistryString(TRegistryRoot::rrCurrentUser, sdks, defaultName);
        !chosen || *chosen == FormerNativeLinuxSdk)
        ARegistrations.push_back({sdks, defaultName, NativeLinuxSdk});
}

} // namespace

TIdeInstallation::TIdeInstallation(std::string AProgram) : FRoot(RootFolder()), FRootVariable("BDS", FRoot)
{
    for (const auto name : Pascal::InstallationFolderNames())
        if (Pascal::InstallationFolderVariable(name).empty())
            FFolderVariables.push_back(
                std::make_unique<TScopedEnvironmentVariable>(name, Pascal::InstallationFolderBelow(FRoot, name)));
    try {
        ForceDirectories(FRoot);
        TRegistrations registrations{
            {BaseRegistryKey, "RootDir", FRoot},
            {BaseRegistryKey, "App", AProgram.empty() ? ProcessImagePath(CurrentProcessId()) : AProgram}};
        PublishPaths(registrations);
        RegisterNativeSdk(registrations);
        WriteRegistryStrings(TRegistryRoot::rrCurrentUser, registrations);
    } catch (const Exception& error) {
        FProblem = error.what();
    }
}

} // namespace Kelm::Workbench
