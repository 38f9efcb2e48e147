/*
 * Builds a plan in two passes. The first adds a step for each usable cell of the profile and
 * gathers the problems as errors of the plan, so that they can be shown together. CommitCounters
 * is the second and runs only for a plan with steps and no errors: it computes the versions, fills
 * the placeholders, checks that the changed settings can be written, and only then updates the
 * steps and saves. A plan that gains an error in the second pass has saved nothing.
 */
#include "Kelm.Anvilor.Plan.h"

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/ide/Kelm.OTAHelper.h"

#include "platform/ide/Debugger.h"
#include "platform/ide/IdeServices.h"
#include "platform/ide/Module.h"
#include "platform/ide/PlatformSdk.h"
#include "platform/ide/ProjectOptions.h"
#include "platform/os/Path.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Text.h"

namespace Kelm::Anvilor {

namespace {

/// A plan of that title that cannot run while a program runs under the debugger.
std::unique_ptr<TBuildPlan> NewPlan(std::string_view ATitle)
{
    auto plan = std::make_unique<TBuildPlan>(std::string(ATitle));
    const auto debugger = IdeService<IOTADebuggerServices>();
    // Being an error of the plan from the start, this keeps CommitCounters from running, so no
    // counter is spent, while the other problems are still collected. Without the debugger service
    // the check is skipped.
    if (debugger && HasDebugSession(*debugger))
        plan->AddError(Loc::FormatBoth("Plan.DebuggerActive",
                                       "A program is running under the debugger - stop it before building."));
    return plan;
}

/// The SDK and the connection profile that a build for a platform other than Windows needs.
void CheckRemotePlatform(TBuildPlan& APlan, const std::string& AFile, const std::string& APlatform, bool& AFailed)
{
    // Both checks run even when the first one fails, so a platform with neither SDK nor connection
    // profile gives two errors. A missing service counts as a missing default. AFailed is only
    // ever set, so an earlier problem of the cell stays noted.
    const auto sdks = IdeService<IOTAPlatformSDKServices>();
    if (!sdks || sdks->GetDefaultPlatformSDK(APlatform).empty()) {
        APlan.AddError(Loc::FormatBoth("Plan.NoSdk",
                                       "%s: no SDK is set up for platform \"%s\" (Tools > Options > Deployment > SDK "
                                       "Manager).",
                                       AFile, APlatform));
        AFailed = true;
    }
    const auto profiles = IdeService<IOTARemoteProfileServices>();
    if (!profiles || profiles->GetDefaultProfile(APlatform).empty()) {
        APlan.AddError(Loc::FormatBoth(
            "Plan.NoProfile", "%s: no connection profile (PAServer) is set up for platform \"%s\".", AFile, APlatform));
        AFailed = true;
    }
}

Loc::TBilingual ProfileMissing(std::string_view AFile, std::string_view AProfile)
{
    return Loc::FormatBoth("Plan.ProfileMissing", "%s has no profile \"%s\".", AFile, AProfile);
}

} // namespace

std::string StepTitle(const TBuildStep& AStep)
{
    return Format("%s %s/%s", ProjectTitle(AStep.ProjectFile), AStep.Platform, AStep.Config);
}

TRef<IOTAProjectGroup> MainProjectGroup()
{
    const auto modules = IdeService<IOTAModuleServices>();
    return modules ? modules->GetMainProjectGroup() : nullptr;
}

TRef<IOTAProject> FindOpenProject(std::string_view AFileName)
{
    const auto modules = IdeService<IOTAModuleServices>();
    if (!modules)
        return nullptr;
    for (const auto& project : OpenProjects(*modules))
        if (SameText(project->GetFileName(), AFileName))
            return project;
    return nullptr;
}

std::unique_ptr<TBuildPlan> TBuildPlanner::PlanProject(IOTAProject& AProject, std::string_view AProfile,
                                                       TBuildMode AMode)
{
    TProjectSettings settings;
    // This copy supplies the profile, the problems and the texts. CommitCounters loads the
    // project's settings again and counts in its own copy.
    FStore.LoadProject(AProject, settings);
    const auto file = ExtractFileName(AProject.GetFileName());
    const auto* profile = settings.FindProfile(AProfile);
    // The run is called as the profile is, not as the name that found it was typed.
    auto plan = NewPlan(profile ? std::string_view(profile->Name()) : AProfile);
    if (!profile)
        plan->AddError(ProfileMissing(file, AProfile));
    else if (profile->VersionOnly() && AMode == TBuildMode::bmClean)
        plan->AddError(Loc::FormatBoth(
            "Plan.VersionOnlyClean", "%s: profile \"%s\" only sets the version information - Clean has nothing to do.",
            file, AProfile));
    else
        AddProjectSteps(*plan, AProject, settings, *profile, AMode, nullptr);
    // False without steps or with any error, so a plan that cannot start spends no counter.
    if (plan->CanRun())
        CommitCounters(*plan, AMode, nullptr, nullptr);
    return plan;
}

std::unique_ptr<TBuildPlan> TBuildPlanner::PlanGroup(IOTAProjectGroup& AGroup, std::string_view AProfile,
                                                     TBuildMode AMode)
{
    TGroupSettings group;
    FStore.LoadGroup(AGroup, group);
    const auto* profile = group.FindProfile(AProfile);
    auto plan = NewPlan(profile ? std::string_view(profile->Name()) : AProfile);
    // Clean writes no version information, so problems in the group's version settings do not stop
    // it.
    if (AMode != TBuildMode::bmClean)
        for (const auto& finding : group.Problems())
            plan->AddError(Loc::FormatBoth("Plan.GroupVersionProblem", "Group: %s", BilingualText(finding)));
    if (!profile) {
        plan->AddError(Loc::FormatBoth("Plan.GroupProfileMissing", "The group has no profile \"%s\".", AProfile));
        return plan;
    }
    // The loop below walks the projects the group has, so an item whose project is not among them
    // would go unnoticed without this check.
    for (const auto& item : profile->Items())
        if (!FStore.FindGroupProject(AGroup, item.ProjectPath))
            plan->AddError(Loc::FormatBoth("Plan.ProjectMissing", "Project %s is not in the group.", item.ProjectPath));
    for (const auto& project : GroupProjects(AGroup)) {
        const auto profileName = profile->ProfileFor(FStore.RelativeProjectPath(AGroup, *project));
        // A blank profile name means that the project takes no part in this group profile.
        if (Trim(profileName).empty())
            continue;
        TProjectSettings settings;
        FStore.LoadProject(*project, settings);
        if (const auto* projectProfile = settings.FindProfile(profileName))
            AddProjectSteps(*plan, *project, settings, *projectProfile, AMode, &group);
        else
            plan->AddError(ProfileMissing(ExtractFileName(project->GetFileName()), profileName));
    }
    // Added only when no other error already explains why there are no steps.
    if (plan->Steps().empty() && plan->Errors().empty())
        plan->AddError(Loc::FormatBoth("Plan.EmptyGroupProfile", "Group profile \"%s\" selects no project.", AProfile));
    if (plan->CanRun())
        CommitCounters(*plan, AMode, &AGroup, &group);
    return plan;
}

void TBuildPlanner::AddProjectSteps(TBuildPlan& APlan, IOTAProject& AProject, const TProjectSettings& ASettings,
                                    const TProjectProfile& AProfile, TBuildMode AMode,
                                    const TGroupSettings* AGroup) const
{
    // PlanProject reports this case as an error before it gets here. In a group run the project is
    // passed over without one, so that the others can still be cleaned.
    if (AProfile.VersionOnly() && AMode == TBuildMode::bmClean)
        return;
    const TBuildProject project(&AProject);
    const auto file = ExtractFileName(AProject.GetFileName());
    if (AProfile.Cells().empty())
        APlan.AddError(
            Loc::FormatBoth("Plan.EmptyProfile", "%s: profile \"%s\" has no cells checked.", file, AProfile.Name()));
    if (AMode != TBuildMode::bmClean)
        for (const auto& finding : ASettings.Problems())
            APlan.AddError(Loc::FormatBoth("Plan.VersionProblem", "%s: %s", file, BilingualText(finding)));
    for (const auto& cell : AProfile.Cells()) {
        TBuildStep step{.ProjectFile = AProject.GetFileName(),
                        .Platform = cell.Platform,
                        .Config = cell.Config,
                        .Mode = AMode,
                        .VersionOnly = AProfile.VersionOnly()};
        // Kept per cell: a bad cell gets no step, but the loop goes on so that the plan lists the
        // problems of the remaining cells too.
        bool failed = false;
        for (const auto& problem : project.CellProblems(cell.Platform, cell.Config)) {
            APlan.AddError(Loc::FormatBoth("Plan.CellProblem", "%s: %s", file, problem));
            failed = true;
        }
        // A version-only step compiles nothing, so it needs neither SDK nor connection profile,
        // and the host refusal below does not apply to it either.
        if (!step.VersionOnly && !IsWindowsPlatform(cell.Platform))
            CheckRemotePlatform(APlan, file, cell.Platform, failed);
        // Asked last and only for a cell without other problems, so the refusal does not pile up
        // on top of them.
        if (Loc::TBilingual reason;
            !step.VersionOnly && !failed && project.RefusesHost(cell.Platform, cell.Config, reason)) {
            APlan.AddError(reason);
            failed = true;
        }
        if (failed)
            continue;
        if (AMode != TBuildMode::bmClean) {
            // The texts still hold their placeholders here; CommitCounters fills them once the
            // version is known. NodeVersion throws for a cell it cannot resolve, which is why
            // failed cells have to be left out before this point.
            step.VerInfo = MergedVerInfo(ASettings, AGroup);
            step.NodeVersion = project.NodeVersion(cell.Platform, cell.Config);
        }
        APlan.AddStep(std::move(step));
    }
}

void TBuildPlanner::CommitCounters(TBuildPlan& APlan, TBuildMode AMode, IOTAProjectGroup* AGroup,
                                   TGroupSettings* ASettings)
{
    // Clean writes no version, so it must not use up a number.
    if (APlan.Steps().empty() || AMode == TBuildMode::bmClean)
        return;
    struct TProjectState
    {
        TRef<IOTAProject> Project;
        // On the heap because inputs keeps the bare pointer while projects grows and moves its
        // elements.
        std::unique_ptr<TProjectSettings> Settings;
        // The variables as loaded; comparing them with the counted ones decides whether the
        // project has to be saved.
        TVersionVariables Before;
    };
    std::vector<TProjectState> projects;
    std::vector<TVersionStepInput> inputs;
    // Steps of one project share one settings object, so that they count in the same variables.
    // Steps A Win32, A Win64 and B Win32 give three inputs but two project states, and both inputs
    // of A point to the same settings.
    for (const auto& step : APlan.Steps()) {
        auto known = std::ranges::find_if(projects, [&](const TProjectState& AState) {
            return SameText(AState.Project->GetFileName(), step.ProjectFile);
        });
        if (known == projects.end()) {
            auto project = FindOpenProject(step.ProjectFile);
            if (!project) {
                APlan.AddError(Loc::FormatBoth("Run.ProjectClosed", "Project %s is no longer open.",
                                               ExtractFileName(step.ProjectFile)));
                return;
            }
            auto settings = std::make_unique<TProjectSettings>();
            FStore.LoadProject(*project, *settings);
            TVersionVariables before;
            before.Assign(settings->Variables());
            projects.push_back({std::move(project), std::move(settings), std::move(before)});
            // push_back may move the vector's storage, which makes the old iterator invalid, so it
            // is taken anew.
            known = std::prev(projects.end());
        }
        // One input per step in the order of the steps; results[index] is matched to steps[index]
        // by position below.
        inputs.push_back({known->Settings.get(), step.NodeVersion});
    }
    TVersionVariables groupBefore;
    if (ASettings)
        groupBefore.Assign(ASettings->Variables());

    std::vector<TVersionStepResult> results;
    TFindings findings;
    // The counting happens in the loaded settings, in memory. When it fails, they are dropped
    // without being saved and the findings become errors of the plan.
    if (!ComputeStepVersions(inputs, ASettings, AMode == TBuildMode::bmBuild, results, findings)) {
        for (const auto& finding : findings)
            APlan.AddError(Loc::FormatBoth("Plan.VersionError", "Version: %s", BilingualText(finding)));
        return;
    }

    // A copy, so that a failure below leaves the plan's own steps untouched.
    auto steps = APlan.Steps();
    bool failed = false;
    // Read once, so that all steps carry the same year even when the plan is made at the turn of
    // the year.
    const int year = Now().Year;
    for (size_t index = 0; index < steps.size(); ++index) {
        auto& step = steps[index];
        step.Version = results[index].Version;
        const TVerInfoContext context{.Version = step.Version.Apply ? step.Version.Version : step.NodeVersion,
                                      .ProjectName = ProjectTitle(step.ProjectFile),
                                      .Year = year,
                                      .Variables = results[index].Values};
        // The try stands inside the loop so that each entry that cannot be resolved is reported,
        // not just the first. Errors of other types pass on to the caller.
        for (auto& entry : step.VerInfo)
            try {
                entry.Value = ResolveVerInfoValue(entry.Value, context);
            } catch (const EAnvilorError& error) {
                APlan.AddError(Loc::FormatBoth("Plan.VersionProblem", "%s: %s", ExtractFileName(step.ProjectFile),
                                               error.Bilingual()));
                failed = true;
            }
    }
    if (failed)
        return;

    // A single project comes with neither group nor group settings. This is then false, which
    // keeps the null AGroup from being dereferenced below.
    const bool groupChanged = ASettings && VariablesChanged(groupBefore, ASettings->Variables());
    bool blocked = false;
    // The blockers are asked for before the first save, and all of them are collected. Otherwise
    // the group could be saved with its new counters and a project then turn out not to be
    // writable.
    const auto block = [&](const IOTAModule& AModule, const TProfileSettings& ASettingsOf) {
        if (auto blocker = FStore.WriteBlocker(AModule, ASettingsOf.CanSave(), ASettingsOf.SchemaVersion());
            !blocker.English.empty()) {
            APlan.AddError(std::move(blocker));
            blocked = true;
        }
    };
    if (groupChanged)
        block(*AGroup, *ASettings);
    for (const auto& project : projects)
        if (VariablesChanged(project.Before, project.Settings->Variables()))
            block(*project.Project, *project.Settings);
    if (blocked)
        return;

    // Up to here the plan held steps without versions and with unfilled texts; now they are
    // replaced at the same positions.
    for (size_t index = 0; index < steps.size(); ++index)
        APlan.SetStep(index, std::move(steps[index]));
    if (groupChanged)
        FStore.SaveGroup(*AGroup, *ASettings);
    // The same condition as in the check above, so each project saved here has been checked, and
    // one whose variables did not change is not touched.
    for (const auto& project : projects)
        if (VariablesChanged(project.Before, project.Settings->Variables()))
            FStore.SaveProject(*project.Project, *project.Settings);
}

} // namespace Kelm::Anvilor
