/*
 * Shows the build profiles of the active project and of the project group in a dockable pane,
 * plans the selected one and runs it while the step list follows. Both the buttons and the
 * functions in DockWindow start a run through the frame's StartRun; the run's events then refill
 * the step rows. CurrentFrame leads the free functions to the open pane and is null while it is
 * closed, and RunCounter numbers the runs across panes. UpdateState works out the buttons and the
 * state line afresh, so it has to follow any change of run, selection or shown project.
 */
#include "Kelm.Anvilor.DockForm.h"

#include "buildprofiles/build/Kelm.Anvilor.ProjectCheck.h"
#include "buildprofiles/plugin/Kelm.Anvilor.ProfilesForm.h"
#include "buildprofiles/plugin/Kelm.Anvilor.ResetForm.h"
#include "common/hints/Kelm.CompLib.MdHint.h"
#include "common/ide/Kelm.OTAHelper.BaseFrame.h"
#include "common/ide/Kelm.OTAHelper.DockableForm.h"
#include "common/ide/Kelm.OTAHelper.Loc.Controls.h"
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/plugin/Kelm.Plugin.IdeServices.h"

#include "platform/os/Path.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Text.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Labels.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Menus.h"
#include "platform/ui/ModalExemption.h"
#include "platform/ui/Pages.h"
#include "platform/ui/Timer.h"

namespace Kelm::Anvilor {

namespace {

/// Never reset while the plug-in is loaded, so a reopened window does not take an older run for its own.
int RunCounter = 0;

// The last case is the default, so ssCancelled and any value added later both read as "not run".
std::string StatusText(TStepStatus AStatus)
{
    switch (AStatus) {
    case TStepStatus::ssPending:
        return Loc::Text("Dock.StatusPending", "waiting");
    case TStepStatus::ssRunning:
        return Loc::Text("Dock.StatusRunning", "building...");
    case TStepStatus::ssSucceeded:
        return Loc::Text("Dock.StatusSucceeded", "OK");
    case TStepStatus::ssFailed:
        return Loc::Text("Dock.StatusFailed", "FAILED");
    default:
        return Loc::Text("Dock.StatusCancelled", "not run");
    }
}

/// The mode as the buttons name it; the service's answers keep the English word.
std::string ModeText(TBuildMode AMode)
{
    // The English name serves twice, as the end of the text's key and as the fallback, so a change
    // to what BuildModeName returns also changes the key that is looked up.
    const std::string name(BuildModeName(AMode));
    return Loc::Text("Dock.Mode" + name, name);
}

// Null without module services or without an active project. The frame keeps only the file name
// and asks here again for each action, so callers must test the result every time.
TRef<IOTAProject> ActiveProject()
{
    const auto modules = GetModuleServices();
    return modules ? modules->GetActiveProject() : nullptr;
}

// The notes "A" and "B" become "- A" and "- B" on two lines. An empty list needs its own case,
// since the leading "- " would otherwise remain as a hint with nothing in it.
std::string NotesHint(const TStringList& ANotes)
{
    return ANotes.empty() ? std::string() : "- " + Join(ANotes, "\r\n- ");
}

/// Shows the plug-in's refusal in a message box rather than letting it reach the event loop; false after one.
template <typename TAction>
bool ShowingRefusal(const TAction& AAction)
{
    // Only EAnvilorError is turned into a message; any other exception passes through to the
    // caller.
    try {
        AAction();
        return true;
    } catch (const EAnvilorError& error) {
        MessageDlg(error.Translated(Loc::Text), mtError);
        return false;
    }
}

class TfrmAnvilorFrame;
// The frame of the open window, or null. Set at the end of construction and when a hidden window
// is shown again, cleared on hiding and on destruction; "is the window open" means just this
// pointer being set.
TfrmAnvilorFrame* CurrentFrame = nullptr;

// The content of the pane: the two profile lists, the run and its steps. It always owns a
// TBuildRun, also before the first start and after closing, so FRun is used without a null test
// throughout.
class TfrmAnvilorFrame : public TBaseFrame
{
public:
    // FRun is created before the body runs, which matters because BuildLayout and UpdateState rely
    // on it. MakeRun may be called this early since it only stores handlers and touches no member
    // declared after FRun.
    explicit TfrmAnvilorFrame(TComponent* AOwner) : TBaseFrame(AOwner), FRun(MakeRun())
    {
        SetName("frmAnvilorFrame");
        BuildLayout();
        LocalizeComponents(*this);
        AttachMdHint(*this);
        // Loading follows localizing, because these two put together their captions at run time,
        // from the project's or group's name and the number of notes.
        LoadProjectList();
        LoadGroupList();
        UpdateState();
        // Set last but for the window's events, so the functions in DockWindow do not meet a frame
        // without its lists. A show event that follows finds CurrentFrame already set and does not
        // load everything a second time.
        CurrentFrame = this;
        FollowWindow(dynamic_cast<TForm*>(AOwner));
    }

