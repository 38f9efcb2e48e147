#include "sbom/engine/detection/paths/CppPaths.h"

#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "sbom/engine/detection/paths/IdeSettings.h"
#include "sbom/engine/detection/paths/ProjectDocument.h"
#include "sbom/engine/log/SbomLog.h"

#include <fmt/format.h>

namespace Kelm::Sbom {
namespace {

/// Win32 has two compilers, and the IDE keeps separate folders for each.
std::string GetCppCompilerSuffix(const TProjectDocument& AProject, const std::string& APlatform,
                                 const std::string& AConfigKey)
{
    const auto classic = Trim(AProject.ReadCppProperty("BCC_UseClassicCompiler", APlatform, AConfigKey));
    return SameText(APlatform, "Win32") && !SameText(classic, "true") ? "_Clang32" : "";
}

TMacroContext GetCppMacroContext(const TProjectDocument& AProject, const std::string& AProjectFile,
                                 const std::string& APlatform, const std::string& AConfig)
{
    const auto suffix = Trim(AProject.ReadUnconditionalProperty("CC_Suffix"));
    return {APlatform, AConfig, ProjectFolderOf(AProjectFile), {{"CC_Suffix", suffix}}};
}

TStringArray GetIDECppPaths(const std::string& APlatform, const TStringArray& AElements, const std::string& ASuffix)
{
    const auto file = GetEnvOptionsFile();
    if (!FileExists(file)) {
        LOG.Log("PathResolver: EnvOptions.proj not found for C++ paths: " + file, llWarning);
        return {};
    }
    TPathList paths;
    try {
        const TProjectDocument options(file);
        const auto groups = options.GroupsOfPlatform(APlatform);
        if (groups.empty()) {
            LOG.Log(fmt::format("PathResolver: No IDE C++ paths for platform {} in EnvOptions.proj", APlatform),
                    llWarning);
            return {};
        }
        for (const auto& name : AElements) {
            const auto variant = groups.front().Child(name + ASuffix);
            paths.Add(ExpandPathList((variant ? variant : groups.front().Child(name)).Text(), {.Platform = APlatform}));
        }
        LOG.Log(fmt::format("PathResolver: IDE C++ paths for {}{}: {}", APlatform, ASuffix, paths.Count()));
    } catch (const std::exception& error) {
        LOG.Log(fmt::format("PathResolver: Error reading C++ paths from EnvOptions.proj: {}", error.what()), llError);
    }
    return paths.Folders();
}

std::string GetCppBplOutputDir(const std::string& APlatform, const std::string& ASuffix)
{
    const auto folders = GetIDECppPaths(APlatform, {"CBuilderBPLOutputPath"}, ASuffix);
    return folders.empty() ? DefaultPackageOutputDir() : folders.front();
}

} // namespace

void AddCppSearchPaths(TPathList& APaths, const std::string& AProjectFile, const std::string& APlatform,
                       const std::string& AConfig)
{
    std::string suffix;
    try {
        if (ProjectFileExists(AProjectFile, ".cbproj")) {
            const TProjectDocument project(AProjectFile);
            const auto key = project.GetConfigKey(AConfig);
            suffix = GetCppCompilerSuffix(project, APlatform, key);
            const auto context = GetCppMacroContext(project, AProjectFile, APlatform, AConfig);
            const auto before = APaths.Count();
            for (const auto* name : {"IncludePath", "ILINK_LibraryPath"})
                APaths.Add(project.ReadCppPathList(name, key, context));
            LOG.Log(fmt::format("PathResolver: Project paths (.cbproj): {}", APaths.Count() - before));
        }
    } catch (const std::exception& error) {
        LOG.Log(fmt::format("PathResolver: Error reading .cbproj: {}", error.what()), llError);
    }
    APaths.Add(
        GetIDECppPaths(APlatform, {"CBuilderBrowsingPath", "CBuilderIncludePath", "CBuilderLibraryPath"}, suffix));
}

std::string GetCppOutputPath(const std::string& AProjectFile, const std::string& APlatform, const std::string& AConfig)
{
    if (!ProjectFileExists(AProjectFile, ".cbproj"))
        return ProjectFolderOf(AProjectFile);
    const bool isPackage = TPathResolver::GetProjectOutputInfo(AProjectFile, APlatform).IsPackage;
    try {
        const TProjectDocument project(AProjectFile);
        const auto key = project.GetConfigKey(AConfig);
        if (key.empty())
            LOG.Log(fmt::format("PathResolver: configuration \"{}\" not among the BuildConfiguration items of {} - "
                                "config level skipped",
                                AConfig, ExtractFileName(AProjectFile)),
                    llWarning);

        auto folder = Trim(project.ReadCppProperty("FinalOutputDir", APlatform, key));
        if (folder.empty() && isPackage)
            return GetCppBplOutputDir(APlatform, GetCppCompilerSuffix(project, APlatform, key));
        if (folder.empty())
            folder = Trim(project.ReadCppProperty("IntermediateOutputDir", APlatform, key));
        return ResolveOutputFolder(folder, GetCppMacroContext(project, AProjectFile, APlatform, AConfig));
    } catch (const std::exception& error) {
        LOG.Log(fmt::format("PathResolver: Error reading FinalOutputDir: {}", error.what()), llError);
        return ProjectFolderOf(AProjectFile);
    }
}

} // namespace Kelm::Sbom
