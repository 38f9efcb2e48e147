/*
 * Collects the search folders of a C++Builder project and works out where its output goes. Both
 * entry points turn the build's configuration into a key and read project properties through the
 * document that the context keeps. The compiler suffix, also taken from the project, selects
 * between paired elements in the IDE's options file, which is parsed again for each request.
 * Errors raised while project properties are read are logged, and the work goes on with the IDE's
 * folders or the project's own folder.
 */
#include "sbom/engine/detection/paths/CppPaths.h"

#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "sbom/engine/detection/paths/IdeSettings.h"
#include "sbom/engine/detection/paths/ProjectDocument.h"
#include "sbom/engine/log/SbomLog.h"
#include "sbom/engine/log/SbomLogLines.h"

namespace Kelm::Sbom {
namespace {

/// Win32 has two compilers, and the IDE keeps separate folders for each.
std::string GetCppCompilerSuffix(const TProjectDocument& AProject, const std::string& APlatform,
                                 const std::string& AConfigKey)
{
    // On Win32 anything but "true" selects "_Clang32", and that includes a project that lacks the
    // property. Other platforms get an empty suffix whatever the property says.
    const auto classic = Trim(AProject.ReadCppProperty("BCC_UseClassicCompiler", APlatform, AConfigKey));
    return SameText(APlatform, "Win32") && !SameText(classic, "true") ? "_Clang32" : "";
}

TMacroContext GetCppMacroContext(const TProjectContext& AProject)
{
    // Handed on as an extra macro, so that project paths holding $(CC_Suffix) can be expanded.
    // Only a group without a condition can supply it.
    const auto suffix = Trim(AProject.Document().ReadUnconditionalProperty("CC_Suffix"));
    return {AProject.Platform(), AProject.Config(), ProjectFolderOf(AProject.File()), {{"CC_Suffix", suffix}}};
}

TStringArray GetIDECppPaths(const std::string& APlatform, const TStringArray& AElements, const std::string& ASuffix)
{
    const auto file = GetEnvOptionsFile();
    if (!FileExists(file)) {
        LOG.Log(Format(LogLines::PathResolverEnvOptionsProjNotFound.English, file), llWarning);
        return {};
    }
    // Declared outside the try block, so folders added before an error are still returned.
    TPathList paths;
    try {
        const TProjectDocument options(file);
        const auto groups = options.GroupsOfPlatform(APlatform);
        if (groups.empty()) {
            LOG.Log(Format(LogLines::PathResolverNoIDECPaths.English, APlatform), llWarning);
            return {};
        }
        for (const auto& name : AElements) {
            // The element with the suffix wins by being there, even when it is empty. With
            // "_Clang32", CBuilderIncludePath_Clang32 is tried first and CBuilderIncludePath only
            // when that is absent.
            const auto variant = groups.front().Child(name + ASuffix);
            // The context has no project folder, so a relative entry in the IDE's list stays
            // relative.
            paths.Add(ExpandPathList((variant ? variant : groups.front().Child(name)).Text(), {.Platform = APlatform}));
        }
        LOG.Log(Format(LogLines::PathResolverIDECPathsFor.English, APlatform, ASuffix, paths.Count()));
    } catch (const std::exception& error) {
        LOG.Log(Format(LogLines::PathResolverErrorReadingCPaths.English, error.what()), llError);
    }
    return paths.Folders();
}

std::string GetCppBplOutputDir(const std::string& APlatform, const std::string& ASuffix)
{
    const auto folders = GetIDECppPaths(APlatform, {"CBuilderBPLOutputPath"}, ASuffix);
    return folders.empty() ? DefaultPackageOutputDir() : folders.front();
}

} // namespace

void AddCppSearchPaths(TPathList& APaths, const TProjectContext& AProject)
{
    const auto& platform = AProject.Platform();
    // Stays empty when the project is missing or cannot be read; the IDE lookup below then uses
    // the plain elements.
    std::string suffix;
    try {
        if (ProjectFileExists(AProject.File(), ".cbproj")) {
            const auto& project = AProject.Document();
            const auto key = project.GetConfigKey(AProject.Config());
            suffix = GetCppCompilerSuffix(project, platform, key);
            const auto context = GetCppMacroContext(AProject);
            // Add drops folders already listed, so the difference counts only what the project
            // newly contributed.
            const auto before = APaths.Count();
            for (const auto* name : {"IncludePath", "ILINK_LibraryPath"})
                APaths.Add(project.ReadCppPathList(name, key, context));
            LOG.Log(Format(LogLines::PathResolverProjectPathsCbproj.English, APaths.Count() - before));
        }
    } catch (const std::exception& error) {
        LOG.Log(Format(LogLines::PathResolverErrorReadingCbproj.English, error.what()), llError);
    }
    // Kept outside the try block so that a broken project still gets the IDE's folders.
    APaths.Add(
        GetIDECppPaths(platform, {"CBuilderBrowsingPath", "CBuilderIncludePath", "CBuilderLibraryPath"}, suffix));
}

std::string GetCppOutputPath(const TProjectContext& AProject)
{
    const auto& file = AProject.File();
    const auto& platform = AProject.Platform();
    if (!ProjectFileExists(file, ".cbproj"))
        return ProjectFolderOf(file);
    const bool isPackage = TPathResolver::GetProjectOutputInfo(AProject).IsPackage;
    try {
        const auto& project = AProject.Document();
        const auto key = project.GetConfigKey(AProject.Config());
        // Only a warning, because the lookups skip an empty key and still read the Base levels.
        if (key.empty())
            LOG.Log(Format(LogLines::PathResolverConfigurationNotAmongThe.English, AProject.Config(),
                           ExtractFileName(file)),
                    llWarning);

        auto folder = Trim(project.ReadCppProperty("FinalOutputDir", platform, key));
        // A package without FinalOutputDir goes to the IDE's package folder and never reaches
        // IntermediateOutputDir. For other projects that property is next, and if it is empty too,
        // ResolveOutputFolder falls back to the project's folder.
        if (folder.empty() && isPackage)
            return GetCppBplOutputDir(platform, GetCppCompilerSuffix(project, platform, key));
        if (folder.empty())
            folder = Trim(project.ReadCppProperty("IntermediateOutputDir", platform, key));
        return ResolveOutputFolder(folder, GetCppMacroContext(AProject));
    } catch (const std::exception& error) {
        LOG.Log(Format(LogLines::PathResolverErrorReadingFinalOutputDir.English, error.what()), llError);
        return ProjectFolderOf(file);
    }
}

} // namespace Kelm::Sbom