    ~TfrmAnvilorFrame() override
    {
        // Another frame may have become the current one after this one was hidden; its pointer
        // must survive the end of this frame.
        if (CurrentFrame == this)
            CurrentFrame = nullptr;
        tmrWatch.SetEnabled(false);
        // A step that builds now keeps the run until it returns; no further step starts.
        FRun->Abandon();
    }

    /// The IDE may keep a closed window to show it again; closed, it ends its run as if it had gone, and shown again it
    /// starts without one, as a new window would.
    void WindowClosed()
    {
        // Makes a repeated hide harmless, and keeps a frame that is no longer current from
        // clearing the pointer of another.
        if (CurrentFrame != this)
            return;
        // The pointer goes first, so that from here on the functions in DockWindow report the
        // window as closed.
        CurrentFrame = nullptr;
        tmrWatch.SetEnabled(false);
        FReachable.reset();
        FRun->Abandon();
        // The abandoned run is replaced rather than reused, as a step still building may hold on
        // to it. With the new run empty and FRunId back at 0, CurrentRun returns null and
        // UpdateState falls back to "No run yet".
        FRun = MakeRun();
        FRunId = 0;
        lvSteps.Clear();
        UpdateState();
    }

    void WindowShown()
    {
        // Still current means that the window was not closed in between: its lists are loaded and
        // a run may be active, so nothing is to be done.
        if (CurrentFrame == this)
            return;
        CurrentFrame = this;
        tmrWatch.SetEnabled(true);
        // The timer was off while the window was hidden, and it compares file names only, so
        // profiles changed meanwhile would go unnoticed without this.
        Reload();
    }

    // The last run of this frame, also after it has finished, but only while it is the newest of
    // all. If another pane started run 3, a frame with FRunId 2 or 0 returns null. The test for
    // RunCounter > 0 covers the time before the first run, when both numbers are 0 and would
    // match.
    TBuildRun* CurrentRun() const { return RunCounter > 0 && FRunId == RunCounter ? FRun.get() : nullptr; }
    bool Running() const { return FRun->Running(); }

    void Reload()
    {
        LoadProjectList();
        LoadGroupList();
    }

    /// Takes the plan over.
    bool StartRun(std::unique_ptr<TBuildPlan> APlan, bool AStopOnError, TRef<IInterface> AHold,
                  std::vector<Loc::TBilingual>& AErrors)
    {
        // The plan is destroyed when this function returns, whether the run started or not; the
        // run is given no more than a reference to it.
        const auto plan = std::move(APlan);
        bool started = false;
        // The reasons are tried in this order: an active run refuses any plan, then the plan's own
        // errors count, and a plan that cannot run yet names no error is reported as having no
        // steps.
        if (FRun->Running())
            AErrors = {Loc::FormatBoth("Dock.RunActive", "A build run is already active.")};
        else if (plan->CanRun()) {
            // Numbered only after Start has returned, so a refused plan, or an exception from
            // Start, uses up no number and the previous run stays the current one.
            FRun->Start(*plan, AStopOnError, std::move(AHold));
            FRunId = ++RunCounter;
            // One row per step, at the same index as its result; FillStepRow and ShowStepMessage
            // depend on that match. A row has to be added before it is filled, because FillStepRow
            // ignores an index without a row.
            lvSteps.Clear();
            for (int index = 0; index < FRun->StepCount(); ++index) {
                lvSteps.Add();
                FillStepRow(index);
            }
            started = true;
        } else
            AErrors = plan->Errors().empty()
                          ? std::vector{Loc::FormatBoth("Dock.PlanEmpty", "The profile has no steps.")}
                          : plan->Errors();
        UpdateState();
        return started;
    }

    // Numbers start at 1; 0 means that this frame has started no run since it was created or last
    // closed.
    int RunId() const { return FRunId; }

    void Cancel()
    {
        // Only asks for the end: the step that builds now is finished first. The caption is set
        // before UpdateState, which recognizes it and leaves it in place as long as the run is
        // active.
        FRun->Cancel();
        lblRunState.SetCaption(Loc::Text("Dock.Cancelling", "Cancelling after the current step..."));
        UpdateState();
    }

