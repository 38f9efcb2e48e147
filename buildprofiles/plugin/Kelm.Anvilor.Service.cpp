/*
 * Answers the calls of other plug-ins about build profiles with JSON text. Each public method runs
 * its body inside Guarded, which turns refusals and exceptions into an error object. A body
 * resolves the project text to a target, the group or one project, then loads that target's
 * settings, works on them and saves them if it changed them. No settings are cached between calls,
 * so each answer reflects what the store returns at that moment. Runs belong to the dock window;
 * the service starts, reads and cancels them there.
 */
#include "Kelm.Anvilor.Service.h"

#include "buildprofiles/build/Kelm.Anvilor.Plan.h"
#include "buildprofiles/build/Kelm.Anvilor.ProjectCheck.h"
#include "buildprofiles/model/Kelm.Anvilor.ErrorWordings.h"
#include "buildprofiles/model/Kelm.Anvilor.Json.h"
#include "buildprofiles/plugin/Kelm.Anvilor.DockForm.h"
#include "common/ide/Kelm.OTAHelper.GroupProject.h"
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/ide/Kelm.OTAHelper.h"
#include "common/plugin/Kelm.Plugin.IdeServices.h"
#include "common/plugin/Kelm.Plugin.Services.h"

#include "platform/os/Path.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/MainThread.h"
#include "platform/runtime/Text.h"
#include "platform/ui/Application.h"

namespace Kelm::Anvilor {

namespace {

// The project text that addresses the group itself. It is compared with SameText, so "group" works
// too, and Target tests it before the project names.
constexpr std::string_view GroupTarget = "GROUP";

/// A refusal of the service with its details.
class EServiceRefused : public Exception
{
public:
    // The second argument is for refusals with several reasons, such as the entries of a profile
    // that could not be written; one sentence alone needs no list.
    EServiceRefused(const std::string& AMessage, TStringList AErrors = {})
        : Exception(AMessage), FErrors(std::move(AErrors))
    {}
    const TStringList& Errors() const { return FErrors; }

private:
    TStringList FErrors;
};

// The "errors" member is present only when there are details, so a caller has to treat it as
// optional; "error" is there in either case.
std::string ErrorJson(const std::string& AMessage, const TStringList& AErrors = {})
{
    auto answer = TJson::Object({{"error", AMessage}});
    if (!AErrors.empty())
        answer.Add("errors", TJson::ArrayOf(AErrors));
    return answer.ToString();
}

// The frame around each public method. The handlers go from the specific to the general: a refusal
// must be caught first to keep its list of details, and an EAnvilorError before std::exception to
// answer with its English wording instead of the general description.
std::string Guarded(const std::function<std::string()>& ACall)
{
    // Tested before the call runs, so that a body never touches the IDE or the dock window from
    // another thread.
    if (!MainThread::IsCurrent())
        return ErrorJson(std::string(ServiceErrors::NotMainThread.English));
    try {
        return ACall();
    } catch (const EServiceRefused& refusal) {
        return ErrorJson(refusal.what(), refusal.Errors());
    } catch (const EAnvilorError& error) {
        return ErrorJson(error.English());
    } catch (const std::exception& error) {
        return ErrorJson(DescribeException(error));
    }
}

// Called first by the methods that change settings or start a run. Reading methods leave it out so
// that they work during a run, and CancelBuild has to, because it would otherwise be refused
// exactly when there is a run to cancel.
void CheckIdle()
{
    // RunActive also supplies the number of the run, which the refusal names.
    if (int runId = 0; DockWindow::RunActive(runId))
        throw EServiceRefused(Format(ServiceErrors::RunActive.English, runId));
    if (ModalOrCaptureActive())
        throw EServiceRefused(std::string(ServiceErrors::ModalOpen.English));
}

// Returns the text without surrounding blanks: " Release " becomes "Release", while a text of
// blanks only is refused with the name of the parameter. Callers go on with the result, not with
// the raw argument.
std::string Required(std::string_view AValue, std::string_view AName)
{
    auto value = Trim(AValue);
    if (value.empty())
        throw EServiceRefused(Format(ServiceErrors::Required.English, AName));
    return value;
}

// What a call addresses. Project alone decides between the two kinds: the group if it is empty,
// else that project.
struct TServiceTarget
{
    // Also empty for a project that was opened without a group, so code for a project target must
    // not rely on it.
    TRef<IOTAProjectGroup> Group;
    TRef<IOTAProject> Project; ///< Empty for the group.
    bool IsGroup() const { return !Project; }
};

/// A change lives in the open project or group until the IDE saves it.
std::string PendingSave(TJson AAnswer)
{
    AAnswer.Add("pendingSave", true);
    return AAnswer.ToString();
}

// What the project has to offer to a profile: its enabled platforms, its configurations and the
// base configuration. The JSON code gets this beside the settings, both for reading and for
// applying a profile.
TProjectOffer ProjectOfferOf(IOTAProject& AProject)
{
    const TBuildProject project(&AProject);
    return {project.EnabledPlatforms(), project.ConfigurationNames(), project.BaseConfigurationName()};
}

// Holds no state between calls apart from the store. The methods that need a target resolve it
// anew each time, since the user may open or close projects between two calls.
class TAnvilorService : public TInterfacedObject<IAnvilorService>
{
public:
    std::string ListBuildProfiles(const std::string& AProject) override
    {
        return Guarded([&] { return ListAnswer(Target(AProject)).ToString(); });
    }

