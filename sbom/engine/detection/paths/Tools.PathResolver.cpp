#include "sbom/engine/detection/paths/Tools.PathResolver.h"

#include "platform/os/CaseBlind.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "sbom/engine/detection/paths/CppPaths.h"
#include "sbom/engine/detection/paths/IdeSettings.h"
#include "sbom/engine/detection/paths/PathList.h"
#include "sbom/engine/detection/paths/ProjectDocument.h"
#include "sbom/engine/environment/Tools.global.IdePaths.h"
#include "sbom/engine/environment/Tools.global.Identity.h"
#include "sbom/engine/log/SbomLog.h"

#include <fmt/format.h>

namespace Kelm::Sbom {
namespace {

void LogReadError(std::string_view AWhat, const std::exception& AError)
{
    LOG.Log(fmt::format("PathResolver: Error reading {}: {}", AWhat, AError.what()), llError);
}

TStringArray GetIDEPathList(const std::string& APlatform, const TIdeSettingName& AName, std::string_view ALabel)
{
    const auto setting = ReadIDESetting(APlatform, AName);
    if (!setting)
        return {};
    const TPathList paths(ExpandPathList(setting->Value, {.Platform = APlatform}));
    LOG.Log(fmt::format("PathResolver: {} for {}: {} ({})", ALabel, APlatform, paths.Count(), setting->Source));
    return paths.Folders();
}

struct TProjectPathKind
{
    std::string_view Element;
    std::string_view Label;
    std::string_view ErrorPrefix;
};

TStringArray GetProjectPathList(const std::string& ADprojFile, const std::string& APlatform, const std::string& AConfig,
                                const TProjectPathKind& AKind)
{
    if (!ProjectFileExists(ADprojFile, ".dproj"))
        return {};
    try {
        const auto list = TProjectDocument(ADprojFile)
                              .ReadAccumulatedList(APlatform, AConfig, AKind.Element, TProjectDocument::lrPrepend);
        const TPathList paths(ExpandPathList(list, {APlatform, AConfig, ProjectFolderOf(ADprojFile)}));
        LOG.Log(fmt::format("PathResolver: {}: {}", AKind.Label, paths.Count()));
        return paths.Folders();
    } catch (const std::exception& error) {
        LogReadError(fmt::format("{}{}", AKind.ErrorPrefix, ADprojFile), error);
        return {};
    }
}

std::string GetPackageOutputDir(const std::string& APlatform)
{
    const auto setting = ReadIDESetting(APlatform, {"DelphiDLLOutputPath", "Package DPL Output"});
    if (!setting || TrimView(setting->Value).empty())
        return DefaultPackageOutputDir();
    return ResolveWrittenPath(TPathResolver::ExpandMacros(setting->Value, {.Platform = APlatform}));
}

std::string ReadMainSourceName(const std::string& ADprojFile)
{
    try {
        return Trim(TProjectDocument(ADprojFile).ReadUnconditionalProperty("MainSource"));
    } catch (const std::exception& error) {
        LOG.Log(fmt::format("PathResolver: MainSource not readable - {}", error.what()), llWarning);
        return {};
    }
}

} // namespace

TStringArray TPathResolver::GetIDEPaths(const std::string& APlatform)
{
    return GetIDEPathList(APlatform, {"DelphiLibraryPath", "Search Path"}, "IDE paths");
}

TStringArray TPathResolver::GetIDEBrowsingPaths(const std::string& APlatform)
{
    return GetIDEPathList(APlatform, {"DelphiBrowsingPath", "Browsing Path"}, "IDE browsing paths");
}

TStringArray TPathResolver::GetProjectPaths(const std::string& ADprojFile, const std::string& APlatform,
                                            const std::string& AConfig)
{
    return GetProjectPathList(ADprojFile, APlatform, AConfig, {"DCC_UnitSearchPath", "Project paths", ""});
}

TStringArray TPathResolver::GetProjectBrowsingPaths(const std::string& ADprojFile, const std::string& APlatform,
                                                    const std::string& AConfig)
{
    return GetProjectPathList(ADprojFile, APlatform, AConfig,
                              {"DCC_BrowsingPath", "Project browsing paths", "DCC_BrowsingPath from "});
}

TStringArray TPathResolver::GetAllSearchPaths(const std::string& AProjectFile, const std::string& APlatform,
                                              const std::string& AConfig)
{
    TPathList paths({ProjectFolderOf(AProjectFile)});
    if (IsCppProject(AProjectFile)) {
        AddCppSearchPaths(paths, AProjectFile, APlatform, AConfig);
    } else {
        paths.Add(GetProjectPaths(AProjectFile, APlatform, AConfig));
        paths.Add(GetProjectBrowsingPaths(AProjectFile, APlatform, AConfig));
        // Browsing paths hold the sources, which say more about a unit than the compiled file on the library path.
        paths.Add(GetIDEBrowsingPaths(APlatform));
        paths.Add(GetIDEPaths(APlatform));
    }
    LOG.Log(fmt::format("PathResolver: Total paths: {}", paths.Count()));
    return paths.Folders();
}

std::string TPathResolver::GetOutputPath(const std::string& AProjectFile, const std::string& APlatform,
                                         const std::string& AConfig)
{
    if (IsCppProject(AProjectFile))
        return GetCppOutputPath(AProjectFile, APlatform, AConfig);
    const auto projectDir = ProjectFolderOf(AProjectFile);
    if (!ProjectFileExists(AProjectFile, ".dproj"))
        return projectDir;

    const bool isPackage = GetProjectOutputInfo(AProjectFile, "").IsPackage;
    const auto folder =
        ReadEffectiveProperty(AProjectFile, APlatform, AConfig, isPackage ? "DCC_BplOutput" : "DCC_ExeOutput");
    if (folder && !folder->Value.empty())
        return ResolveOutputFolder(folder->Value, {APlatform, AConfig, projectDir});
    return isPackage ? GetPackageOutputDir(APlatform) : projectDir;
}

std::optional<TEffectiveProperty> TPathResolver::ReadEffectiveProperty(const std::string& ADprojFile,
                                                                       const std::string& APlatform,
                                                                       const std::string& AConfig,
                                                                       std::string_view AElementName)
{
    try {
        if (FileExists(ADprojFile))
            return TProjectDocument(ADprojFile).ReadEffectiveProperty(APlatform, AConfig, AElementName);
    } catch (const std::exception& error) {
        LogReadError(fmt::format("{} from {}", AElementName, ADprojFile), error);
    }
    return std::nullopt;
}

TStringArray TPathResolver::GetUnitScopeNames(const std::string& ADprojFile, const std::string& APlatform,
                                              const std::string& AConfig)
{
    if (!ProjectFileExists(ADprojFile, ".dproj"))
        return {};
    try {
        const TProjectDocument project(ADprojFile);
        auto names = SplitTrimmed(
            project.ReadAccumulatedList(APlatform, AConfig, "DCC_Namespace", TProjectDocument::lrReplace), ";");
        std::erase_if(names, [](const std::string& name) { return name.starts_with("$("); });
        return names;
    } catch (const std::exception& error) {
        LOG.Log(fmt::format("PathResolver: cannot read the unit scope names of {}: {}", ADprojFile, error.what()),
                llWarning);
        return {};
    }
}

std::string TPathResolver::GetDefaultPlatform(const std::string& ADprojFile)
{
    constexpr auto fallback = "Win32";
    if (!FileExists(ADprojFile))
        return fallback;
    try {
        const TProjectDocument project(ADprojFile);
        for (const auto& group : project.PropertyGroups())
            for (const auto& element : group.Children("Platform")) {
                const auto condition = ReplaceAll(element.Attribute("Condition"), " ", "");
                if (auto name = Trim(element.Text()); !name.empty() && SameText(condition, "'$(Platform)'==''"))
                    return name;
            }
    } catch (const std::exception& error) {
        LOG.Log(fmt::format("PathResolver: default platform not readable, using Win32 - {}", error.what()), llWarning);
    }
    return fallback;
}

std::string TPathResolver::GetMainSourceFile(const std::string& ADprojFile)
{
    if (!FileExists(ADprojFile))
        return {};
    if (const auto name = ReadMainSourceName(ADprojFile); !name.empty()) {
        const auto source = ResolveWrittenPath(name, ProjectFolderOf(ADprojFile));
        if (FileExists(source))
            return source;
        LOG.Log(fmt::format("PathResolver: the project source {} named in {} does not exist", source, ADprojFile),
                llWarning);
    }
    for (const auto* extension : {".dpr", ".dpk"})
        if (auto source = LocateFile(ExpandFileName(ChangeFileExt(ADprojFile, extension))))
            return *source;
    return {};
}

} // namespace Kelm::Sbom