    // The components are created by these initializers, in the order of declaration, and thus
    // before FRun and before the constructor's body, which can use all of them.
    TPageControl& pgcProfiles = Make<TPageControl>("pgcProfiles");
    TLabel& lblProject = Make<TLabel>("lblProject", "No project open");
    TListView& lvProjectProfiles = Make<TListView>("lvProjectProfiles");
    TButton& btnProjectClean = Make<TButton>("btnProjectClean", "Clean");
    TButton& btnProjectMake = Make<TButton>("btnProjectMake", "Make");
    TButton& btnProjectBuild = Make<TButton>("btnProjectBuild", "Build");
    TButton& btnProjectEdit = Make<TButton>("btnProjectEdit", "Edit profiles...");
    TLabel& lblGroup = Make<TLabel>("lblGroup", "No project group open");
    TListView& lvGroupProfiles = Make<TListView>("lvGroupProfiles");
    TButton& btnGroupClean = Make<TButton>("btnGroupClean", "Clean");
    TButton& btnGroupMake = Make<TButton>("btnGroupMake", "Make");
    TButton& btnGroupBuild = Make<TButton>("btnGroupBuild", "Build");
    TButton& btnGroupEdit = Make<TButton>("btnGroupEdit", "Edit profiles...");
    TCheckBox& chkStopOnError = Make<TCheckBox>("chkStopOnError", "Stop on first error");
    TButton& btnCancel = Make<TButton>("btnCancel", "Cancel");
    TButton& btnRefresh = Make<TButton>("btnRefresh", "Refresh");
    TListView& lvSteps = Make<TListView>("lvSteps");
    TLabel& lblStepMessage = Make<TLabel>("lblStepMessage");
    TLabel& lblRunState = Make<TLabel>("lblRunState", "No run yet");
    TTimer& tmrWatch = Make<TTimer>("tmrWatch");
    TPopupMenu& pmProject = Make<TPopupMenu>("pmProject");

private:
    // The handlers hold the frame as a plain pointer, while the run is shared and can outlive it.
    // Whoever gives up a run must therefore call Abandon on it first, as the destructor and
    // WindowClosed do.
    std::shared_ptr<TBuildRun> MakeRun()
    {
        // Each step opens the window for input when it starts and closes that again when it
        // finishes, before the row is refreshed.
        auto run = std::make_shared<TBuildRun>();
        run->OnStepStarted = [this](TBuildRun&, int AIndex) {
            StayReachable(true);
            StepChanged(AIndex);
        };
        run->OnStepFinished = [this](TBuildRun&, int AIndex) {
            StayReachable(false);
            StepChanged(AIndex);
        };
        run->OnFinished = [this](TBuildRun&) { RunFinished(); };
        return run;
    }

    // A step builds inside the modal progress window of the build, and asks whatever else the build asks in modal
    // windows too; the window's Cancel and close must still be heard meanwhile.
    void StayReachable(bool AReachable)
    {
        // Dropping the old exemption first means there is at most one, even if two starts follow
        // each other. Without a window, or after it has gone, none is made.
        FReachable.reset();
        if (AReachable && FWindow)
            FReachable.emplace(*FWindow);
    }

    // An owner that is not a form arrives here as null; the frame then works without the show and
    // hide events and without the modal exemption.
    void FollowWindow(TForm* AWindow)
    {
        FWindow = AWindow;
        if (!AWindow)
            return;
        AlsoOn(AWindow->OnHide, &TfrmAnvilorFrame::WindowClosed);
        AlsoOn(AWindow->OnShow, &TfrmAnvilorFrame::WindowShown);
    }

    /// After what AEvent did before, AReaction runs too, as long as this frame lives.
    void AlsoOn(TNotifyEvent& AEvent, void (TfrmAnvilorFrame::*AReaction)())
    {
        // The earlier handler is moved into the new one before the event is overwritten, so it is
        // kept and runs first. The frame is tested only after that call, since the call might
        // destroy it; once the frame has gone, the event does just what it did before.
        AEvent = [self = TComponentRef<TfrmAnvilorFrame>(this), AReaction, previous = std::move(AEvent)] {
            if (previous)
                previous();
            if (self)
                (self.Get()->*AReaction)();
        };
    }

    static constexpr int FrameMargin = 6;