    std::string GetBuildProfile(const std::string& AProject, const std::string& AProfile) override
    {
        return Guarded([&] {
            const auto profile = Required(AProfile, "profile");
            return ProfileAnswer(Target(AProject), profile).ToString();
        });
    }

    // Applies the data to a freshly loaded local copy and saves only if all of it was accepted; a
    // refusal leaves by exception before the save, so the stored settings stay as they were. The
    // answer is read back from the store after the save instead of echoing AData.
    std::string SetBuildProfile(const std::string& AProject, const std::string& AProfile,
                                const std::string& AData) override
    {
        return Guarded([&] {
            CheckIdle();
            const auto name = Required(AProfile, "profile");
            const auto target = Target(AProject);
            const auto data = TJson::TryParse(AData);
            // Text that is no JSON and JSON of another kind, such as an array or a number, are
            // refused alike.
            if (!data || !data->IsObject())
                throw EServiceRefused(std::string(ServiceErrors::DataNotObject.English));
            TProfileJson json;
            if (target.IsGroup()) {
                TGroupSettings settings;
                FStore.LoadGroup(*target.Group, settings);
                // The offers here include the profiles of each project, because a group profile
                // refers to project profiles. When the data is not accepted, the reasons stand in
                // json.Errors().
                if (!json.ApplyGroupProfile(*data, settings, name, GroupOffers(*target.Group)))
                    throw EServiceRefused(Format(ServiceErrors::NotWritten.English, name), json.Errors());
                FStore.SaveGroup(*target.Group, settings);
            } else {
                TProjectSettings settings;
                FStore.LoadProject(*target.Project, settings);
                if (!json.ApplyProjectProfile(*data, settings, name, ProjectOfferOf(*target.Project)))
                    throw EServiceRefused(Format(ServiceErrors::NotWritten.English, name), json.Errors());
                FStore.SaveProject(*target.Project, settings);
            }
            // The window keeps settings of its own to show; it has to load them again after the
            // save.
            DockWindow::ReloadSettings();
            return PendingSave(ProfileAnswer(target, name));
        });
    }

    std::string RenameBuildProfile(const std::string& AProject, const std::string& AProfile,
                                   const std::string& ANewName) override
    {
        return Guarded([&] {
            CheckIdle();
            const auto name = Required(AProfile, "profile");
            const auto newName = Required(ANewName, "newName");
            const auto target = Target(AProject);
            // Edit supplies the name as it is stored, so the caller may write it in another way
            // that the lookup accepts. The answer below must ask for the new name, as the old one
            // no longer exists by then.
            Edit(target, name, [&](TProfileSettings& ASettings, const std::string& AStored) {
                ASettings.RenameProfile(AStored, newName);
            });
            return PendingSave(ProfileAnswer(target, newName));
        });
    }

