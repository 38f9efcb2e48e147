/*
 * Wraps one open project to build or version a single cell, a configuration on a platform.
 * CellProblems describes a bad cell as texts for planning, while ResolveCell throws for one and is
 * the way in for Build, NodeVersion and ApplyVersion. Build makes the cell the active one, since
 * the project builder is given no cell, checks the target file, and puts the earlier selection
 * back through a scope guard. ApplyVersion and ResetVersions write through ChangeOptions and throw
 * when a mismatch is reported, so a caller must not go on to build after that.
 */
#include "Kelm.Anvilor.ProjectBuild.h"

#include "common/ide/Kelm.OTAHelper.ErrorText.h"
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/plugin/Kelm.Plugin.Services.h"

#include "platform/ide/IdeServices.h"
#include "platform/ide/ProjectOptions.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/runtime/EnumNames.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/ScopeGuard.h"
#include "platform/runtime/Text.h"

#include <chrono>

namespace Kelm::Anvilor {

namespace {

// Compared in addition to the name of the running host module, so the package is recognised even
// when the plugin service is not available.
constexpr std::string_view HostPackageName = "Kelm_IdeHost";

constexpr TEnumName<TBuildMode> BuildModeNames[] = {
    {TBuildMode::bmBuild, "Build"}, {TBuildMode::bmClean, "Clean"}, {TBuildMode::bmMake, "Make"}};

std::string HostModuleName()
{
    // Empty without the service; IsHostName tests for that before it compares.
    const auto service = GetPluginService();
    return service ? ProjectTitle(Trim(service->GetPluginInfos().Host.FilePath)) : std::string();
}

std::optional<TFileTime> LastWrite(const std::string& APath)
{
    // Nothing when the file's facts cannot be read; Build then does not save the project again,
    // having no time to compare with.
    const auto facts = GetFileFacts(APath);
    return facts ? std::optional(facts->Modified) : std::nullopt;
}

/// Marks the project modified when AChange changed its options, and when it throws too: an error can come after part of
/// the values were written.
template <typename TChange>
auto ChangeOptions(IOTAProject& AProject, const TChange& AChange)
{
    // Declared outside the try because it is needed after it. The result type therefore needs a
    // default constructor, besides a member Changed.
    decltype(AChange()) result;
    try {
        result = AChange();
    } catch (...) {
        AProject.MarkModified();
        throw;
    }
    if (result.Changed)
        AProject.MarkModified();
    return result;
}

Loc::TBilingual RestoreOutcome(bool ARestored)
{
    return ARestored ? Loc::FormatBoth("Build.VersionUnchanged", "The project options are unchanged.")
                     : VersionNotRestoredText();
}

} // namespace

std::string_view BuildModeName(TBuildMode AMode)
{
    return EnumName(BuildModeNames, AMode);
}

std::optional<TBuildMode> BuildModeFromName(std::string_view AName)
{
    return EnumFromName(BuildModeNames, Trim(AName));
}

TOTACompileMode CompileModeOf(TBuildMode AMode)
{
    switch (AMode) {
    case TBuildMode::bmClean:
        return cmOTAClean;
    case TBuildMode::bmMake:
        return cmOTAMake;
    // bmBuild ends up here, as would a value outside the enumeration: both mean a full build.
    default:
        return cmOTABuild;
    }
}

std::string ProjectTitle(std::string_view AProjectFile)
{
    return ExtractFileStem(AProjectFile);
}

// Folder, extension and case do not count, so Kelm_IdeHost.dproj and kelm_idehost.bpl both match.
// That lets the same test serve for project files and for target files.
bool IsHostName(std::string_view APath)
{
    const auto name = ProjectTitle(Trim(APath));
    // A project without a target name passes an empty text, which is no host.
    if (name.empty())
        return false;
    if (SameText(name, HostPackageName))
        return true;
    const auto host = HostModuleName();
    return !host.empty() && SameText(name, host);
}

bool IsFileLocked(const std::string& APath)
{
    // An empty path stands for a project that names no target, so there is nothing to be locked.
    return !APath.empty() && IsFileInUse(APath);
}

TBuildProject::TBuildProject(TRef<IOTAProject> AProject) : FProject(std::move(AProject))
{
    // FConfigs stays null when the project has no options or these offer no configurations. The
    // methods that list or find configurations then return nothing, and ResolveCell turns that
    // into an error.
    if (const auto options = FProject->GetProjectOptions())
        FConfigs = Supports<IOTAProjectOptionsConfigurations>(options);
}

std::string TBuildProject::FileName() const
{
    return ExtractFileName(FProject->GetFileName());
}

bool TBuildProject::IsHostPackage() const
{
    return IsHostName(FProject->GetFileName());
}

bool TBuildProject::RefusesHost(std::string_view APlatform, std::string_view AConfig, Loc::TBilingual& AReason) const
{
    // Cleared first, so that after a false answer the reason is empty whatever the caller passed
    // in.
    AReason = {};
    // The project's file name alone decides; platform and configuration only go into the text. A
    // target file with the host's name is caught separately in Build.
    if (!IsHostPackage())
        return false;
    AReason =
        Loc::FormatBoth("Build.HostNeverBuilt",
                        "%s: %s/%s not built - no run builds, cleans or links the host package, in any folder and "
                        "on any platform: when a package of its name is written, the IDE unloads the loaded one. "
                        "For the host package only a profile that sets the version information only can be used.",
                        FileName(), APlatform, AConfig);
    return true;
}

TStringArray TBuildProject::ConfigurationNames() const
{
    TStringArray names;
    if (!FConfigs)
        return names;
    const auto base = FConfigs->GetBaseConfiguration();
    // The end is the first index without a configuration. The base is left out because it is not
    // built on its own: base, Debug and Release give Debug and Release.
    for (int index = 0; const auto configuration = FConfigs->GetConfiguration(index); ++index)
        if (configuration != base)
            names.push_back(configuration->GetName());
    return names;
}

std::string TBuildProject::BaseConfigurationName() const
{
    const auto base = FConfigs ? FConfigs->GetBaseConfiguration() : nullptr;
    return base ? base->GetName() : std::string();
}

TStringArray TBuildProject::EnabledPlatforms() const
{
    const auto platforms = Supports<IOTAProjectPlatforms>(FProject);
    return platforms ? platforms->GetEnabledPlatforms() : TStringArray();
}

TPlatformState TBuildProject::PlatformState(std::string_view APlatform, std::string& AMatch) const
{
    // AMatch returns the project's own spelling, which the later calls to the IDE use: " win64"
    // finds "Win64". It stays empty for an unsupported platform.
    const auto wanted = Trim(APlatform);
    AMatch.clear();
    // The enabled platforms go first, because one that stands in both lists must come out as
    // enabled.
    for (const auto& platform : EnabledPlatforms())
        if (SameText(platform, wanted)) {
            AMatch = platform;
            return TPlatformState::psEnabled;
        }
    for (const auto& platform : FProject->GetSupportedPlatforms())
        if (SameText(platform, wanted)) {
            AMatch = platform;
            return TPlatformState::psDisabled;
        }
    return TPlatformState::psUnsupported;
}

std::vector<Loc::TBilingual> TBuildProject::CellProblems(std::string_view APlatform, std::string_view AConfig) const
{
    // Configuration and platform are checked independently, so a cell can have two problems. The
    // texts do not name the project; the planner puts the file name in front.
    std::vector<Loc::TBilingual> problems;
    const auto config = Trim(AConfig);
    if (!IndexOfText(ConfigurationNames(), config)) {
        // The base does exist, so it gets a text of its own instead of "does not exist".
        if (SameText(config, BaseConfigurationName()))
            problems.push_back(
                Loc::FormatBoth("Cell.ConfigIsBase",
                                "\"%s\" is the common base of all configurations and is not built on its "
                                "own.",
                                AConfig));
        else
            problems.push_back(Loc::FormatBoth("Cell.ConfigMissing", "configuration \"%s\" does not exist.", AConfig));
    }
    std::string match;
    switch (PlatformState(APlatform, match)) {
    case TPlatformState::psDisabled:
        problems.push_back(Loc::FormatBoth("Cell.PlatformDisabled", "platform \"%s\" is not enabled.", APlatform));
        break;
    case TPlatformState::psUnsupported:
        problems.push_back(Loc::FormatBoth("Cell.PlatformUnsupported",
                                           "platform \"%s\" is not supported by this project type.", APlatform));
        break;
    default:
        break;
    }
    return problems;
}

TRef<IOTABuildConfiguration> TBuildProject::FindConfiguration(std::string_view AName) const
{
    if (!FConfigs)
        return nullptr;
    const auto name = Trim(AName);
    // Unlike ConfigurationNames, this search includes the base configuration.
    for (int index = 0; const auto configuration = FConfigs->GetConfiguration(index); ++index)
        if (SameText(configuration->GetName(), name))
            return configuration;
    return nullptr;
}

TRef<IOTABuildConfiguration> TBuildProject::ResolveCell(std::string_view APlatform, std::string_view AConfig,
                                                        std::string& APlatformMatch) const
{
    if (!FConfigs)
        throw EAnvilorError(
            Loc::FormatBoth("Build.NoConfigurations", "Project %s exposes no build configurations.", FileName()));
    // The configuration is checked before the platform, so when both are wrong the error names the
    // configuration. The texts list the valid choices, so that the caller can correct the name.
    auto configuration = FindConfiguration(AConfig);
    if (!configuration)
        throw EAnvilorError(Loc::FormatBoth("Build.UnknownConfig", "No configuration \"%s\" in %s. Available: %s",
                                            AConfig, FileName(), Join(ConfigurationNames(), ", ")));
    switch (PlatformState(APlatform, APlatformMatch)) {
    case TPlatformState::psDisabled:
        throw EAnvilorError(Loc::FormatBoth("Build.PlatformDisabled",
                                            "Platform \"%s\" is not enabled in %s. Enabled: %s", APlatform, FileName(),
                                            Join(EnabledPlatforms(), ", ")));
    case TPlatformState::psUnsupported:
        throw EAnvilorError(Loc::FormatBoth("Build.PlatformUnsupported",
                                            "Project %s does not support platform \"%s\". Enabled: %s", FileName(),
                                            APlatform, Join(EnabledPlatforms(), ", ")));
    default:
        return configuration;
    }
}

TOptionsChain TBuildProject::CellChain(std::string_view APlatform, std::string_view AConfig) const
{
    // Filled by ResolveCell with the project's spelling, which goes to OptionsChain in place of
    // the name the caller gave.
    std::string platform;
    const auto configuration = ResolveCell(APlatform, AConfig, platform);
    return OptionsChain(configuration.Get(), platform);
}

TBuildVersion TBuildProject::NodeVersion(std::string_view APlatform, std::string_view AConfig) const
{
    return ChainVersion(CellChain(APlatform, AConfig));
}

TBuildCellResult TBuildProject::Build(std::string_view APlatform, std::string_view AConfig, TBuildMode AMode)
{
    TBuildCellResult result;
    // Refused before anything is switched, so the project is left as it was.
    if (Loc::TBilingual reason; RefusesHost(APlatform, AConfig, reason))
        throw EAnvilorError(reason);
    std::string platform;
    const auto configuration = ResolveCell(APlatform, AConfig, platform);
    const auto builder = FProject->GetProjectBuilder();
    if (!builder)
        throw EAnvilorError(
            Loc::FormatBoth("Build.NoBuilder", "Project %s cannot be built (no project builder).", FileName()));

    const auto activeConfig = FConfigs->GetActiveConfigurationName();
    const auto activePlatform = FProject->GetCurrentPlatform();
    // Only what differs is switched. Building the cell that is already active leaves the selection
    // alone and never leads to saving the project again.
    const bool switchConfig = !SameText(configuration->GetName(), activeConfig);
    const bool switchPlatform = !SameText(platform, activePlatform);
    const auto projectFile = FProject->GetFileName();
    // Taken before the switch, to tell later whether the project file was written while the other
    // cell was active.
    const auto writtenBefore = switchConfig || switchPlatform ? LastWrite(projectFile) : std::nullopt;

    if (switchConfig)
        FConfigs->SetActiveConfiguration(*configuration);
    if (switchPlatform)
        FProject->SetCurrentPlatform(platform);
    // From here on the earlier selection comes back on a normal return as well as on the throws
    // below.
    TScopeGuard restore([&] {
        if (switchConfig) {
            // Looked up again by name, since the configuration may be gone by now. In that case
            // the built one stays active and a warning is logged.
            if (const auto previous = FindConfiguration(activeConfig))
                FConfigs->SetActiveConfiguration(*previous);
            else {
                result.RestoreProblem = Loc::FormatBoth(
                    "Build.NotRestored",
                    "%s: the previously active configuration %s no longer exists - %s stays active, and the project "
                    "file was not saved again.",
                    FileName(), activeConfig, configuration->GetName());
                PluginLogWarning(result.RestoreProblem);
            }
        }
        if (switchPlatform)
            FProject->SetCurrentPlatform(activePlatform);
        // Saves only when the file was written during the switch, as it may then hold the
        // temporary selection. With Debug active and Release built, a save during the build can
        // store Release, and this one stores Debug again. When the earlier configuration could not
        // be restored, saving would only confirm the wrong one, so it is left out.
        if ((switchConfig || switchPlatform) && result.RestoreProblem.English.empty() && writtenBefore &&
            LastWrite(projectFile) != writtenBefore) {
            try {
                result.Resaved = FProject->Save(false, true);
            } catch (const std::exception& error) { // The guard runs while an error may be passing.
                PluginLogWarning(Loc::FormatBoth("Build.NotResaved", "%s could not be saved again: %s", FileName(),
                                                 Loc::DescribeError(error)));
            }
        }
    });

    // Asked after the switch, because the target name is meant to be that of the cell being built.
    const auto options = FProject->GetProjectOptions();
    const auto target = options ? options->GetTargetName() : std::string();
    // The project may have any name and still write a file with the host's name, which RefusesHost
    // does not see.
    if (IsHostName(target))
        throw EAnvilorError(Loc::FormatBoth("Build.HostTarget",
                                            "%s: %s/%s not built - the target file %s carries the name of the host "
                                            "package, which no run builds.",
                                            FileName(), APlatform, AConfig, target));
    // Tested before the builder starts, so a target in use gives a clear error and nothing is
    // compiled.
    if (IsFileLocked(target))
        throw EAnvilorError(Loc::FormatBoth("Build.TargetLocked",
                                            "Target file %s is in use (for example a loaded plugin) and cannot be "
                                            "replaced - nothing was built.",
                                            target));

    // A steady clock, so that setting the system time during a build does not distort the
    // duration.
    const auto started = std::chrono::steady_clock::now();
    result.Success = builder->BuildProject(CompileModeOf(AMode), false, true);
    result.DurationMs = static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count());
    // Fetched only after a failure; for a successful build End keeps its initial value.
    if (const auto services = IdeService<IOTACompileServices>(); services && !result.Success)
        result.End = services->LastBuildEnd();
    // Read back while the cell is still active, since the guard switches back only on leaving. The
    // result thus names what the IDE had selected for the build, not what the caller typed.
    result.Platform = FProject->GetCurrentPlatform();
    result.Configuration = FConfigs->GetActiveConfigurationName();
    result.TargetFile = options ? options->GetTargetName() : std::string();
    return result;
}