    void BuildLayout()
    {
        for (auto* list : {&lvProjectProfiles, &lvGroupProfiles}) {
            list->AddColumn("Profile", 160);
            list->OnSelectItem = [this](TListItem&, bool) { UpdateState(); };
        }
        // The last columns fill the window and give way to it, so that a narrow pane needs no horizontal scroll bar.
        lvProjectProfiles.AddColumn("Platform / configuration", 360).SetAutoSize(true);
        // Here the list of profiles has two columns in all, the name from the loop above and this
        // one; FillProfiles supplies exactly one sub-item to match.
        lvGroupProfiles.AddColumn("Projects", 360).SetAutoSize(true);
        for (const auto& [caption, width] : std::initializer_list<std::pair<const char*, int>>{{"Step", 220},
                                                                                               {"Action", 60},
                                                                                               {"Status", 100},
                                                                                               {"Duration", 70},
                                                                                               {"E/W/H", 70},
                                                                                               {"Version", 90},
                                                                                               {"Message", 400}})
            lvSteps.AddColumn(caption, width);
        // Index 6 is "Message", the seventh column. A column inserted before it moves this index,
        // and with it the order of the sub-items in FillStepRow.
        lvSteps.Columns()[6].SetAutoSize(true);
        lvSteps.OnSelectItem = [this](TListItem&, bool) { ShowStepMessage(); };
        lblStepMessage.SetWordWrap(true);
        lblStepMessage.SetShowAccelChar(false);
        // The pane opens wide enough for the steps' columns.
        SetWidth(lvSteps.WidthForColumns() + 2 * FrameMargin);

        btnProjectClean.SetHint("Delete the output of every checked platform/configuration of the selected profile");
        btnProjectMake.SetHint(
            "Compile what changed, for every checked platform/configuration of the selected profile");
        btnProjectBuild.SetHint(
            "Recompile everything, for every checked platform/configuration of the selected profile");
        btnProjectEdit.SetHint("Create, rename and delete the build profiles of the active project");
        btnProjectEdit.OnClick = [this] { EditProject(); };
        btnGroupEdit.SetHint("Create, rename and delete the group profiles and choose a project profile per project");
        btnGroupEdit.OnClick = [this] { EditGroup(); };
        btnGroupClean.SetHint("Delete the output of every project in the selected group profile");
        btnGroupMake.SetHint("Compile what changed, for every project in the selected group profile");
        btnGroupBuild.SetHint("Recompile everything, for every project in the selected group profile");
        chkStopOnError.SetHint("After a failed step the remaining steps are not run");
        btnCancel.SetHint("Stops the run after the step that is building now");
        btnRefresh.SetHint("Reads the profiles of the active project and of the group again - after changes made "
                           "outside this window");

        btnProjectClean.OnClick = [this] { StartFromProject(TBuildMode::bmClean); };
        btnProjectMake.OnClick = [this] { StartFromProject(TBuildMode::bmMake); };
        btnProjectBuild.OnClick = [this] { StartFromProject(TBuildMode::bmBuild); };
        btnGroupClean.OnClick = [this] { StartFromGroup(TBuildMode::bmClean); };
        btnGroupMake.OnClick = [this] { StartFromGroup(TBuildMode::bmMake); };
        btnGroupBuild.OnClick = [this] { StartFromGroup(TBuildMode::bmBuild); };
        btnCancel.OnClick = [this] { Cancel(); };
        btnRefresh.OnClick = [this] { Reload(); };
        // Starts checked, and is read at the moment a button starts a run; changing it later does
        // not affect a run already going.
        chkStopOnError.SetChecked(true);
        btnCancel.SetEnabled(false);

        auto& reset = pmProject.Items().Add("miResetVersions", "Reset version values...", [this] { ResetVersions(); });
        // The state is worked out each time the menu opens, so UpdateState need not care about
        // this item. The handler keeps a reference to the item, which must therefore stay in the
        // menu.
        pmProject.OnPopup = [this, &reset] { reset.SetEnabled(ActiveProject() && !FRun->Running()); };
        lblProject.SetPopupMenu(&pmProject);
        lvProjectProfiles.SetPopupMenu(&pmProject);

        tmrWatch.SetInterval(1000);
        // The tick only looks for another project or group; it does not read settings again while
        // the names stay the same.
        tmrWatch.OnTimer = [this] { Watch(); };
        tmrWatch.SetEnabled(true);

        auto& project = pgcProfiles.AddPage("tsProject", "Current project");
        // The rows of buttons wrap in a narrow pane, so that it needs no more width than its widest button.
        project.SetLayout(Column({lblProject, Grow(lvProjectProfiles),
                                  Flow({btnProjectClean, btnProjectMake, btnProjectBuild, btnProjectEdit})})
                              .Margin(4));
        auto& group = pgcProfiles.AddPage("tsGroup", "Group");
        group.SetLayout(
            Column({lblGroup, Grow(lvGroupProfiles), Flow({btnGroupClean, btnGroupMake, btnGroupBuild, btnGroupEdit})})
                .Margin(4));
        pgcProfiles.SetActivePage(&project);
        SetLayout(Column({Grow(pgcProfiles), Flow({chkStopOnError, Row({btnCancel, btnRefresh})}), Grow(lvSteps),
                          lblStepMessage, lblRunState})
                      .Margin(FrameMargin));
    }

