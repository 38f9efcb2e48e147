/*
 * Answers where a project's sources, units and output lie, by combining the project file with the
 * IDE's settings. The search path queries read a list, expand its macros and log how many folders
 * came out; GetAllSearchPaths joins them, while C++Builder projects are handed to their own
 * functions. Single values follow a chain of fallbacks, such as the project's property, then the
 * IDE's setting, then a default. Errors in reading a project file are caught and logged close to
 * the read, so those queries go on with an empty result or a fallback.
 */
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
#include "sbom/engine/log/SbomLogLines.h"

#include <fmt/format.h>

namespace Kelm::Sbom {
namespace {

void LogReadError(std::string_view AWhat, const std::exception& AError)
{
    LOG.Log(Format(LogLines::PathResolverErrorReading.English, AWhat, AError.what()), llError);
}

// Gives an empty list, without a line in the log, when the IDE has no such setting.
TStringArray GetIDEPathList(const std::string& APlatform, const TIdeSettingName& AName, std::string_view ALine)
{
    const auto setting = ReadIDESetting(APlatform, AName);
    if (!setting)
        return {};
    // An IDE setting belongs to no project, so only the platform is given and macros for the
    // configuration or project folder have no value from here.
    const TPathList paths(ExpandPathList(setting->Value, {.Platform = APlatform}));
    LOG.Log(Format(RuntimePattern(ALine), APlatform, paths.Count(), setting->Source));
    return paths.Folders();
}

struct TProjectPathKind
{
    // The property in the project file that holds the list.
    std::string_view Element;
    /// The pattern of the line that counts the paths.
    std::string_view Line;
    // Goes before the file name in the error line, to tell which list failed; empty for the plain
    // search path.
    std::string_view ErrorPrefix;
};

// A missing or unreadable project gives an empty list, so GetAllSearchPaths can still add the
// IDE's folders.
TStringArray GetProjectPathList(const TProjectContext& AProject, const TProjectPathKind& AKind)
{
    const auto& file = AProject.File();
    const auto& platform = AProject.Platform();
    const auto& config = AProject.Config();
    if (!ProjectFileExists(file, ".dproj"))
        return {};
    try {
        // The list is gathered along the configuration chain first and expanded afterwards,
        // because ReadAccumulatedList leaves the other macros as written.
        const auto list =
            AProject.Document().ReadAccumulatedList(platform, config, AKind.Element, TProjectDocument::lrPrepend);
        const TPathList paths(ExpandPathList(list, {platform, config, ProjectFolderOf(file)}));
        LOG.Log(Format(RuntimePattern(AKind.Line), paths.Count()));
        return paths.Folders();
    } catch (const std::exception& error) {
        LogReadError(fmt::format("{}{}", AKind.ErrorPrefix, file), error);
        return {};
    }
}

std::string GetPackageOutputDir(const std::string& APlatform)
{
    const auto setting = ReadIDESetting(APlatform, {"DelphiDLLOutputPath", "Package DPL Output"});
    // A setting of nothing but blanks counts as not set; expanding it would give no usable folder.
    if (!setting || TrimView(setting->Value).empty())
        return DefaultPackageOutputDir();
    return ResolveWrittenPath(TPathResolver::ExpandMacros(setting->Value, {.Platform = APlatform}));
}

// Catches its own errors, so that GetMainSourceFile can go on to look for a source beside the
// project file.
std::string ReadMainSourceName(const TProjectContext& AProject)
{
    try {
        return Trim(AProject.Document().ReadUnconditionalProperty("MainSource"));
    } catch (const std::exception& error) {
        LOG.Log(Format(LogLines::PathResolverMainSourceNotReadable.English, error.what()), llWarning);
        return {};
    }
}

} // namespace

TStringArray TPathResolver::GetIDEPaths(const std::string& APlatform)
{
    return GetIDEPathList(APlatform, {"DelphiLibraryPath", "Search Path"}, LogLines::IdePaths.English);
}

TStringArray TPathResolver::GetIDEBrowsingPaths(const std::string& APlatform)
{
    return GetIDEPathList(APlatform, {"DelphiBrowsingPath", "Browsing Path"}, LogLines::IdeBrowsingPaths.English);
}

TStringArray TPathResolver::GetProjectPaths(const TProjectContext& AProject)
{
    return GetProjectPathList(AProject, {"DCC_UnitSearchPath", LogLines::ProjectPaths.English, ""});
}

TStringArray TPathResolver::GetProjectBrowsingPaths(const TProjectContext& AProject)
{
    return GetProjectPathList(AProject,
                              {"DCC_BrowsingPath", LogLines::ProjectBrowsingPaths.English, "DCC_BrowsingPath from "});
}

// The project's folder comes first, then the project's own lists, then those of the IDE.
TStringArray TPathResolver::GetAllSearchPaths(const TProjectContext& AProject)
{
    TPathList paths({ProjectFolderOf(AProject.File())});
    if (IsCppProject(AProject.File())) {
        AddCppSearchPaths(paths, AProject);
    } else {
        paths.Add(GetProjectPaths(AProject));
        paths.Add(GetProjectBrowsingPaths(AProject));
        // Browsing paths hold the sources, which say more about a unit than the compiled file on the library path.
        paths.Add(GetIDEBrowsingPaths(AProject.Platform()));
        paths.Add(GetIDEPaths(AProject.Platform()));
    }
    LOG.Log(Format(LogLines::PathResolverTotalPaths.English, paths.Count()));
    return paths.Folders();
}

// A folder stated in the project wins. Without one, a package goes to the IDE's package folder and
// anything else to the project's folder.
std::string TPathResolver::GetOutputPath(const TProjectContext& AProject)
{
    const auto& file = AProject.File();
    const auto& platform = AProject.Platform();
    const auto& config = AProject.Config();
    if (IsCppProject(file))
        return GetCppOutputPath(AProject);
    const auto projectDir = ProjectFolderOf(file);
    if (!ProjectFileExists(file, ".dproj"))
        return projectDir;

    // The kind must be known first, as packages and programs name their folder in different
    // properties. The empty platform is deliberate in effect: GetProjectOutputInfo then neither
    // reads the main source nor asks for a compiler, and only IsPackage is used.
    const bool isPackage = GetProjectOutputInfo(AProject.For("", config)).IsPackage;
    const auto folder = ReadEffectiveProperty(AProject, isPackage ? "DCC_BplOutput" : "DCC_ExeOutput");
    // A property that is present but empty is treated like a missing one and leads to the default
    // below.
    if (folder && !folder->Value.empty())
        return ResolveOutputFolder(folder->Value, {platform, config, projectDir});
    return isPackage ? GetPackageOutputDir(platform) : projectDir;
}

// An empty result means that the property is not set, that the file is missing or that reading
// failed; only a failure is logged.
std::optional<TEffectiveProperty> TPathResolver::ReadEffectiveProperty(const TProjectContext& AProject,
                                                                       std::string_view AElementName)
{
    try {
        if (FileExists(AProject.File()))
            return AProject.Document().ReadEffectiveProperty(AProject.Platform(), AProject.Config(), AElementName);
    } catch (const std::exception& error) {
        LogReadError(fmt::format("{} from {}", AElementName, AProject.File()), error);
    }
    return std::nullopt;
}

TStringArray TPathResolver::GetUnitScopeNames(const TProjectContext& AProject)
{
    if (!ProjectFileExists(AProject.File(), ".dproj"))
        return {};
    try {
        // With lrReplace, a configuration that does not name the inherited value drops its
        // parent's scopes, unlike the search paths, which are put in front.
        auto names = SplitTrimmed(AProject.Document().ReadAccumulatedList(AProject.Platform(), AProject.Config(),
                                                                          "DCC_Namespace", TProjectDocument::lrReplace),
                                  ";");
        // Macro references left in the list are no scope names: "System;$(Other)" yields just
        // "System".
        std::erase_if(names, [](const std::string& name) { return name.starts_with("$("); });
        return names;
    } catch (const std::exception& error) {
        LOG.Log(Format(LogLines::PathResolverCannotReadTheUnit.English, AProject.File(), error.what()), llWarning);
        return {};
    }
}

// Takes the first Platform element that applies when no platform has been given, and otherwise
// "Win32".
std::string TPathResolver::GetDefaultPlatform(const TProjectContext& AProject)
{
    constexpr auto fallback = "Win32";
    if (!FileExists(AProject.File()))
        return fallback;
    try {
        for (const auto& group : AProject.Document().PropertyGroups())
            for (const auto& element : group.Children("Platform")) {
                // Blanks are removed before comparing, so "'$(Platform)' == ''" and
                // "'$(Platform)'==''" both match. The condition is that of the element itself, not
                // of its group.
                const auto condition = ReplaceAll(element.Attribute("Condition"), " ", "");
                if (auto name = Trim(element.Text()); !name.empty() && SameText(condition, "'$(Platform)'==''"))
                    return name;
            }
    } catch (const std::exception& error) {
        LOG.Log(Format(LogLines::PathResolverDefaultPlatformNotReadable.English, error.what()), llWarning);
    }
    return fallback;
}

// Prefers the source that the project names and falls back to a file of the project's own name. An
// empty result means that neither exists.
std::string TPathResolver::GetMainSourceFile(const TProjectContext& AProject)
{
    const auto& dproj = AProject.File();
    if (!FileExists(dproj))
        return {};
    if (const auto name = ReadMainSourceName(AProject); !name.empty()) {
        const auto source = ResolveWrittenPath(name, ProjectFolderOf(dproj));
        if (FileExists(source))
            return source;
        // A named source that is missing is only a warning; the search goes on beside the project
        // file.
        LOG.Log(Format(LogLines::PathResolverTheProjectSourceNamed.English, source, dproj), llWarning);
    }
    // The order matters when both files exist: the ".dpr" is taken before the ".dpk".
    for (const auto* extension : {".dpr", ".dpk"})
        if (auto source = LocateFile(ExpandFileName(ChangeFileExt(dproj, extension))))
            return *source;
    return {};
}

} // namespace Kelm::Sbom