    std::string RemoveBuildProfile(const std::string& AProject, const std::string& AProfile) override
    {
        return Guarded([&] {
            CheckIdle();
            const auto name = Required(AProfile, "profile");
            const auto target = Target(AProject);
            // Filled inside the change with the stored spelling, because the profile can no longer
            // be looked up after its removal.
            std::string removed;
            Edit(target, name, [&](TProfileSettings& ASettings, const std::string& AStored) {
                removed = AStored;
                ASettings.RemoveProfile(AStored);
            });
            auto answer = ListAnswer(target);
            answer.Add("removed", removed);
            return PendingSave(std::move(answer));
        });
    }

    // Only starts the run and answers with the status at that moment; a caller follows the
    // progress with GetBuildStatus. The checks go from cheap to costly: mode and names first, then
    // the window, and the plan last.
    std::string ExecuteBuildProfile(const std::string& AProject, const std::string& AProfile, const std::string& AMode,
                                    bool AStopOnError) override
    {
        return Guarded([&] {
            CheckIdle();
            const auto mode = BuildModeFromName(AMode);
            if (!mode)
                throw EServiceRefused(Format(ServiceErrors::InvalidMode.English, AMode, "Clean, Make, Build"));
            const auto name = Required(AProfile, "profile");
            const auto target = Target(AProject);
            // The run lives in the dock window, so without one the call is refused before anything
            // is planned.
            if (!DockWindow::EnsureShown())
                throw EServiceRefused(std::string(ServiceErrors::NoWindow.English));
            auto plan = target.IsGroup() ? TBuildPlanner().PlanGroup(*target.Group, name, *mode)
                                         : TBuildPlanner().PlanProject(*target.Project, name, *mode);
            std::vector<Loc::TBilingual> errors;
            // StartRun returns the run number, and 0 means that no run was started; the reasons
            // are then in errors and go into the answer in English.
            if (DockWindow::StartRun(std::move(plan), AStopOnError, TriggerHold(), errors) == 0)
                throw EServiceRefused(Format(ServiceErrors::CannotStart.English, name), Loc::EnglishOf(errors));
            return StatusAnswer();
        });
    }

    std::string GetBuildStatus() override
    {
        return Guarded([] { return StatusAnswer(); });
    }

    std::string CancelBuild() override
    {
        return Guarded([] {
            if (!DockWindow::CancelRun())
                throw EServiceRefused(std::string(ServiceErrors::NoRun.English));
            return StatusAnswer();
        });
    }

    std::string GetConfigurationState() override
    {
        return Guarded([this] { return ConfigurationAnswer(); });
    }

private:
    // Turns the project text into a target, in a fixed order: empty text is refused, without an
    // open group LoneTarget decides, then comes the word for the group, and last a project of the
    // group.
    TServiceTarget Target(std::string_view AProject) const
    {
        const auto text = Trim(AProject);
        if (text.empty())
            throw EServiceRefused(Format(ServiceErrors::ProjectRequired.English, GroupTarget));
        TServiceTarget target{MainProjectGroup(), nullptr};
        if (!target.Group)
            return LoneTarget(text);
        if (SameText(text, GroupTarget))
            return target;
        // Only the paths are needed for the lookup, so the settings of the projects are not loaded
        // here.
        const auto offers = GroupOffers(*target.Group, false);
        int index = -1;
        switch (ResolveGroupProject(text, offers, index)) {
        case TProjectLookup::plAmbiguous:
            throw EServiceRefused(Format(ServiceErrors::ProjectAmbiguous.English, AProject));
        // The refusal lists the paths of all projects in the group, so that the caller can correct
        // the text without another call.
        case TProjectLookup::plNotFound: {
            TStringList paths;
            for (const auto& offer : offers)
                paths.push_back(offer.Path);
            throw EServiceRefused(Format(ServiceErrors::ProjectNotInGroup.English, AProject, Join(paths, ", ")));
        }
        // The remaining outcome is a match, with index as its position in offers.
        default:
            target.Project = FindOpenProject(offers[static_cast<size_t>(index)].FullPath);
            return target;
        }
    }

