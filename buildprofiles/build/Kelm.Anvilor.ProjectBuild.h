// One project open in the IDE, as build profiles see it: its cells (configuration and platform), what is wrong with a
// cell, the version a cell carries, and building a cell through the IDE's own builder with the active configuration
// and platform switched for the build and put back afterwards. It never builds the package that hosts the suite, nor
// over a target that is in use. Lives for one planning pass or one step. Main thread only.
#pragma once

#include "buildprofiles/build/Kelm.Anvilor.Version.h"
#include "buildprofiles/build/Kelm.Anvilor.VersionReset.h"
#include "common/ide/Kelm.OTAHelper.Loc.h"

#include "platform/ide/Compile.h"
#include "platform/ide/Project.h"

#include <cstdint>

namespace Kelm::Anvilor {

enum class TBuildMode { bmClean, bmMake, bmBuild };

/// "Clean", "Make", "Build".
std::string_view BuildModeName(TBuildMode AMode);
/// Trimmed, ignoring case.
std::optional<TBuildMode> BuildModeFromName(std::string_view AName);
TOTACompileMode CompileModeOf(TBuildMode AMode);

enum class TPlatformState { psEnabled, psDisabled, psUnsupported };

struct TBuildCellResult
{
    bool Success = false;
    /// As the project has them right after the build.
    std::string Platform;
    std::string Configuration;
    std::string TargetFile;
    std::uint32_t DurationMs = 0;
    /// Why a build that did not succeed did not run to its end: a person's Cancel, or an add-on's refusal.
    TOTABuildEnd End;
    /// The project was saved again after its active configuration or platform was put back.
    bool Resaved = false;
    /// Why the configuration that was active before could not be put back.
    Loc::TBilingual RestoreProblem;
};

/// The project's file name without folder and extension.
std::string ProjectTitle(std::string_view AProjectFile);

/// Whether a file of that name is the suite's host package, which no run builds.
bool IsHostName(std::string_view APath);

/// A program runs from it (opening it for writing fails with ETXTBSY), or this process has it mapped (a loaded
/// plug-in). Other open files do not count.
bool IsFileLocked(const std::string& APath);

class TBuildProject
{
public:
    explicit TBuildProject(TRef<IOTAProject> AProject);

    IOTAProject& Project() const { return *FProject; }

    bool IsHostPackage() const;
    bool RefusesHost(std::string_view APlatform, std::string_view AConfig, Loc::TBilingual& AReason) const;
    /// Without the base, in the collection's order.
    TStringArray ConfigurationNames() const;
    std::string BaseConfigurationName() const;
    TStringArray EnabledPlatforms() const;
    /// AMatch receives the IDE's spelling of an enabled or supported platform.
    TPlatformState PlatformState(std::string_view APlatform, std::string& AMatch) const;
    /// Translated; empty when the cell can be built.
    std::vector<Loc::TBilingual> CellProblems(std::string_view APlatform, std::string_view AConfig) const;

    TBuildCellResult Build(std::string_view APlatform, std::string_view AConfig, TBuildMode AMode);
    TBuildVersion NodeVersion(std::string_view APlatform, std::string_view AConfig) const;
    void ApplyVersion(std::string_view APlatform, std::string_view AConfig, bool AApply, const TBuildVersion& AVersion,
                      const std::vector<TVerInfoEntry>& AEntries, bool ADisableIdeAutoInc);

    TResetModel VersionResetModel() const { return BuildResetModel(FConfigs.Get(), EnabledPlatforms()); }
    /// Throws `EAnvilorError` when the IDE did not keep the plan; the options are put back then.
    void ResetVersions(const TResetPlan& APlan);

    /// The cell's chain of option nodes; throws like `Build` for a bad cell.
    TOptionsChain CellChain(std::string_view APlatform, std::string_view AConfig) const;
    TRef<IOTAProjectOptionsConfigurations> Configurations() const { return FConfigs; }

private:
    std::string FileName() const;
    TRef<IOTABuildConfiguration> FindConfiguration(std::string_view AName) const;
    TRef<IOTABuildConfiguration> ResolveCell(std::string_view APlatform, std::string_view AConfig,
                                             std::string& APlatformMatch) const;

    TRef<IOTAProject> FProject;
    TRef<IOTAProjectOptionsConfigurations> FConfigs;
};

} // namespace Kelm::Anvilor
