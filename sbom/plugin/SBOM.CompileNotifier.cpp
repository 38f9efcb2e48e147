/*
 * Follows the compile events of the IDE and has the engine write an SBOM after a suitable build.
 * Before a compile it switches on the MAP file, which the engine needs. After it,
 * ProjectCompileFinished either generates at once or remembers the project until AfterCompile,
 * depending on FHearsAfterCompile. Both ways lead through Generate, which catches exceptions, to
 * GenerateAfterBuild, which checks the conditions, calls the engine and records the outcome. An
 * SBOM open in the editor is closed for the run and queued for opening again afterwards.
 */
#include "sbom/plugin/SBOM.CompileNotifier.h"

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/ide/Kelm.OTAHelper.h"
#include "common/plugin/Kelm.Plugin.IdeServices.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/runtime/ScopeGuard.h"
#include "sbom/engine/contract/EngineContract.h"
#include "sbom/engine/detection/paths/Tools.PathResolver.h"
#include "sbom/engine/environment/Tools.global.Identity.h"
#include "sbom/plugin/SBOM.DLLClient.h"
#include "sbom/plugin/SBOM.EngineLog.h"
#include "sbom/plugin/SBOM.GenerationStatus.h"
#include "sbom/plugin/SBOM.IdeFiles.h"
#include "sbom/plugin/SBOM.MapOption.h"
#include "sbom/plugin/Tool.ProjectSettings.Ide.h"

#include <chrono>

namespace Kelm::Sbom {

namespace {

// Used only in the message text; IsSupportedPlatform makes the decision, so a change of platforms
// concerns both.
constexpr std::string_view SupportedPlatformList = "Win32, Win64, Win64x, Linux64";
constexpr std::string_view CppMapTypeProperty = "ILINK_MapFileType";
constexpr std::string_view CppMapTypeValue = "DetailedSegments";
constexpr std::string_view CppMapSwitchProperty = "ILINK_GenerateMapFile";

/// The reason is for Project Info, which shows it in the windows' language.
void RecordFailure(const IOTAProject& AProject, const std::string& APlatform, const std::string& AConfig,
                   const Loc::TBilingual& AReason, const Loc::TBilingual& AMessage)
{
    // The log gets the full message in both languages, while the status keeps only the short
    // reason, filed under project, platform and configuration.
    PluginLogError(AMessage);
    TSBOMGenerationStatus::SetFailure(AProject.GetFileName(), APlatform, AConfig, AReason.Shown);
}

void EnsureDelphiMapOption(IOTAProject& AProject, const std::string& AConfig, const std::string& APlatform)
{
    const auto result = TDelphiMapOption(&AProject).Ensure(AConfig, APlatform);
    // Three outcomes: an option written just now gives the first warning, one that is still not
    // effective gives the second, and one that was already in effect is passed over silently.
    if (!result.WrittenTo.empty())
        PluginLogWarning(
            Loc::FormatBoth("Log.MapSetNow",
                            "MAP option was off and is set now for SBOM generation: %s. This build may still "
                            "run without a MAP file; the next one has it.",
                            result.AsText()));
    else if (!result.Effective())
        PluginLogWarning(Loc::FormatBoth("Log.MapNotSet", "MAP option could not be set for SBOM generation: %s - %s.",
                                         result.AsText(), MapHint(APlatform)));
}

// Returns true only if it wrote something, which lets the caller log real changes only. The
// comparison ignores case, so a stored "True" counts as "true" and is left alone.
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
        LOG.Log(Loc::FormatBoth("Log.CppNoConfigurations",
                                "C++Builder: project options expose no build configurations - MAP options not set"),
                llWarning);
        return;
    }
    const auto active = configurations->GetActiveConfiguration();
    if (!active)
        return;
    const auto platform = configurations->GetActivePlatformName();
    // The platform's own settings are preferred; where the configuration has none for this
    // platform, the options go to the configuration itself.
    auto target = active->GetPlatformConfiguration(platform);
    if (!target)
        target = active;
    const bool typeSet = SetIfNot(*target, CppMapTypeProperty, CppMapTypeValue);
    // Both calls are made before the results are combined. Written directly into the condition
    // below, the || would skip this one whenever the first had changed something.
    const bool switchSet = SetIfNot(*target, CppMapSwitchProperty, "true");
    if (typeSet || switchSet)
        LOG.Log(Loc::FormatBoth("Log.CppMapSet", "MAP options set for C++Builder (%s/%s): %s=%s, %s=true",
                                active->GetName(), platform, CppMapTypeProperty, CppMapTypeValue,
                                CppMapSwitchProperty));
}