    /// A project opened without a group stands for a group of its own, as it does for the other tools; only its own
    /// profiles can be addressed, since group profiles live in a group's file.
    static TServiceTarget LoneTarget(const std::string& AProject)
    {
        const auto modules = GetModuleServices();
        // One refusal for three cases: no module services, no open project, or the group addressed
        // while none is open. The services are tested first because OpenProjects needs them.
        if (!modules || OpenProjects(*modules).empty() || SameText(AProject, GroupTarget))
            throw EServiceRefused(std::string(ServiceErrors::NoGroup.English));
        // FindGroupProject explains a failure in error, which becomes the refusal as it is.
        std::string error;
        auto project = FindGroupProject(*modules, AProject, error);
        if (!project)
            throw EServiceRefused(error);
        return {nullptr, std::move(project)};
    }

    // One entry per project of the group, in the group's order: the path relative to the group,
    // the full path and, if wanted, the profile names. With profiles it loads the settings of each
    // project, so a caller that needs only paths passes false.
    TGroupProjectOffers GroupOffers(IOTAProjectGroup& AGroup, bool AWithProfiles = true) const
    {
        TGroupProjectOffers offers;
        for (const auto& project : GroupProjects(AGroup)) {
            TGroupProjectOffer offer{FStore.RelativeProjectPath(AGroup, *project), project->GetFileName(), {}};
            if (AWithProfiles) {
                // Declared inside the loop so that each project starts with empty settings and no
                // profile of the one before shows up.
                TProjectSettings settings;
                FStore.LoadProject(*project, settings);
                offer.Profiles = settings.ProfileNames();
            }
            offers.push_back(std::move(offer));
        }
        return offers;
    }

    static TJson Head(const TServiceTarget& ATarget)
    {
        return ATarget.IsGroup() ? TJson::Object({{"scope", "group"}, {"group", ATarget.Group->GetFileName()}})
                                 : TJson::Object({{"scope", "project"}, {"project", ATarget.Project->GetFileName()}});
    }

    // Finds the profile and returns its name as stored. An empty result of ProfileName means there
    // is none; the refusal then lists the existing names. It never returns an empty name, on which
    // ProfileAnswer and Edit rely.
    std::string StoredName(const TServiceTarget& ATarget, const TProfileSettings& ASettings,
                           std::string_view AName) const
    {
        auto stored = ASettings.ProfileName(AName);
        if (!stored.empty())
            return stored;
        const auto names = JoinOrNone(ASettings.ProfileNames());
        if (ATarget.IsGroup())
            throw EServiceRefused(Format(ServiceErrors::NoGroupProfile.English, AName, names));
        throw EServiceRefused(Format(ServiceErrors::NoProjectProfile.English,
                                     ExtractFileName(ATarget.Project->GetFileName()), AName, names));
    }

    // The answer about all profiles of a target. The notes that loading produced are written into
    // it in English, so that a caller learns of them without the window.
    TJson ListAnswer(const TServiceTarget& ATarget) const
    {
        auto answer = Head(ATarget);
        TProfileJson json;
        if (ATarget.IsGroup()) {
            TGroupSettings settings;
            const auto notes = LoadWithNotes(FStore, *ATarget.Group, settings);
            json.WriteGroupList(answer, settings, GroupOffers(*ATarget.Group));
            json.WriteNotes(answer, Loc::EnglishOf(notes));
        } else {
            TProjectSettings settings;
            const auto notes = LoadWithNotes(FStore, *ATarget.Project, settings);
            json.WriteProjectList(answer, settings, ProjectOfferOf(*ATarget.Project));
            json.WriteNotes(answer, Loc::EnglishOf(notes));
        }
        return answer;
    }