void TBuildProject::ApplyVersion(std::string_view APlatform, std::string_view AConfig, bool AApply,
                                 const TBuildVersion& AVersion, const std::vector<TVerInfoEntry>& AEntries,
                                 bool ADisableIdeAutoInc)
{
    const auto result = ChangeOptions(*FProject, [&] {
        return ApplyChainVersion(CellChain(APlatform, AConfig), AApply, AVersion, AEntries, ADisableIdeAutoInc);
    });
    // No mismatch means that the version took effect, or that there was nothing to complain about.
    if (result.Mismatch.empty())
        return;
    // Dropped tells the two causes apart: either the IDE discarded a value equal to the inherited
    // one, or the cell has no node of its own to hold it.
    const auto cause =
        result.Dropped
            ? Loc::FormatBoth("Build.VersionDropped",
                              "%s: %s/%s not built - the version information %s does not take effect there, the build "
                              "would use %s. The IDE drops a value that equals the one it inherits from the parent "
                              "configuration, although MSBuild does not apply that one to this configuration.",
                              FileName(), APlatform, AConfig, result.Wanted, result.Mismatch)
            : Loc::FormatBoth("Build.VersionNoNode",
                              "%s: %s/%s not built - the version information %s does not take effect there, the build "
                              "would use %s. The configuration has no node of its own for this platform yet (the IDE "
                              "creates it when the combination is selected), so its version block cannot be set.",
                              FileName(), APlatform, AConfig, result.Wanted, result.Mismatch);
    // The text ends with whether the old options were put back, so that the reader knows if the
    // project still needs attention.
    throw EAnvilorError(cause + " " + RestoreOutcome(result.Restored));
}

void TBuildProject::ResetVersions(const TResetPlan& APlan)
{
    // ChangeOptions marks the project modified even when the plan fails halfway, because some
    // values may already be written by then.
    const auto result = ChangeOptions(*FProject, [&] { return ApplyResetPlan(FConfigs.Get(), APlan); });
    if (result.Mismatch.empty())
        return;
    throw EAnvilorError(
        Loc::FormatBoth("Reset.Dropped",
                        "%s: the version values were not reset - afterwards the build would use %s instead "
                        "of %s. The IDE drops a value that equals the one it inherits from the parent "
                        "configuration, although MSBuild does not apply that one to this configuration.",
                        FileName(), result.Mismatch, result.Wanted) +
        " " + RestoreOutcome(result.Restored));
}

} // namespace Kelm::Anvilor