    /// A list's rows: a profile's name and what it builds.
    using TProfileRows = std::vector<std::pair<std::string, std::string>>;

    // Works for project and group settings alike; ABuilds turns one profile into the text of the
    // second column. The rows keep the order of the settings.
    template <typename TSettings, typename TBuilds>
    static TProfileRows RowsOf(const TSettings& ASettings, const TBuilds& ABuilds)
    {
        TProfileRows rows;
        for (int index = 0; index < ASettings.ProfileCount(); ++index)
            rows.emplace_back(ASettings.ProfileAt(index).Name(), ABuilds(ASettings.ProfileAt(index)));
        return rows;
    }

    /// Keeps the selected profile where it is still listed, else selects the first.
    static void FillProfiles(TListView& AList, const TProfileRows& ARows)
    {
        // Read before Clear, which takes the selection away with the items.
        const auto remembered = SelectedName(AList);
        AList.Clear();
        for (const auto& [name, builds] : ARows)
            AList.Add(name, {builds});
        // With "Debug" and "Release" listed and "Release" remembered, "Release" is selected again;
        // once it has been renamed or deleted, the choice falls to "Debug". An empty list gets
        // null, and UpdateState then disables the buttons that need a profile.
        TListItem* selected = AList.Count() ? &AList.Item(0) : nullptr;
        for (int index = 0; index < AList.Count(); ++index)
            if (SameText(AList.Item(index).Caption(), remembered))
                selected = &AList.Item(index);
        AList.SetSelected(selected);
    }

    static std::string SelectedName(const TListView& AList)
    {
        const auto* item = AList.Selected();
        return item ? item->Caption() : std::string();
    }

    /// The caption counts the notes, and its hint lists them.
    void ShowProfiles(TLabel& ACaption, std::string AText, const std::vector<Loc::TBilingual>& ANotes, TListView& AList,
                      const TProfileRows& ARows)
    {
        // Two notes extend the caption by " - 2 notes, see tooltip". Without notes the caption
        // stays plain and the hint is set to empty, which also removes the hint of the project or
        // group shown before.
        const auto notes = static_cast<int>(ANotes.size());
        if (notes > 0)
            AText += Loc::FormatCount("Dock.MessageCount", notes, " - %d note, see tooltip", " - %d notes, see tooltip",
                                      notes);
        ACaption.SetCaption(AText);
        ACaption.SetHint(NotesHint(Loc::ShownOf(ANotes)));
        FillProfiles(AList, ARows);
        // Has to come after the list is filled, because the start buttons depend on its selection.
        UpdateState();
    }

    void LoadProjectList()
    {
        const auto project = ActiveProject();
        // Set before anything is shown, because UpdateState enables the Edit button by it, and
        // Watch compares it with the active project. Empty stands for no project.
        FShownProject = project ? project->GetFileName() : std::string();
        if (!project) {
            ShowProfiles(lblProject, Loc::Text("Dock.NoProject", "No project open"), {}, lvProjectProfiles, {});
            return;
        }
        TProjectSettings settings;
        const auto notes = LoadWithNotes(FStore, *project, settings);
        ShowProfiles(lblProject, Loc::Format("Dock.ProjectCaption", "Project: %s", ExtractFileName(FShownProject)),
                     notes, lvProjectProfiles, RowsOf(settings, [](const TProjectProfile& AProfile) {
                         // Each row lists the profile's cells as platform/configuration, for
                         // example "Win32/Debug, Win64/Release".
                         TStringList cells;
                         for (const auto& cell : AProfile.Cells())
                             cells.push_back(cell.Platform + "/" + cell.Config);
                         return Join(cells, ", ");
                     }));
    }