    // The answer about one profile, under its stored name.
    TJson ProfileAnswer(const TServiceTarget& ATarget, std::string_view AName) const
    {
        auto answer = Head(ATarget);
        TProfileJson json;
        if (ATarget.IsGroup()) {
            TGroupSettings settings;
            const auto notes = LoadWithNotes(FStore, *ATarget.Group, settings);
            const auto name = StoredName(ATarget, settings, AName);
            answer.Add("profile", name);
            // StoredName has thrown already if there is no such profile, and name comes from these
            // same settings; that is why the result of FindProfile is used without a test.
            json.WriteGroupProfile(answer, settings, *settings.FindProfile(name), GroupOffers(*ATarget.Group));
            json.WriteNotes(answer, Loc::EnglishOf(notes));
        } else {
            TProjectSettings settings;
            const auto notes = LoadWithNotes(FStore, *ATarget.Project, settings);
            const auto name = StoredName(ATarget, settings, AName);
            answer.Add("profile", name);
            json.WriteProjectProfile(answer, settings, *settings.FindProfile(name), ProjectOfferOf(*ATarget.Project));
            json.WriteNotes(answer, Loc::EnglishOf(notes));
        }
        return answer;
    }

    /// Loads the settings, lets AChange work on the profile's stored name, saves, and reloads the window.
    void Edit(const TServiceTarget& ATarget, std::string_view AName,
              const std::function<void(TProfileSettings&, const std::string&)>& AChange) const
    {
        // Both branches run the same steps on different settings types; AChange sees only their
        // common base. StoredName runs before AChange, so an unknown profile changes nothing, and
        // an exception from either skips the save and the reload.
        if (ATarget.IsGroup()) {
            TGroupSettings settings;
            FStore.LoadGroup(*ATarget.Group, settings);
            AChange(settings, StoredName(ATarget, settings, AName));
            FStore.SaveGroup(*ATarget.Group, settings);
        } else {
            TProjectSettings settings;
            FStore.LoadProject(*ATarget.Project, settings);
            AChange(settings, StoredName(ATarget, settings, AName));
            FStore.SaveProject(*ATarget.Project, settings);
        }
        DockWindow::ReloadSettings();
    }

    // The hold that StartRun gets when the run is started by automation. Null stands for a run
    // started by a person, and is also the result when the host has no automation service; that
    // case is logged, since it changes how dialogs of a step behave.
    static TRef<IInterface> TriggerHold()
    {
        const auto automation = GetAutomation();
        if (!automation) {
            PluginLogError(Loc::FormatBoth(
                "Log.NoAutomation", "Anvilor: the host provides no IKelmAutomation - it is older than this plugin "
                                    "(rebuild and reload the host). The run is treated as started by a person; a "
                                    "dialog of a step stays open after a failure."));
            return nullptr;
        }
        return automation->IsAutomationActive() ? automation->BeginAutomation() : nullptr;
    }

    // One step of a run. Null marks a value that is not known, as opposed to zero: "errors": 0
    // means that the messages were counted and none was an error, "errors": null that there is no
    // count.
    static TJson StepJson(int AIndex, const TStepResult& AResult)
    {
        const auto& step = AResult.Step;
        const bool counted = AResult.Counts.Known;
        auto json = TJson::Object({
            {"index", AIndex},
            {"caption", StepTitle(step)},
            {"project", step.ProjectFile},
            {"platform", step.Platform},
            {"config", step.Config},
            {"mode", std::string(BuildModeName(step.Mode))},
            {"versionOnly", step.VersionOnly},
            {"state", std::string(StepStatusName(AResult.Status))},
            {"plannedVersion", step.Version.Apply ? TJson(step.Version.Version.ToString()) : TJson(nullptr)},
            {"durationMs", AResult.Built() ? TJson(AResult.Cell.DurationMs) : TJson(nullptr)},
            {"errors", counted ? TJson(AResult.Counts.Errors) : TJson(nullptr)},
            {"warnings", counted ? TJson(AResult.Counts.Warnings) : TJson(nullptr)},
            {"hints", counted ? TJson(AResult.Counts.Hints) : TJson(nullptr)},
            {"fileVersion", AResult.HasVersion ? TJson(AResult.Version.ToString()) : TJson(nullptr)},
        });
        // Left out when empty, unlike the members above, which are present with null.
        if (!AResult.Cell.TargetFile.empty())
            json.Add("targetFile", AResult.Cell.TargetFile);
        json.Add("message", AResult.Message.English);
        return json;
    }

