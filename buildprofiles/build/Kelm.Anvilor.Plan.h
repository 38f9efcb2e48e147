// A profile turned into the steps of a run: one step per cell, each with the version and the texts it will write, and
// the problems that keep the run from starting. Planning spends the counters: it saves their new values into the open
// project and group, so they stay spent when the run fails or never starts. Main thread only.
#pragma once

#include "buildprofiles/build/Kelm.Anvilor.ProjectBuild.h"
#include "buildprofiles/model/Kelm.Anvilor.Model.Counting.h"
#include "buildprofiles/store/Kelm.Anvilor.SettingsStore.h"

namespace Kelm::Anvilor {

struct TBuildStep
{
    std::string ProjectFile; ///< As the IDE reports it.
    std::string Platform;    ///< As the profile stores them.
    std::string Config;
    TBuildMode Mode = TBuildMode::bmBuild;
    /// Writes the version data and compiles nothing.
    bool VersionOnly = false;
    /// Set when the counters are committed.
    TStepVersion Version;
    /// The cell's version before the run; not for Clean.
    TBuildVersion NodeVersion;
    /// Placeholders filled; empty for Clean.
    std::vector<TVerInfoEntry> VerInfo;
};

/// "<project> <platform>/<configuration>", the project without folder and extension.
std::string StepTitle(const TBuildStep& AStep);

class TBuildPlan
{
public:
    explicit TBuildPlan(std::string ATitle) : FTitle(std::move(ATitle)) {}

    const std::string& Title() const { return FTitle; }
    void AddStep(TBuildStep AStep) { FSteps.push_back(std::move(AStep)); }
    void SetStep(size_t AIndex, TBuildStep AStep) { FSteps.at(AIndex) = std::move(AStep); }
    void AddError(Loc::TBilingual AText) { FErrors.push_back(std::move(AText)); }
    const std::vector<TBuildStep>& Steps() const { return FSteps; }
    /// Shown in the window, answered to agents in English.
    const std::vector<Loc::TBilingual>& Errors() const { return FErrors; }
    bool CanRun() const { return !FSteps.empty() && FErrors.empty(); }

private:
    std::string FTitle;
    std::vector<TBuildStep> FSteps;
    std::vector<Loc::TBilingual> FErrors;
};

/// The IDE's main project group; null without one.
TRef<IOTAProjectGroup> MainProjectGroup();
/// The main group's project of that file name, ignoring case; only projects of the main group count as open.
TRef<IOTAProject> FindOpenProject(std::string_view AFileName);

/// Problems are errors of the plan; what the IDE or the store throws passes on.
class TBuildPlanner
{
public:
    std::unique_ptr<TBuildPlan> PlanProject(IOTAProject& AProject, std::string_view AProfile, TBuildMode AMode);
    std::unique_ptr<TBuildPlan> PlanGroup(IOTAProjectGroup& AGroup, std::string_view AProfile, TBuildMode AMode);

private:
    void AddProjectSteps(TBuildPlan& APlan, IOTAProject& AProject, const TProjectSettings& ASettings,
                         const TProjectProfile& AProfile, TBuildMode AMode, const TGroupSettings* AGroup) const;
    void CommitCounters(TBuildPlan& APlan, TBuildMode AMode, IOTAProjectGroup* AGroup, TGroupSettings* ASettings);

    TSettingsStore FStore;
};

} // namespace Kelm::Anvilor