    void LoadGroupList()
    {
        const auto group = MainProjectGroup();
        // The same rule as for FShownProject: the name must be up to date before ShowProfiles
        // reaches UpdateState.
        FShownGroup = group ? group->GetFileName() : std::string();
        if (!group) {
            ShowProfiles(lblGroup, Loc::Text("Dock.NoGroup", "No project group open"), {}, lvGroupProfiles, {});
            return;
        }
        TGroupSettings settings;
        const auto notes = LoadWithNotes(FStore, *group, settings);
        ShowProfiles(lblGroup, Loc::Format("Dock.GroupCaption", "Group: %s", ExtractFileName(FShownGroup)), notes,
                     lvGroupProfiles, RowsOf(settings, [](const TGroupProfile& AProfile) {
                         // Each project shows with the profile chosen for it in parentheses, for
                         // example "Title (Release)".
                         TStringList items;
                         for (const auto& item : AProfile.Items())
                             items.push_back(Format("%s (%s)", ProjectTitle(item.ProjectPath), item.ProfileName));
                         return Join(items, ", ");
                     }));
    }

    // The list supplies only the profile's name; the plan is made from the project that is active
    // now. Without a project or a selection the click does nothing.
    void StartFromProject(TBuildMode AMode)
    {
        const auto project = ActiveProject();
        const auto profile = SelectedName(lvProjectProfiles);
        if (!project || profile.empty())
            return;
        StartFromButton([&] { return TBuildPlanner().PlanProject(*project, profile, AMode); });
    }

    void StartFromGroup(TBuildMode AMode)
    {
        const auto group = MainProjectGroup();
        const auto profile = SelectedName(lvGroupProfiles);
        if (!group || profile.empty())
            return;
        StartFromButton([&] { return TBuildPlanner().PlanGroup(*group, profile, AMode); });
    }

    // Planning runs inside ShowingRefusal, so an EAnvilorError from the planner ends here with its
    // message. A plan that was made but cannot run comes back through the list of errors instead,
    // and all of them appear in one warning. A run from a button passes no hold.
    void StartFromButton(const std::function<std::unique_ptr<TBuildPlan>()>& APlan)
    {
        std::unique_ptr<TBuildPlan> plan;
        if (!ShowingRefusal([&] { plan = APlan(); }))
            return;
        std::vector<Loc::TBilingual> errors;
        if (!StartRun(std::move(plan), chkStopOnError.Checked(), nullptr, errors))
            MessageDlg(Loc::Text("Dock.PlanRefused", "The run cannot start:") + "\n\n" +
                           Join(Loc::ShownOf(errors), "\n"),
                       mtWarning);
    }

    void EditProject()
    {
        const auto project = ActiveProject();
        // Checked here as well as on the button, as the state may have changed since UpdateState
        // last ran.
        if (!project || FRun->Running())
            return;
        // Settings are read afresh for the dialog, not taken from the list, and saved only when it
        // returns true. If loading is refused, neither the dialog nor the save is reached, so
        // nothing is written over settings that could not be read.
        ShowingRefusal([&] {
            TProjectSettings settings;
            FStore.LoadProject(*project, settings);
            if (EditProjectProfiles(*project, settings))
                FStore.SaveProject(*project, settings);
        });
        // Runs after a cancelled dialog and after a refusal too, so the lists show what is stored
        // in either case.
        Reload();
    }

    void EditGroup()
    {
        const auto group = MainProjectGroup();
        if (!group || FRun->Running())
            return;
        ShowingRefusal([&] {
            TGroupSettings settings;
            FStore.LoadGroup(*group, settings);
            if (EditGroupProfiles(*group, settings))
                FStore.SaveGroup(*group, settings);
        });
        // Unlike EditProject, this reads only the group's list again.
        LoadGroupList();
    }

    void ResetVersions()
    {
        const auto project = ActiveProject();
        if (!project || FRun->Running())
            return;
        // The dialog does its own work on the project; here only its refusal is handled, and the
        // lists are not read again.
        ShowingRefusal([&] { ShowVersionReset(*project); });
    }

