#include "sbom/plugin/SBOM.CompileNotifier.h"

#include "common/ide/Kelm.OTAHelper.h"
#include "common/plugin/Kelm.Plugin.IdeServices.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/runtime/ScopeGuard.h"
#include "sbom/engine/contract/EngineContract.h"
#include "sbom/engine/detection/paths/Tools.PathResolver.h"
#include "sbom/engine/environment/Tools.global.Identity.h"
#include "sbom/plugin/SBOM.DLLClient.h"
#include "sbom/plugin/SBOM.GenerationStatus.h"
#include "sbom/plugin/SBOM.IdeFiles.h"
#include "sbom/plugin/SBOM.MapOption.h"
#include "sbom/plugin/Tool.ProjectSettings.Ide.h"

#include <fmt/core.h>

#include <chrono>

namespace Kelm::Sbom {

namespace {

constexpr std::string_view SupportedPlatformList = "Win32, Win64, Win64x, Linux64";
constexpr std::string_view CppMapTypeProperty = "ILINK_MapFileType";
constexpr std::string_view CppMapTypeValue = "DetailedSegments";
constexpr std::string_view CppMapSwitchProperty = "ILINK_GenerateMapFile";

void RecordFailure(const IOTAProject& AProject, const std::string& APlatform, const std::string& AConfig,
                   const std::string& AReason, const std::string& AMessage)
{
    PluginLogError(AMessage);
    TSBOMGenerationStatus::SetFailure(AProject.GetFileName(), APlatform, AConfig, AReason);
}

void EnsureDelphiMapOption(IOTAProject& AProject, const std::string& AConfig, const std::string& APlatform)
{
    const auto result = TDelphiMapOption(&AProject).Ensure(AConfig, APlatform);
    if (!result.WrittenTo.empty())
        PluginLogWarning("MAP option was off and is set now for SBOM generation: " + result.AsText() +
                         ". This build may still run without a MAP file; the next one has it.");
    else if (!result.Effective())
        PluginLogWarning("MAP option could not be set for SBOM generation: " + result.AsText() + " - " +
                         MapHint(APlatform) + ".");
}

bool SetIfNot(IOTABuildConfiguration& ATarget, std::string_view AProperty, std::string_view AValue)
{
    const std::string property(AProperty);
    if (SameText(ATarget.GetValue(property), AValue))
        return false;
    ATarget.SetValue(property, std::string(AValue));
    return true;
}

void EnsureCppMapOptions(IOTAProject& AProject)
{
    const auto configurations = ProjectConfigurations(AProject);
    if (!configurations) {
        LOG.Log("C++Builder: project options expose no build configurations - MAP options not set", llWarning);
        return;
    }
    const auto active = configurations->GetActiveConfiguration();
    if (!active)
        return;
    const auto platform = configurations->GetActivePlatformName();
    auto target = active->GetPlatformConfiguration(platform);
    if (!target)
        target = active;
    const bool typeSet = SetIfNot(*target, CppMapTypeProperty, CppMapTypeValue);
    const bool switchSet = SetIfNot(*target, CppMapSwitchProperty, "true");
    if (typeSet || switchSet)
        LOG.Log(fmt::format("MAP options set for C++Builder ({}/{}): {}={}, {}=true", active->GetName(), platform,
                            CppMapTypeProperty, CppMapTypeValue, CppMapSwitchProperty));
}

/// An SBOM with unsaved changes stays open with them: closing it by force would throw away the user's work.
bool CloseOpenSbom(const std::string& APath)
{
    const auto modules = GetModuleServices();
    if (!modules) {
        LOG.Log("Cannot check whether the SBOM is open in the editor - the IDE does not provide IOTAModuleServices; "
                "the IDE may ask to reload it: " +
                    APath,
                llWarning);
        return false;
    }
    const auto module = modules->FindModule(APath);
    if (!module)
        return false;
    if (module->IsModified()) {
        LOG.Log("SBOM file has unsaved changes and stays open with them; the new SBOM is written to disk: " + APath,
                llWarning);
        return false;
    }
    const bool closed = module->CloseModule(true);
    if (closed)
        LOG.Log("SBOM file closed before regeneration: " + APath);
    return closed;
}

void ReportMissingMap(const IOTAProject& AProject, const std::string& AConfig, const std::string& APlatform)
{
    const TProjectContext project(AProject.GetFileName(), APlatform, AConfig);
    const auto mapPath =
        CombinePath(TPathResolver::GetOutputPath(project), TPathResolver::GetProjectOutputInfo(project).MapFileName());
    const auto property = MapPropertyFor(APlatform);
    const auto saved = TPathResolver::ReadEffectiveProperty(project, property);
    const auto value =
        !saved || saved->Value.empty() ? std::string("not set") : saved->Value + " (from " + saved->Source + ")";
    RecordFailure(AProject, APlatform, AConfig, fmt::format("no MAP file for {}/{}", AConfig, APlatform),
                  fmt::format("SBOM NOT written: no MAP file for {}/{} ({}) - without it the SBOM would list no units "
                              "or packages; an existing SBOM stays unchanged. {} as the build reads it from the "
                              ".dproj: {}. {} and build again.",
                              AConfig, APlatform, mapPath, property, value, MapHint(APlatform)));
}

} // namespace

std::string_view CompileResultName(TOTACompileResult AResult)
{
    switch (AResult) {
    case crOTASucceeded:
        return "succeeded";
    case crOTABackground:
        return "background";
    default:
        return "failed";
    }
}

std::string SbomFileFor(const IOTAProject& AProject, const TSBOMGenerationSettings& ASettings,
                        const std::string& APlatform, const std::string& AConfig)
{
    auto folder = ASettings.SbomFolder(AProject.GetFileName());
    if (folder.empty())
        folder = TPathResolver::GetOutputPath(TProjectContext(AProject.GetFileName(), APlatform, AConfig));
    return CombinePath(folder, ChangeFileExt(ExtractFileName(AProject.GetFileName()), "") + ".cdx.json");
}

void TSBOMCompileNotifier::ProjectCompileStarted(IOTAProject& AProject, TOTACompileMode /*AMode*/)
{
    try {
        const auto settings = LoadSBOMSwitches(&AProject);
        const auto configurations = ProjectConfigurations(AProject);
        const auto active = configurations ? configurations->GetActiveConfiguration() : nullptr;
        if (!active || !settings.EnabledFor(active->GetName()))
            return;
        const auto platform = configurations->GetActivePlatformName();
        if (!IsSupportedPlatform(platform))
            return;
        const auto personality = AProject.GetPersonality();
        if (SameText(personality, DelphiPersonality))
            EnsureDelphiMapOption(AProject, active->GetName(), platform);
        else if (SameText(personality, CppBuilderPersonality))
            EnsureCppMapOptions(AProject);
    } catch (const std::exception& error) {
        LOG.Log(std::string("Before Compile Exception : ") + error.what(), llError);
    }
}

void TSBOMCompileNotifier::ProjectCompileFinished(IOTAProject& AProject, TOTACompileResult AResult)
{
    if (!FHearsAfterCompile)
        return Generate(AProject, AResult);
    FFinished = &AProject;
    FFinishedResult = AResult;
}

void TSBOMCompileNotifier::AfterCompile(IOTAProject& AProject, bool /*ASucceeded*/, bool AIsCodeInsight)
{
    if (AIsCodeInsight || FFinished.Get() != &AProject)
        return;
    const TRef<IOTAProject> project = std::exchange(FFinished, nullptr);
    Generate(*project, FFinishedResult);
}

void TSBOMCompileNotifier::Generate(IOTAProject& AProject, TOTACompileResult AResult)
{
    std::string configName;
    std::string platform;
    try {
        GenerateAfterBuild(AProject, AResult, configName, platform);
    } catch (const std::exception& error) {
        const auto message = std::string("SBOM NOT written: exception after compile: ") + error.what();
        if (configName.empty())
            PluginLogError(message);
        else
            RecordFailure(AProject, platform, configName, std::string("exception: ") + error.what(), message);
    }
}

void TSBOMCompileNotifier::GenerateAfterBuild(IOTAProject& AProject, TOTACompileResult AResult,
                                              std::string& AConfigName, std::string& APlatform)
{
    // The rest of the settings counts only for a build that gets an SBOM.
    const auto switches = LoadSBOMSwitches(&AProject);
    if (!switches.Enabled)
        return;
    const auto projectFile = AProject.GetFileName();
    const auto configurations = ProjectConfigurations(AProject);
    const auto active = configurations ? configurations->GetActiveConfiguration() : nullptr;
    if (!active) {
        PluginLogError("SBOM NOT written: the project exposes no active build configuration: " + projectFile);
        return;
    }
    APlatform = configurations->GetActivePlatformName();
    AConfigName = active->GetName();
    const auto& platform = APlatform;
    const auto& config = AConfigName;
    if (!switches.AppliesToConfiguration(config)) {
        LOG.Log(
            fmt::format("SBOM generation skipped - configuration \"{}\" is not among the SBOM configurations of the "
                        "project ({}): {}",
                        config, switches.Configurations, projectFile));
        return;
    }
    const auto personality = AProject.GetPersonality();
    if (!SameText(personality, DelphiPersonality)) {
        LOG.Log("SBOM generation skipped - " + personality +
                    " projects are not enabled yet in the engine (SBOM_ERR_UNSUPPORTED_PROJECT): " + projectFile,
                llWarning);
        return;
    }
    if (AResult != crOTASucceeded) {
        LOG.Log("SBOM generation skipped - compile result: " + std::string(CompileResultName(AResult)));
        return;
    }
    const auto settings = LoadSBOMSettings(&AProject);
    const auto sbomPath = SbomFileFor(AProject, settings, platform, config);
    if (!IsSupportedPlatform(platform)) {
        RecordFailure(AProject, platform, config, fmt::format("platform {} is not supported yet", platform),
                      fmt::format("SBOM NOT written: platform {} is not supported yet - the SBOM generator reads the "
                                  "binaries and MAP files of {}; an existing SBOM stays unchanged: {}",
                                  platform, SupportedPlatformList, sbomPath));
        return;
    }
    auto& engine = FEngine();
    if (!engine.IsLoaded()) {
        RecordFailure(AProject, platform, config, "SBOM engine not loaded",
                      fmt::format("SBOM NOT written: the SBOM engine {} is not loaded - see the earlier lines of this "
                                  "log; an existing SBOM stays unchanged: {}",
                                  engine.DllPath(), sbomPath));
        return;
    }
    const bool closed = CloseOpenSbom(sbomPath);
    std::int32_t result = EngineNotLoaded;
    std::string writtenPath;
    const TScopeGuard reopen([&] {
        if (result == erDone && (closed || settings.AutoOpen) && FileExists(writtenPath))
            QueueOpenFile(writtenPath);
        else if (closed && result != erDone && FileExists(sbomPath))
            QueueOpenFile(sbomPath);
    });
    const auto started = std::chrono::steady_clock::now();
    result = engine.GenerateFromProject(projectFile, platform, config, writtenPath);
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
    if (result == erDone) {
        TSBOMGenerationStatus::ClearFailure(projectFile, platform, config);
        LOG.Log(
            fmt::format("SBOM generation for {}/{} took {} ms (main thread of the IDE)", config, platform, elapsed));
    } else if (result == erNoMapFile) {
        ReportMissingMap(AProject, config, platform);
    } else {
        const auto text = EngineResultText(result);
        RecordFailure(AProject, platform, config, fmt::format("{} (code {})", text, result),
                      fmt::format("SBOM NOT written for {}/{}: {} (code {}) - details in the lines above; an existing "
                                  "SBOM stays unchanged: {}",
                                  config, platform, text, result, sbomPath));
    }
}

void TSBOMCompileNotifier::QueueOpenFile(const std::string& APath)
{
    FQueued.Queue([APath] { OpenFileInIde(APath); });
}

} // namespace Kelm::Sbom
