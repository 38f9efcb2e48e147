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

void Register(const std::string& AKey, std::string_view AName, const std::string& AValue)
{
    if (ReadRegistryString(TRegistryRoot::rrCurrentUser, AKey, AName) != AValue)
        WriteRegistryString(TRegistryRoot::rrCurrentUser, AKey, AName, AValue);
}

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

void PublishPaths()
{
    const auto file = EnvOptionsFile();
    const auto document = LoadEnvOptions(file);
    for (const auto& [platform, target] : Platforms) {
        const auto group = EnsurePlatformGroup(document.Root(), platform);
        const auto key = fmt::format("{}\\Library\\{}", BaseRegistryKey, platform);
        Register(key, "Search Path", group.EnsureChild(LibraryPath).Text());
        EnsureEntry(group.EnsureChild(BrowsingPath), TToolchain::Installed().BrowsingFolder(target));
        Register(key, "Browsing Path", group.Child(BrowsingPath).Text());
    }
    ForceDirectories(ExtractFileDir(file));
    WriteIfChanged(file, document.ToBytes());
}

/// As the IDE lists an SDK that has been set up, so that the SBOM engine finds the libraries that a Linux64 program
/// loads. SystemRoot comes last: a key without it was left half written. A default that the user chose stays.
void RegisterNativeSdk()
{
    const auto sdks = std::string(BaseRegistryKey) + "\\PlatformSDKs";
    const auto sdk = sdks + "\\" + NativeLinuxSdk;
    if (!ReadRegistryString(TRegistryRoot::rrCurrentUser, sdk, "SystemRoot")) {
        constexpr const char* libraryFolders[] = {"$(SDKROOT)/usr/lib/x86_64-linux-gnu",
                                                  "$(SDKROOT)/lib/x86_64-linux-gnu",
                                                  "$(SDKROOT)/usr/lib/gcc/x86_64-linux-gnu/$(GCCVERSION)"};
        constexpr int libraryType = 1;
        for (std::size_t index = 0; index < std::size(libraryFolders); ++index) {
            Register(sdk, fmt::format("Path{}", index), libraryFolders[index]);
            Register(sdk, fmt::format("Type{}", index), std::to_string(libraryType));
        }
        Register(sdk, "PathCount", std::to_string(std::size(libraryFolders)));
        Register(sdk, "SystemRoot", "/");
    }
    const auto defaultName = std::string("Default_") + Linux64Platform;
    if (!ReadRegistryString(TRegistryRoot::rrCurrentUser, sdks, defaultName))
        Register(sdks, defaultName, NativeLinuxSdk);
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
        Register(BaseRegistryKey, "RootDir", FRoot);
        Register(BaseRegistryKey, "App", AProgram.empty() ? ProcessImagePath(CurrentProcessId()) : AProgram);
        PublishPaths();
        RegisterNativeSdk();
    } catch (const Exception& error) {
        FProblem = error.what();
    }
}

} // namespace Kelm::Workbench