/// An SBOM with unsaved changes stays open with them: closing it by force would throw away the user's work.
bool CloseOpenSbom(const std::string& APath)
{
    // The result tells the caller whether this function closed the file, and so whether it has to
    // be opened again. Not open, modified and impossible to check all return false.
    const auto modules = GetModuleServices();
    if (!modules) {
        LOG.Log(Loc::FormatBoth("Log.NoModuleServices",
                                "Cannot check whether the SBOM is open in the editor - the IDE does not provide "
                                "IOTAModuleServices; the IDE may ask to reload it: %s",
                                APath),
                llWarning);
        return false;
    }
    const auto module = modules->FindModule(APath);
    if (!module)
        return false;
    if (module->IsModified()) {
        LOG.Log(Loc::FormatBoth(
                    "Log.SbomModified",
                    "SBOM file has unsaved changes and stays open with them; the new SBOM is written to disk: %s",
                    APath),
                llWarning);
        return false;
    }
    // True closes without asking the user; unsaved changes were ruled out just above.
    const bool closed = module->CloseModule(true);
    if (closed)
        LOG.Log(Loc::FormatBoth("Log.SbomClosed", "SBOM file closed before regeneration: %s", APath));
    return closed;
}

void ReportMissingMap(const IOTAProject& AProject, const std::string& AConfig, const std::string& APlatform)
{
    // Paths and the option are resolved from the project file, platform and configuration, not
    // from the IDE's option objects, so the message shows what the build reads.
    const TProjectContext project(AProject.GetFileName(), APlatform, AConfig);
    const auto mapPath =
        CombinePath(TPathResolver::GetOutputPath(project), TPathResolver::GetProjectOutputInfo(project).MapFileName());
    const auto property = MapPropertyFor(APlatform);
    const auto saved = TPathResolver::ReadEffectiveProperty(project, property);
    // A missing property and one saved with an empty value are both reported as "not set";
    // otherwise the text also names the place the value comes from.
    const auto value = !saved || saved->Value.empty()
                           ? Loc::FormatBoth("Log.NotSet", "not set")
                           : Loc::FormatBoth("Log.ValueFrom", "%s (from %s)", saved->Value, saved->Source);
    RecordFailure(
        AProject, APlatform, AConfig, Loc::FormatBoth("Log.FailureNoMap", "no MAP file for %s/%s", AConfig, APlatform),
        Loc::FormatBoth("Log.NoMapFile",
                        "SBOM NOT written: no MAP file for %s/%s (%s) - without it the SBOM would list no units "
                        "or packages; an existing SBOM stays unchanged. %s as the build reads it from the "
                        ".dproj: %s. %s and build again.",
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
    // Everything besides success and background counts as failed, including values the IDE might
    // add.
    default:
        return "failed";
    }
}

std::string SbomFileFor(const IOTAProject& AProject, const TSBOMGenerationSettings& ASettings,
                        const std::string& APlatform, const std::string& AConfig)
{
    auto folder = ASettings.SbomFolder(AProject.GetFileName());
    // Without a configured folder the SBOM goes next to the build output, which differs by
    // platform and configuration.
    if (folder.empty())
        folder = TPathResolver::GetOutputPath(TProjectContext(AProject.GetFileName(), APlatform, AConfig));
    // Only the last extension is replaced: My.App.dproj in the folder C:\Out becomes
    // C:\Out\My.App.cdx.json. The ending matches the file filter mask of the plug-in.
    return CombinePath(folder, ChangeFileExt(ExtractFileName(AProject.GetFileName()), "") + ".cdx.json");
}

// Works before the compile because the linker has to see the MAP option. It applies the same
// switches as the generation, so projects without an SBOM keep their options untouched.
void TSBOMCompileNotifier::ProjectCompileStarted(IOTAProject& AProject, TOTACompileMode /*AMode*/)
{
    // A failure here is only logged; the exception does not reach the IDE, and the build goes on.
    try {
        const auto settings = LoadSBOMSwitches(&AProject);
        const auto configurations = ProjectConfigurations(AProject);
        // The services may return no configurations or no active one; both end quietly here, as
        // GenerateAfterBuild reports the case after the build.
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
        LOG.Log(Loc::FormatBoth("Log.BeforeCompileFailed", "Before Compile Exception : %s", EngineErrorText(error)),
                llError);
    }
}

void TSBOMCompileNotifier::ProjectCompileFinished(IOTAProject& AProject, TOTACompileResult AResult)
{
    // Without AfterCompile this is the last event for the project, so the SBOM has to be generated
    // now.
    if (!FHearsAfterCompile)
        return Generate(AProject, AResult);
    // Only one finished project is held, so its AfterCompile has to arrive before the next project
    // finishes. The result is kept as well, because AfterCompile passes just a bool and could not
    // tell background from failed.
    FFinished = &AProject;
    FFinishedResult = AResult;
}

void TSBOMCompileNotifier::AfterCompile(IOTAProject& AProject, bool /*ASucceeded*/, bool AIsCodeInsight)
{
    // Code Insight compiles are no builds, and a project other than the remembered one has no
    // finished build waiting.
    if (AIsCodeInsight || FFinished.Get() != &AProject)
        return;
    // Cleared before generating, so another AfterCompile without a new finish does nothing. The
    // local reference holds the project during the call.
    const TRef<IOTAProject> project = std::exchange(FFinished, nullptr);
    Generate(*project, FFinishedResult);
}

void TSBOMCompileNotifier::Generate(IOTAProject& AProject, TOTACompileResult AResult)
{
    // Filled by GenerateAfterBuild as soon as they are known and declared outside the try, so that
    // the handler can still see them.
    std::string configName;
    std::string platform;
    try {
        GenerateAfterBuild(AProject, AResult, configName, platform);
    } catch (const std::exception& error) {
        const auto reason = EngineErrorText(error);
        const auto message =
            Loc::FormatBoth("Log.AfterCompileFailed", "SBOM NOT written: exception after compile: %s", reason);
        // An empty name means the exception came before the active configuration was known; there
        // is no configuration to file the failure under, so it goes to the log only.
        if (configName.empty())
            PluginLogError(message);
        else
            RecordFailure(AProject, platform, configName,
                          Loc::FormatBoth("Log.FailureException", "exception: %s", reason), message);
    }
}

// The checks go from cheap to costly and end in three ways: a project with SBOMs switched off
// returns silently, a build that is not meant to get one is logged as skipped, and one that should
// have got an SBOM but cannot is recorded as a failure. A skipped build leaves the recorded status
// as it was.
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
        // Logged without RecordFailure, which needs a platform and a configuration.
        PluginLogError(Loc::FormatBoth("Log.NoActiveConfiguration",
                                       "SBOM NOT written: the project exposes no active build configuration: %s",
                                       projectFile));
        return;
    }
    // The platform is set before the configuration name, so whenever Generate finds a name, the
    // platform belongs to it.
    APlatform = configurations->GetActivePlatformName();
    AConfigName = active->GetName();
    const auto& platform = APlatform;
    const auto& config = AConfigName;
    if (!switches.AppliesToConfiguration(config)) {
        LOG.Log(
            Loc::FormatBoth("Log.SkippedConfiguration",
                            "SBOM generation skipped - configuration \"%s\" is not among the SBOM configurations of "
                            "the project (%s): %s",
                            config, switches.Configurations, projectFile));
        return;
    }
    const auto personality = AProject.GetPersonality();
    // C++Builder projects stop here too, although ProjectCompileStarted sets their MAP options.
    if (!SameText(personality, DelphiPersonality)) {
        LOG.Log(Loc::FormatBoth("Log.SkippedPersonality",
                                "SBOM generation skipped - %s projects are not enabled yet in the engine "
                                "(SBOM_ERR_UNSUPPORTED_PROJECT): %s",
                                personality, projectFile),
                llWarning);
        return;
    }
    if (AResult != crOTASucceeded) {
        LOG.Log(AResult == crOTABackground
                    ? Loc::FormatBoth("Log.SkippedBackground", "SBOM generation skipped - compile result: background")
                    : Loc::FormatBoth("Log.SkippedFailed", "SBOM generation skipped - compile result: failed"));
        return;
    }
    const auto settings = LoadSBOMSettings(&AProject);
    // Determined ahead of the next checks because their messages name the SBOM that stays
    // unchanged.
    const auto sbomPath = SbomFileFor(AProject, settings, platform, config);
    if (!IsSupportedPlatform(platform)) {
        RecordFailure(
            AProject, platform, config,
            Loc::FormatBoth("Log.FailurePlatform", "platform %s is not supported yet", platform),
            Loc::FormatBoth("Log.UnsupportedPlatform",
                            "SBOM NOT written: platform %s is not supported yet - the SBOM generator reads the "
                            "binaries and MAP files of %s; an existing SBOM stays unchanged: %s",
                            platform, SupportedPlatformList, sbomPath));
        return;
    }
    auto& engine = FEngine();
    if (!engine.IsLoaded()) {
        RecordFailure(
            AProject, platform, config, Loc::FormatBoth("Log.FailureNoEngine", "SBOM engine not loaded"),
            Loc::FormatBoth("Log.EngineNotLoaded",
                            "SBOM NOT written: the SBOM engine %s is not loaded - see the earlier lines of this "
                            "log; an existing SBOM stays unchanged: %s",
                            engine.DllPath(), sbomPath));
        return;
    }
    // Done only after all checks have passed, so a skipped or refused build does not touch the
    // editor.
    const bool closed = CloseOpenSbom(sbomPath);
    // Starts as a failure code: if the engine call throws, the guard below still sees a run that
    // is not done and brings the old SBOM back.
    std::int32_t result = EngineNotLoaded;
    std::string writtenPath;
    // Runs on every way out, exceptions included. It refers to the locals above, so it must be
    // declared after them. On success the new file is opened if the old one had been closed or
    // AutoOpen is set; otherwise a file that was closed here is opened again with its old content.
    // With AutoOpen off and nothing closed, nothing opens.
    const TScopeGuard reopen([&] {
        if (result == erDone && (closed || settings.AutoOpen) && FileExists(writtenPath))
            QueueOpenFile(writtenPath);
        else if (closed && result != erDone && FileExists(sbomPath))
            QueueOpenFile(sbomPath);
    });
    // The steady clock is not affected by changes of the system time, so the duration cannot
    // become negative.
    const auto started = std::chrono::steady_clock::now();
    result = engine.GenerateFromProject(projectFile, platform, config, writtenPath);
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
    if (result == erDone) {
        // Only a written SBOM removes the earlier failure, and only for this platform and
        // configuration; the entries of others remain.
        TSBOMGenerationStatus::ClearFailure(projectFile, platform, config);
        LOG.Log(Loc::FormatBoth("Log.Generated", "SBOM generation for %s/%s took %d ms (main thread of the IDE)",
                                config, platform, elapsed));
    } else if (result == erNoMapFile) {
        // Handled apart from the other codes, because the user can cure it with a project option
        // that the message names.
        ReportMissingMap(AProject, config, platform);
    } else {
        const auto text = EngineResultCaption(result);
        RecordFailure(
            AProject, platform, config, Loc::FormatBoth("Log.FailureCode", "%s (code %d)", text, result),
            Loc::FormatBoth("Log.EngineFailed",
                            "SBOM NOT written for %s/%s: %s (code %d) - details in the lines above; an existing "
                            "SBOM stays unchanged: %s",
                            config, platform, text, result, sbomPath));
    }
}

void TSBOMCompileNotifier::QueueOpenFile(const std::string& APath)
{
    // The path is captured by value: the caller's string may be a local of GenerateAfterBuild,
    // which is gone by the time a queued call runs.
    FQueued.Queue([APath] { OpenFileInIde(APath); });
}

} // namespace Kelm::Sbom