    void FillStepRow(int AIndex)
    {
        // Events may name a step whose row does not exist yet, as when one arrives while StartRun
        // is still setting up; such a call is dropped, and the row is filled when it is added.
        if (AIndex < 0 || AIndex >= FRun->StepCount() || AIndex >= lvSteps.Count())
            return;
        const auto result = FRun->StepResult(AIndex);
        std::string duration, counts;
        // A duration of 12340 ms shows as "12.3 s", with the number format of the chosen language.
        // It stays blank for a step that did not build or has no time recorded.
        if (result.Built() && result.Cell.DurationMs > 0)
            duration = FormatIn(Loc::Numbers(), "%.1f s", result.Cell.DurationMs / 1000.0);
        // Known counts show as errors/warnings/hints, such as "0/2/5". "unknown" is kept apart
        // from that, so a build without counts does not look like one with none; a step that did
        // not build stays blank.
        if (result.Counts.Known)
            counts = Format("%d/%d/%d", result.Counts.Errors, result.Counts.Warnings, result.Counts.Hints);
        else if (result.Built())
            counts = Loc::Text("Dock.Unknown", "unknown");
        auto& row = lvSteps.Item(AIndex);
        row.SetCaption(StepTitle(result.Step));
        // The six values follow the columns after "Step" in the order of BuildLayout.
        row.SetSubItems({ModeText(result.Step.Mode), StatusText(result.Status), duration, counts,
                         result.HasVersion ? result.Version.ToString() : std::string(), result.Message.Shown});
        // The German action and "not run" are longer than their columns.
        lvSteps.WidenColumnToContents(1);
        lvSteps.WidenColumnToContents(2);
        // Scrolls the list along with the run, so the step that builds now stays in view.
        if (result.Status == TStepStatus::ssRunning)
            row.MakeVisible();
    }

    void StepChanged(int AIndex)
    {
        FillStepRow(AIndex);
        UpdateState();
    }

    void RunFinished()
    {
        // Fills every row again, not just the last, so that a step which ended as "not run" shows
        // it even if no event came for that step.
        for (int index = 0; index < FRun->StepCount(); ++index)
            FillStepRow(index);
        Reload();
        UpdateState();
    }

    /// A reason is longer than its column in any pane but a very wide one: the selected step's shows whole below the
    /// list, and else that of the first step that failed or was not run.
    void ShowStepMessage()
    {
        std::string message;
        const auto& results = FRun->Results();
        // Negative without a selection. A selected step without a message leaves the text empty;
        // the search for a stopped step runs only when no valid row is selected. Its text is led
        // by the step's title, because no highlighted row tells which step is meant.
        const int selected = lvSteps.ItemIndex();
        if (selected >= 0 && selected < static_cast<int>(results.size()))
            message = results[static_cast<size_t>(selected)].Message.Shown;
        else if (const auto stopped = std::ranges::find_if(results,
                                                           [](const TStepResult& AResult) {
                                                               return AResult.Status == TStepStatus::ssFailed ||
                                                                      AResult.Status == TStepStatus::ssCancelled;
                                                           });
                 stopped != results.end())
            message = StepTitle(stopped->Step) + ": " + stopped->Message.Shown;
        lblStepMessage.SetCaption(message);
        // Hidden when empty, so that it takes no room from the step list.
        lblStepMessage.SetVisible(!message.empty());
    }

    void UpdateState()
    {
        // First, because the function has early returns further down and the message must be
        // brought up to date in each case.
        ShowStepMessage();
        // While a run is active only Cancel is available; starting and editing are locked.
        // Otherwise starting needs a selected profile and editing just an open project or group.
        const bool running = FRun->Running();
        btnCancel.SetEnabled(running);
        const bool projectSelected = lvProjectProfiles.Selected() != nullptr;
        for (auto* button : {&btnProjectClean, &btnProjectMake, &btnProjectBuild})
            button->SetEnabled(!running && projectSelected);
        btnProjectEdit.SetEnabled(!running && !FShownProject.empty());
        btnGroupEdit.SetEnabled(!running && !FShownGroup.empty());
        const bool groupSelected = lvGroupProfiles.Selected() != nullptr;
        for (auto* button : {&btnGroupClean, &btnGroupMake, &btnGroupBuild})
            button->SetEnabled(!running && groupSelected);
        // The caption itself is the only record of a pending cancel here. Key and English text
        // must stay the same as in Cancel, or the next update would put the step count over it.
        if (running && lblRunState.Caption() == Loc::Text("Dock.Cancelling", "Cancelling after the current step..."))
            return; // Until the step that builds has finished.
        const auto& results = FRun->Results();
        if (results.empty()) {
            lblRunState.SetCaption(Loc::Text("Dock.NoRun", "No run yet"));
            return;
        }
        int succeeded = 0, failed = 0, notRun = 0;
        for (const auto& result : results) {
            // A comparison adds 1 or 0. Steps that are waiting or running enter none of the three
            // sums.
            succeeded += result.Status == TStepStatus::ssSucceeded;
            failed += result.Status == TStepStatus::ssFailed;
            notRun += result.Status == TStepStatus::ssCancelled;
        }
        // With 2 steps succeeded and 1 failed out of 5, the running caption says "step 4 of 5".
        // After the fifth has ended and before the run has, the sum would give 6, hence the limit
        // to the number of steps.
        lblRunState.SetCaption(running
                                   ? Loc::Format("Dock.RunRunning", "%s: step %d of %d", FRun->Title(),
                                                 std::min(succeeded + failed + 1, FRun->StepCount()), FRun->StepCount())
                                   : Loc::Format("Dock.RunDone", "%s: %d OK, %d failed, %d not run", FRun->Title(),
                                                 succeeded, failed, notRun));
    }