    // Distinguishes three cases: a run that the window still holds, with its steps; a run number
    // without a run, when the window is gone; and number 0 without a run, which gives an empty
    // step list and a summary of zeros.
    static std::string StatusAnswer()
    {
        int runId = 0;
        const auto* run = DockWindow::CurrentRun(runId);
        auto answer =
            TJson::Object({{"runId", runId}, {"window", DockWindow::WindowOpen()}, {"running", run && run->Running()}});
        // Indexed by the numeric value of the step status, so the order of the names in the
        // summary below must match the order of that enumeration. Two steps with status 2 and one
        // with status 3 give 2 succeeded and 1 failed. A sixth status would need a larger array.
        std::array<int, 5> counts{};
        auto steps = TJson::Array();
        if (run) {
            answer.Add("title", run->Title());
            answer.Add("stopOnError", run->StopOnError());
            for (int index = 0; const auto& result : run->Results()) {
                steps.Append(StepJson(index++, result));
                ++counts[static_cast<size_t>(result.Status)];
            }
        }
        answer.Add("steps", std::move(steps));
        // The summary is null here rather than all zeros, which would read as a run without steps.
        if (!run && runId > 0) {
            answer.Add("summary", nullptr);
            answer.Add("message", "The run ended with the Anvilor window that started it; its steps are no longer "
                                  "available.");
        } else
            answer.Add("summary", TJson::Object({{"pending", counts[0]},
                                                 {"running", counts[1]},
                                                 {"succeeded", counts[2]},
                                                 {"failed", counts[3]},
                                                 {"notRun", counts[4]}}));
        return answer.ToString();
    }

    // An overview without a target, so it does not refuse when nothing is open; all counts are
    // then 0 and the group is null. A group with 1 profile and three projects with 2, 0 and 1
    // profiles gives 1 group profile, 3 project profiles and 2 projects with profiles.
    std::string ConfigurationAnswer() const
    {
        const auto group = MainProjectGroup();
        int groupProfiles = 0, projectProfiles = 0, projectsWithProfiles = 0;
        // Takes the names of one project at a time, since it also counts the projects that have at
        // least one.
        const auto count = [&](const TStringList& AProfiles) {
            projectProfiles += static_cast<int>(AProfiles.size());
            projectsWithProfiles += AProfiles.empty() ? 0 : 1;
        };
        if (group) {
            TGroupSettings settings;
            FStore.LoadGroup(*group, settings);
            groupProfiles = settings.ProfileCount();
            for (const auto& offer : GroupOffers(*group))
                count(offer.Profiles);
        } else if (const auto modules = GetModuleServices()) {
            // A project opened without a group stands for a group of its own, as it does for every other method.
            for (const auto& project : OpenProjects(*modules)) {
                TProjectSettings settings;
                FStore.LoadProject(*project, settings);
                count(settings.ProfileNames());
            }
        }
        // A single profile of either kind is enough for "configured".
        return TJson::Object({{"configured", groupProfiles > 0 || projectProfiles > 0},
                              {"group", group ? TJson(group->GetFileName()) : TJson(nullptr)},
                              {"groupProfiles", groupProfiles},
                              {"projectProfiles", projectProfiles},
                              {"projectsWithProfiles", projectsWithProfiles}})
            .ToString();
    }

    // The one way to the stored settings for all methods.
    TSettingsStore FStore;
};

} // namespace

TRef<IAnvilorService> NewAnvilorService()
{
    return MakeRef<TAnvilorService>();
}

} // namespace Kelm::Anvilor