    // Compares file names, with empty for none, so opening, closing, switching and saving under
    // another name are all noticed. Each list is reloaded on its own, which leaves the other one
    // alone.
    void Watch()
    {
        const auto project = ActiveProject();
        if (!SameText(project ? project->GetFileName() : std::string(), FShownProject))
            LoadProjectList();
        const auto group = MainProjectGroup();
        if (!SameText(group ? group->GetFileName() : std::string(), FShownGroup))
            LoadGroupList();
    }

    // Shared, since a building step can keep the run beyond this frame or beyond its replacement
    // in WindowClosed.
    std::shared_ptr<TBuildRun> FRun;
    TComponentRef<TForm> FWindow;
    // Holds a value only between the start and the end of a step. Declared after FWindow and
    // therefore destroyed before it.
    std::optional<TModalExemption> FReachable;
    TSettingsStore FStore;
    std::string FShownProject;
    std::string FShownGroup;
    int FRunId = 0;
};

// Joins the frame to the IDE's dockable windows; the base class is given both types, and only the
// two texts are left to define.
class TfrmAnvilor : public TDockableFormBase<TfrmAnvilor, TfrmAnvilorFrame>
{
    std::string GetCaption() override { return Loc::Text("Dock.Caption", "Anvilor"); }
    // Not localized, unlike the caption, as an identifier has to be the same in every language.
    std::string GetIdentifier() override { return "QuarnelSystems.Anvilor.Window"; }
};

} // namespace

TScopedRegistration RegisterDockWindow()
{
    return TfrmAnvilor::Register(GetNTAServices());
}

namespace DockWindow {

void Show()
{
    TfrmAnvilor::Show();
}

// Showing creates the frame or brings a hidden one back, and either way sets CurrentFrame. False
// means that no frame came of it, and StartRun would then refuse.
bool EnsureShown()
{
    TfrmAnvilor::Show();
    return CurrentFrame != nullptr;
}

// A window that was closed but kept by the IDE counts as not open, because hiding clears the
// pointer.
bool WindowOpen()
{
    return CurrentFrame != nullptr;
}

// Does nothing while the window is closed, and need not: the lists are read again when it is next
// shown.
void ReloadSettings()
{
    if (CurrentFrame)
        CurrentFrame->Reload();
}

// ARunId receives the newest number even when the result is null, so a caller can tell "run 3
// existed, but its window was closed" from 0, "nothing has run yet". A finished run is still
// returned.
TBuildRun* CurrentRun(int& ARunId)
{
    ARunId = RunCounter;
    return CurrentFrame ? CurrentFrame->CurrentRun() : nullptr;
}

// Unlike CurrentRun, this ignores a finished run, and ARunId is 0 whenever the result is false.
bool RunActive(int& ARunId)
{
    ARunId = 0;
    if (!CurrentFrame || !CurrentFrame->Running())
        return false;
    ARunId = CurrentFrame->RunId();
    return true;
}

int StartRun(std::unique_ptr<TBuildPlan> APlan, bool AStopOnError, TRef<IInterface> ATriggerHold,
             std::vector<Loc::TBilingual>& AErrors)
{
    // Cleared first, so that after a successful start the caller does not find errors from an
    // earlier attempt.
    AErrors.clear();
    if (!CurrentFrame) {
        AErrors = {Loc::FormatBoth("Dock.NoWindow", "The Anvilor window is not open.")};
        return 0;
    }
    // Returns the run's number, which is at least 1, or 0 with the reasons in AErrors. On a
    // refusal the plan and the hold, both taken over by the call, are given up with it.
    return CurrentFrame->StartRun(std::move(APlan), AStopOnError, std::move(ATriggerHold), AErrors)
               ? CurrentFrame->RunId()
               : 0;
}

// True means that the cancel was passed on, not that the run has ended; RunActive can go on
// returning true until the current step is done.
bool CancelRun()
{
    if (!CurrentFrame || !CurrentFrame->Running())
        return false;
    CurrentFrame->Cancel();
    return true;
}

} // namespace DockWindow

} // namespace Kelm::Anvilor
