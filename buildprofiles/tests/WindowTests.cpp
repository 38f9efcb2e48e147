// The dock window of the built plug-in in a workbench of the test's process: opened from the host's menu, in both
// languages and themes, and a run started from its buttons.
#include "host/tests/support/HostInstallation.h"
#include "platform/ide/Compile.h"
#include "platform/ide/IdeServices.h"
#include "platform/ide/Module.h"
#include "platform/ide/ProjectOptions.h"
#include "platform/ui/Application.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Labels.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Pages.h"
#include "platform/ui/StringGrid.h"
#include "platform/ui/Timer.h"
#include "platform/ui/testing/UiTest.h"
#include "signing/tests/support/InksealTestSettings.h"
#include "tests/support/TestSupport.h"
#include "workbench/docking/DockSite.h"
#include "workbench/shell/WorkbenchForm.h"
#include "workbench/testing/BuildHold.h"
#include "workbench/testing/MainMenu.h"
#include "workbench/testing/TestWorkbench.h"

#include <gmock/gmock.h>

using namespace Kelm;
using namespace Kelm::Testing;
using testing::AllOf;
using testing::HasSubstr;
using testing::StartsWith;
using Workbench::TLanguage;

namespace {

/// Counts the builds that end while it lives, and calls AOnFinished after each; a success is announced once its
/// progress window has gone.
class TCompileWatch
{
public:
    explicit TCompileWatch(std::function<void()> AOnFinished = {})
        : FNotifier(MakeRef<TNotifier>(*this)), FIndex(IdeService<IOTACompileServices>()->AddNotifier(FNotifier))
    {
        OnFinished = std::move(AOnFinished);
    }
    // The notifier refers to this watch, so it has to be unregistered before the watch goes; a
    // later build would otherwise call into a destroyed object.
    ~TCompileWatch() { IdeService<IOTACompileServices>()->RemoveNotifier(FIndex); }
    // A copy would unregister the same index a second time, while the notifier went on counting in
    // the first watch.
    TCompileWatch(const TCompileWatch&) = delete;
    TCompileWatch& operator=(const TCompileWatch&) = delete;

    int Builds = 0;
    std::function<void()> OnFinished;

private:
    struct TNotifier : TInterfacedObject<IOTACompileNotifier>
    {
        explicit TNotifier(TCompileWatch& AWatch) : Watch(AWatch) {}
        void ProjectCompileFinished(IOTAProject&, TOTACompileResult) override
        {
            // The result is not looked at, so failed and cancelled builds count too. The count
            // goes up before the callback, which therefore already sees the build that has just
            // ended.
            ++Watch.Builds;
            if (Watch.OnFinished)
                Watch.OnFinished();
        }
        TCompileWatch& Watch;
    };

    // Declared before FIndex, because members are initialised in this order and the registration
    // that yields the index needs the notifier.
    TRef<TNotifier> FNotifier;
    int FIndex;
};

class AnvilorWindow : public TUiTest
{
protected:
    explicit AnvilorWindow(const std::vector<std::string>& APlugins = {"Kelm_AnvilorPlugin"}) : Host(APlugins) {}

    // Edits the project file as text, putting the section before the closing tag. Call it before
    // Start, which opens the group from disk. A second call on the same file would add a second
    // section, so tests that loop write the original text back first.
    void GiveInvoiceProfile(const std::string& AName, const std::string& ACells)
    {
        Example.Write("Invoice/Invoice.dproj",
                      ReplaceAll(Example.Read("Invoice/Invoice.dproj"), "</BorlandProject>",
                                 "<KelmAnvilor Version=\"3\"><Profile Name=\"" + AName + "\">" + ACells +
                                     "</Profile></KelmAnvilor></BorlandProject>"));
    }

    /// Without a language and theme, in the run's.
    void Start(std::optional<TLanguage> ALanguage = {}, std::optional<TTheme> ATheme = {})
    {
        Ide.emplace(Workbench::TStartup{.Package = Host.Package(), .Language = ALanguage, .Theme = ATheme});
        // A pane takes no more than a share of the main window, so the window leaves room for all the steps' columns.
        auto& main = Ide->Window();
        main.SetBounds(main.Left(), main.Top(), 2400, 900);
        // Opened last, when the main window already has its final size.
        Ide->Open(Example.Group());
    }

    // Clicks the menu entry and then looks for the form by its caption, which is the same in both
    // languages. It throws when there is none, so callers can use the reference without a check.
    TForm& Window()
    {
        ClickMenuEntry("Anvilor");
        Pump();
        for (TForm* form : Screen::Forms())
            if (form->Caption() == "Anvilor")
                return *form;
        throw std::runtime_error("no Anvilor window");
    }

    /// The window once it lists the project's one profile.
    TForm& ReadyWindow()
    {
        auto& window = Window();
        auto& profiles = Named<TListView>(window, "lvProjectProfiles");
        // The list fills some time after the group opens. A timeout is recorded as a failure, but
        // the window is still returned and the test goes on.
        EXPECT_TRUE(PumpUntil([&] { return profiles.Count() == 1; }));
        return window;
    }

    /// The window, ready to run profile "Two": Invoice for Linux64 in Debug, then in Release.
    TForm& TwoStepWindow(std::optional<TLanguage> ALanguage = {}, std::optional<TTheme> ATheme = {})
    {
        GiveInvoiceProfile("Two", "<Cell Platform=\"Linux64\" Config=\"Debug\"/><Cell Platform=\"Linux64\" "
                                  "Config=\"Release\"/>");
        Start(ALanguage, ATheme);
        return ReadyWindow();
    }

    /// Adds a profile in a profiles dialog through "New..." and the query for its name.
    static void AddProfile(TForm& ADialog, const std::string& AName)
    {
        // Set up before the click on "New...", since the query is answered while that click is
        // still being handled.
        const TModalAnswer query([&](TForm& AQuery) {
            Named<TEdit>(AQuery, "Edit").SetText(AName);
            ClickOn(Named<TButton>(AQuery, "OK"));
        });
        ClickOn(Named<TButton>(ADialog, "btnAdd"));
    }

    /// Builds the selected project profile and waits until its run has ended.
    [[nodiscard]] static bool BuildUntilDone(TForm& AWindow)
    {
        // Cancel serves as the sign of a running build: it is enabled during a run and disabled
        // after it. The wait relies on the click having enabled it, as it would otherwise end at
        // once. The result is false when two minutes were not enough.
        auto& cancel = Named<TButton>(AWindow, "btnCancel");
        ClickOn(Named<TButton>(AWindow, "btnProjectBuild"));
        return PumpUntil([&] { return !cancel.Enabled(); }, std::chrono::minutes(2));
    }

    TExample Example;
    THostInstallation Host;
    // Optional, so that a test can prepare the project file before the workbench starts and can
    // run several workbenches in turn. Being the last member it is destroyed first, while the
    // example files and the plug-in's host still exist.
    std::optional<TTestWorkbench> Ide;
};

/// With the signing plug-in beside it, which signs what a project's Windows builds make once its settings ask for it.
/// This machine signs with a certificate that nobody trusts, so each signature fails its check.
class AnvilorWindowWithSigning : public AnvilorWindow
{
protected:
    AnvilorWindowWithSigning() : AnvilorWindow({"Kelm_AnvilorPlugin", "Kelm_InksealPlugin"})
    {
        // Has to come before Save below, so that the signing settings land in the scratch folder
        // and not in those of the account that runs the tests.
        UsePrivateUserFolders(User);
        auto settings = PfxSigningSettings(Pki, "");
        // Replaces the certificate file of the settings made above with the one that nobody
        // trusts.
        settings.TokenCertFile = Pki.UntrustedPfx();
        settings.SignToolPath = BinPath("signtool");
        settings.Save();
    }

    /// Invoice asks for its Release builds to be signed.
    static void SignInvoiceReleases()
    {
        // Works on the active project, so the group must be open. The values go into the base
        // configuration of the open project, and the second one limits signing to Release.
        const auto project = IdeService<IOTAModuleServices>()->GetActiveProject();
        const auto base =
            Supports<IOTAProjectOptionsConfigurations>(project->GetProjectOptions())->GetBaseConfiguration();
        base->SetValue("Inkseal_Enabled", "True");
        base->SetValue("Inkseal_Configurations", "Release");
    }

    TScratchFolder User;
    // Built from User, so it has to stay declared after it.
    TTestPki Pki{User};
};

/// With the MCP server's plug-in beside it, whose guard of the settings files refuses a build that would write one.
class AnvilorWindowWithGuard : public AnvilorWindow
{
protected:
    AnvilorWindowWithGuard() : AnvilorWindow({"Kelm_AnvilorPlugin", "Kelm_McpPlugin"})
    {
        UsePrivateUserFolders(User);
        // The guard needs no server, and then none takes a port.
        User.Write(SettingsFolder + "/mcp-config.json", R"({"autoStart": false})");
    }

    /// Invoice's Debug builds would put their units into a folder in the place of the SmartSetup settings.
    std::string UnitsInPlaceOfSettings() const
    {
        // Treats smartsetup.json as a folder: a build that wrote its units there would create a
        // directory where the settings file belongs.
        const auto units = User.Path(SettingsFolder + "/smartsetup.json/units");
        const auto configurations = Supports<IOTAProjectOptionsConfigurations>(
            IdeService<IOTAModuleServices>()->GetActiveProject()->GetProjectOptions());
        // Only Debug gets the folder. In profile "Two" the first step, Debug, is therefore
        // refused, while the second, Release, can still be built.
        for (int index = 0; index < configurations->GetConfigurationCount(); ++index)
            if (const auto configuration = configurations->GetConfiguration(index); configuration->GetName() == "Debug")
                configuration->SetValue("DCC_DcuOutput", units);
        return units;
    }

    const std::string SettingsFolder = "APPDATA/Quarnel Systems/KELM Delphi Tools";
    TScratchFolder User;
};

} // namespace

TEST_F(AnvilorWindow, ShowsTheProfilesInBothLanguagesAndRunsTheSelectedOne)
{
    const struct
    {
        TLanguage Language;
        TTheme Theme;
        std::string Name, Project, Stop, Done, ResetTitle, EditorTitle, ResetSummary;
    } cases[]{{TLanguage::lgGerman, thDark, "de", "Projekt: Invoice.dproj", "Beim ersten Fehler anhalten",
               "Linux: 1 OK, 0 fehlgeschlagen, 0 nicht ausgeführt", "Versionswerte zurücknehmen - Invoice.dproj",
               "Build-Profile von Invoice.dproj",
               "1 Wert in 1 Optionsgruppe ändert sich; 2 von 4 Builds stempeln eine andere Version."},
              {TLanguage::lgEnglish, thLight, "en", "Project: Invoice.dproj", "Stop on first error",
               "Linux: 1 OK, 0 failed, 0 not run", "Reset version values - Invoice.dproj",
               "Build profiles of Invoice.dproj",
               "1 value in 1 option set changes; 2 of 4 builds stamp another version."}};
    // Each round starts from this text, so the second language does not find the section of the
    // first still in the file.
    const auto original = Example.Read("Invoice/Invoice.dproj");
    for (const auto& expected : cases) {
        Example.Write("Invoice/Invoice.dproj",
                      ReplaceAll(original, "</BorlandProject>",
                                 "<KelmAnvilor Version=\"3\"><Profile Name=\"Linux\"><Cell Platform=\"Linux64\" "
                                 "Config=\"Debug\"/></Profile></KelmAnvilor></BorlandProject>"));
        Start(expected.Language, expected.Theme);
        auto& window = Window();
        // A window that the desktop brings back was made before the group opened; it follows within a second.
        auto& project = Named<TLabel>(window, "lblProject");
        EXPECT_TRUE(PumpUntil([&] { return project.Caption() == expected.Project; })) << project.Caption();
        EXPECT_EQ(Named<TCheckBox>(window, "chkStopOnError").Caption(), expected.Stop);
        auto& profiles = Named<TListView>(window, "lvProjectProfiles");
        ASSERT_EQ(profiles.Count(), 1);
        EXPECT_EQ(profiles.Item(0).Cell(1), "Linux64/Debug");
        SaveScreenshot(window, "anvilor-window-" + expected.Name);

        auto& build = Named<TButton>(window, "btnProjectBuild");
        ASSERT_TRUE(build.Enabled());
        ClickOn(build);
        auto& state = Named<TLabel>(window, "lblRunState");
        // Waits for the summary itself instead of the Cancel button, so a run with another outcome
        // fails here and prints the text it ended with.
        ASSERT_TRUE(PumpUntil([&] { return state.Caption() == expected.Done; }, std::chrono::minutes(2)))
            << state.Caption();
        auto& steps = Named<TListView>(window, "lvSteps");
        ASSERT_EQ(steps.Count(), 1);
        EXPECT_EQ(steps.Item(0).Caption(), "Invoice Linux64/Debug");
        EXPECT_EQ(steps.Item(0).Cell(4), "0/0/0");
        SaveScreenshot(window, "anvilor-run-" + expected.Name);

        // Runs while the click on btnProjectEdit is being handled; the checks after that click see
        // the window once the dialog has been accepted.
        const TModalAnswer editor([&](TForm& AForm) {
            // The boxes are named after platform and configuration. Win64/Release is not yet in
            // the profile, and ticking it is what later extends the list entry to "Linux64/Debug,
            // Win64/Release".
            auto& cell = Named<TCheckBox>(AForm, "chkCell_Win64_Release");
            EXPECT_TRUE(cell.Enabled());
            EXPECT_FALSE(cell.Checked());
            ClickOn(cell);
            {
                // Each inner dialog has its own block, so that its answer is gone before the next
                // one is set up.
                const TModalAnswer variables([&](TForm& AVariables) {
                    Named<TEdit>(AVariables, "edtName").SetText("b");
                    Named<TEdit>(AVariables, "edtValue").SetText("4");
                    Named<TComboBox>(AVariables, "cmbCount").Choose(2);
                    ClickOn(Named<TButton>(AVariables, "btnApplyVar"));
                    EXPECT_EQ(Named<TListView>(AVariables, "lvVars").Count(), 1);
                    SaveScreenshot(AVariables, "anvilor-variables-" + expected.Name);
                    ClickOn(Named<TButton>(AVariables, "btnOK"));
                });
                ClickOn(Named<TButton>(AForm, "btnVariables"));
            }
            EXPECT_EQ(Named<TLabel>(AForm, "lblVariables").Caption(), "b = 4");
            {
                // Opens the same dialog again to show that name, value and count outlived its OK,
                // and that the variable is already selected.
                const TModalAnswer again([&](TForm& AVariables) {
                    const auto* selected = Named<TListView>(AVariables, "lvVars").Selected();
                    EXPECT_EQ(selected ? selected->Caption() : "", "b") << "the editor shows a variable of the list";
                    EXPECT_EQ(Named<TEdit>(AVariables, "edtValue").Text(), "4");
                    EXPECT_EQ(Named<TComboBox>(AVariables, "cmbCount").ItemIndex(), 2);
                    SaveScreenshot(AVariables, "anvilor-variables-selected-" + expected.Name);
                });
                ClickOn(Named<TButton>(AForm, "btnVariables"));
            }
            {
                const TModalAnswer verInfo([&](TForm& AVerInfo) {
                    auto& grid = Named<TStringGrid>(AVerInfo, "vleKeys");
                    // Column 0 holds the keys and column 1 their values. The row is asserted
                    // first, so that the text cannot end up under another key.
                    ASSERT_EQ(grid.Cell(0, 10), "Comments");
                    grid.SetCell(1, 10, "{project} {version}");
                    SaveScreenshot(AVerInfo, "anvilor-verinfo-" + expected.Name);
                    ClickOn(Named<TButton>(AVerInfo, "btnOK"));
                });
                ClickOn(Named<TButton>(AForm, "btnVerInfo"));
            }
            // The label lists the names of the keys that were filled in, not their values.
            EXPECT_EQ(Named<TLabel>(AForm, "lblVerInfo").Caption(), "Comments");
            // The pattern refers to the variable b that was defined in the dialog above.
            Named<TEdit>(AForm, "edtPattern").SetText("1.2.{b}.*");
            SaveScreenshot(AForm, "anvilor-profiles-" + expected.Name);
            ClickOn(Named<TButton>(AForm, "btnOK"));
        });
        ClickOn(Named<TButton>(window, "btnProjectEdit"));
        EXPECT_EQ(editor.Title, expected.EditorTitle);
        EXPECT_EQ(profiles.Item(0).Cell(1), "Linux64/Debug, Win64/Release");

        const TModalAnswer groupEditor([&](TForm& AForm) {
            AddProfile(AForm, "All");
            auto& projects = Named<TListView>(AForm, "lvProjects");
            ASSERT_EQ(projects.Count(), 2);
            projects.SetItemIndex(0);
            auto& choice = Named<TComboBox>(AForm, "cmbItemProfile");
            // Two choices: no profile at index 0, and the project's one profile, "Linux", at index
            // 1.
            ASSERT_EQ(choice.Items().Count(), 2);
            choice.Choose(1);
            EXPECT_EQ(projects.Item(0).Cell(1), "Linux");
            SaveScreenshot(AForm, "anvilor-group-" + expected.Name);
            ClickOn(Named<TButton>(AForm, "btnOK"));
        });
        // The group's list and buttons are on the second page; the first is chosen again
        // afterwards.
        Named<TPageControl>(window, "pgcProfiles").Choose(1);
        ClickOn(Named<TButton>(window, "btnGroupEdit"));
        auto& groupProfiles = Named<TListView>(window, "lvGroupProfiles");
        ASSERT_EQ(groupProfiles.Count(), 1);
        EXPECT_EQ(groupProfiles.Item(0).Cell(1), "Invoice (Linux)");
        Named<TPageControl>(window, "pgcProfiles").Choose(0);

        const auto configs = Supports<IOTAProjectOptionsConfigurations>(
            IdeService<IOTAModuleServices>()->GetActiveProject()->GetProjectOptions());
        const auto release = [&] {
            // The loop ends when GetConfiguration returns nothing for an index past the last one.
            // Throwing after it means that release can be used below without a check.
            for (int index = 0; const auto node = configs->GetConfiguration(index); ++index)
                if (node->GetName() == "Release")
                    return node;
            throw std::runtime_error("no Release");
        }();
        release->SetValue("VerInfo_MajorVer", "7");
        const TModalAnswer reset([&](TForm& AForm) {
            auto& preview = Named<TListView>(AForm, "lvPreview");
            // Asserted, because the checks below read the row at index 2.
            ASSERT_EQ(preview.Count(), 4);
            EXPECT_EQ(preview.Item(2).Caption(), "Release");
            EXPECT_EQ(preview.Item(2).Cell(2), "7.0.0.0 (FileVersion 1.0.0.0, ProductVersion 1.0.0.0)");
            EXPECT_EQ(preview.Item(2).Cell(3), "1.0.0.0");
            // The longest version shows whole, and the columns fit without scrolling sideways.
            TCanvas measure;
            // The canvas has to measure in the list's own font, or its text width could not be
            // compared with the column's.
            measure.Font = preview.Font();
            EXPECT_GT(preview.Columns()[2].Width(), measure.TextWidth(preview.Item(2).Cell(2)));
            int columns = 0;
            for (int column = 0; column < preview.Columns().Count(); ++column)
                columns += preview.Columns()[column].Width();
            EXPECT_LE(columns, preview.ClientWidth());
            EXPECT_EQ(Named<TLabel>(AForm, "lblSummary").Caption(), expected.ResetSummary);
            SaveScreenshot(AForm, "anvilor-reset-" + expected.Name);
            ClickOn(Named<TButton>(AForm, "btnApply"));
        });
        Named<TMenuItem>(window, "miResetVersions").Click();
        EXPECT_EQ(reset.Title, expected.ResetTitle);
        // The reset removes the value from Release instead of writing a 1 there.
        EXPECT_FALSE(release->PropertyExists("VerInfo_MajorVer"));
        // Ends this workbench before the next round rewrites the project file and starts another
        // one in the other language.
        Ide.reset();
    }
}

TEST_F(AnvilorWindow, OpensWideEnoughForTheStepsColumnsBeforeTheMessageInAWindowWithRoomForThem)
{
    // The two-step profile also gives the window a project profile to list, which ReadyWindow
    // waits for.
    auto& steps = Named<TListView>(TwoStepWindow(), "lvSteps");
    Pump();
    EXPECT_GE(steps.Width(), steps.WidthForColumns()) << "no sideways scroll bar";
    Ide->Screenshot("anvilor-docked");
}

// A screen of 1024 x 768 at 150 % leaves 683 x 512; the pane's rows of buttons wrap, so that it needs no more than
// its widest button and the main window no more than the screen.
TEST_F(AnvilorWindow, GivesWayToAMainWindowAsSmallAsAScreenAtALargeTextScale)
{
    Start(TLanguage::lgGerman);
    auto& main = Ide->Window();
    auto& window = Window();
    // Shrunk only after the pane is open, so the pane has to give up width that it already had.
    main.SetBounds(0, 0, 683, 512);
    Pump();
    EXPECT_LE(main.Width(), 683);
    EXPECT_LE(main.Height(), 512);
    for (const auto* name : {"btnProjectClean", "btnProjectMake", "btnProjectBuild", "btnProjectEdit", "btnCancel",
                             "btnRefresh", "chkStopOnError"}) {
        const auto& control = Named<TControl>(window, name);
        // Both right edges are converted to screen coordinates, since a control's own position
        // counts from its parent, which need not be the window.
        EXPECT_LE(control.ClientToScreen({control.Width(), 0}).X, window.ClientToScreen({window.Width(), 0}).X)
            << name << " lies inside the pane";
    }
    SaveScreenshot(window, "anvilor-small-screen");
}

// Checks the English wording; the cancel in the progress window below checks the German one.
TEST_F(AnvilorWindow, APersonsCancelBetweenTwoStepsLetsTheFirstFinishAndStartsNoOther)
{
    auto& window = TwoStepWindow(TLanguage::lgEnglish, thLight);
    auto& steps = Named<TListView>(window, "lvSteps");
    auto& state = Named<TLabel>(window, "lblRunState");
    auto& cancel = Named<TButton>(window, "btnCancel");
    // The click takes a person's road, which the build's modal progress window blocks. It comes a moment after the
    // first build's window has gone, as a person's does who waited for it.
    std::string cancelling;
    // Declared before the watch, as is the text above, so both outlive the callback that uses
    // them.
    TTimer person;
    person.SingleShot = true;
    person.SetInterval(10);
    person.OnTimer = [&] {
        // The caption is read straight after the click, because the summary replaces it when the
        // run ends.
        ClickOn(cancel);
        cancelling = state.Caption();
    };
    TCompileWatch watch([&] {
        // Called after every build, but it starts the timer only when none is pending and no click
        // has been made, so Cancel is clicked once.
        if (!person.Enabled() && cancelling.empty())
            person.SetEnabled(true);
    });
    ASSERT_TRUE(BuildUntilDone(window));
    // The two steps of the profile add up: the finished one counts as OK and the other as not run,
    // not as failed.
    EXPECT_EQ(state.Caption(), "Two: 1 OK, 0 failed, 1 not run");
    EXPECT_EQ(cancelling, "Cancelling after the current step...");
    EXPECT_EQ(watch.Builds, 1);
    ASSERT_EQ(steps.Count(), 2);
    EXPECT_EQ(steps.Item(0).Cell(2), "OK");
    EXPECT_EQ(steps.Item(0).Cell(4), "0/0/0");
    EXPECT_EQ(steps.Item(1).Caption(), "Invoice Linux64/Release");
    EXPECT_EQ(steps.Item(1).Cell(2), "not run");
    EXPECT_EQ(steps.Item(1).Cell(3), "");
    EXPECT_EQ(steps.Item(1).Cell(6), "Not run - the run was cancelled.");
    auto& message = Named<TLabel>(window, "lblStepMessage");
    EXPECT_TRUE(message.Visible());
    // Until the test selects a step, the label puts the step's name before the message. With the
    // step selected, the message stands alone.
    EXPECT_EQ(message.Caption(), "Invoice Linux64/Release: Not run - the run was cancelled.")
        << "the reason shows whole below the list";
    steps.SetItemIndex(0);
    EXPECT_FALSE(message.Visible()) << "the selected step has no message";
    steps.SetItemIndex(1);
    EXPECT_EQ(message.Caption(), "Not run - the run was cancelled.");
    // A message too long for its column shows whole as the hint of its cell.
    auto& version = steps.Columns()[5];
    // Widens the column before the message until the message starts 80 pixels from the right edge.
    // With a client width of 900 and a message starting at 700, the column grows by 900 - 80 - 700
    // = 120 and the message moves to 820.
    version.SetWidth(version.Width() + steps.ClientWidth() - 80 - steps.Item(1).CellRect(6).Left);
    Pump();
    const auto inSight = [&](int AColumn) {
        const auto cell = steps.Item(1).CellRect(AColumn);
        // Taken 20 pixels into the cell and not at its centre, because only the first 80 pixels of
        // the message are in view.
        return TPoint{cell.Left + 20, cell.CenterPoint().Y};
    };
    const auto hintAt = [&](int AColumn) {
        const auto hint = CutCellHint(steps, inSight(AColumn));
        // No hint means that the cell is not cut off, and is returned as an empty text.
        return hint ? hint->Text : "";
    };
    EXPECT_THAT(hintAt(6), ::testing::HasSubstr("the run was cancelled"));
    EXPECT_EQ(hintAt(0), "") << "the step's name shows whole";
    // Where the other columns leave it too little room, the message keeps a readable part and the list scrolls.
    TCanvas measure;
    measure.Font = steps.Font();
    // The message column keeps at least the width of this beginning of its text, even with most of
    // it out of view.
    EXPECT_GT(steps.Item(1).CellRect(6).Width(), measure.TextWidth("Not run - the run was"));
    version.SetWidth(90);
    // The run is over, so Cancel is off and a new build can be started.
    EXPECT_FALSE(cancel.Enabled());
    EXPECT_TRUE(Named<TButton>(window, "btnProjectBuild").Enabled());
    SaveScreenshot(window, "anvilor-cancelled-en");
}

// Checks the German wording.
TEST_F(AnvilorWindow, CancellingInTheProgressWindowCancelsTheStepAndTheRun)
{
    auto& window = TwoStepWindow(TLanguage::lgGerman, thDark);
    auto& steps = Named<TListView>(window, "lvSteps");
    auto& state = Named<TLabel>(window, "lblRunState");
    // The first step's build waits until it is cancelled, so that Cancel is pressed while it runs.
    const TBuildHold hold(*IdeService<IOTAModuleServices>()->GetActiveProject());
    TCompileWatch watch;
    {
        // Answers the question that is asked on the way to the build with its "Ja" button.
        const TModalAnswer trust("Ja");
        const TModalAnswer progress([&](TForm& AForm) {
            EXPECT_EQ(AForm.Name(), "ProgressForm");
            // Cancel is pressed only once the build has arrived at the hold. Pressed earlier, it
            // could come before there was a build to stop.
            ASSERT_TRUE(PumpUntil([&] { return hold.Reached(); }));
            PressButton(AForm, "Abbrechen");
        });
        ASSERT_TRUE(BuildUntilDone(window));
    }
    // The step that was stopped counts as not run, just like the one that never began, so nothing
    // is reported as failed.
    EXPECT_EQ(state.Caption(), "Two: 0 OK, 0 fehlgeschlagen, 2 nicht ausgeführt");
    // A cancelled build still announces its end, which makes one; a second would mean that the run
    // had gone on.
    EXPECT_EQ(watch.Builds, 1);
    ASSERT_EQ(steps.Count(), 2);
    for (int index = 0; index < 2; ++index) {
        EXPECT_EQ(steps.Item(index).Cell(2), "nicht ausgeführt");
        EXPECT_EQ(steps.Item(index).Cell(4), "") << "a stopped build has no message counts";
        EXPECT_EQ(steps.Item(index).Cell(6), "Nicht ausgeführt - der Lauf wurde abgebrochen.");
    }
    SaveScreenshot(window, "anvilor-progress-cancelled-de");
}

// Checks the English wording of the state.
TEST_F(AnvilorWindow, AClosedWindowEndsItsRunAndOpensAgainWithoutOne)
{
    auto& window = TwoStepWindow(TLanguage::lgEnglish, thLight);
    auto& steps = Named<TListView>(window, "lvSteps");
    auto& state = Named<TLabel>(window, "lblRunState");
    // Closed while the first step builds: that step ends, the second never starts.
    TCompileWatch watch([&] { Ide->Docks().Conceal(window); });
    ClickOn(Named<TButton>(window, "btnProjectBuild"));
    // The window is concealed from the first build's finish notification, before the run can go on
    // to the second step. Waiting for Cancel would not do here, as the point is that the window is
    // gone.
    ASSERT_TRUE(PumpUntil([&] { return !window.Visible(); }));
    // Keeps handling messages for two more seconds, so that a second build would have time to show
    // up. Without this the count of one could be right only because it was read too early.
    for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
         std::chrono::steady_clock::now() < until;)
        Pump();
    EXPECT_EQ(watch.Builds, 1);

    // The address is compared: reopening gives the same form, so its references from above are
    // still good, but the steps and the state of the old run are cleared.
    EXPECT_EQ(&Window(), &window) << "the workbench shows the window it kept";
    EXPECT_TRUE(window.Visible());
    EXPECT_EQ(steps.Count(), 0);
    EXPECT_EQ(state.Caption(), "No run yet");
    EXPECT_TRUE(Named<TButton>(window, "btnProjectBuild").Enabled());
    EXPECT_FALSE(Named<TButton>(window, "btnCancel").Enabled());
}

// Checks the German wording of the item that left the group.
TEST_F(AnvilorWindow, ShowsAGroupItemWhoseProjectLeftTheGroupAndLetsItBeRemoved)
{
    GiveInvoiceProfile("Linux", "<Cell Platform=\"Linux64\" Config=\"Debug\"/>");
    Start(TLanguage::lgGerman, thDark);
    auto& window = Window();
    Named<TPageControl>(window, "pgcProfiles").Choose(1);
    auto& edit = Named<TButton>(window, "btnGroupEdit");
    // The button becomes available only after the window has taken in the opened group.
    ASSERT_TRUE(PumpUntil([&] { return edit.Enabled(); }));
    {
        // The block ends this answer before the second one for the same dialog is set up below.
        const TModalAnswer groupEditor([&](TForm& AForm) {
            AddProfile(AForm, "All");
            auto& projects = Named<TListView>(AForm, "lvProjects");
            projects.SetItemIndex(0);
            Named<TComboBox>(AForm, "cmbItemProfile").Choose(1);
            ClickOn(Named<TButton>(AForm, "btnOK"));
        });
        ClickOn(edit);
    }
    const auto group = IdeService<IOTAModuleServices>()->GetMainProjectGroup();
    // The first project is Invoice, the one that was just given the profile "Linux".
    group->RemoveProject(*group->GetProject(0));
    const TModalAnswer groupEditor([&](TForm& AForm) {
        auto& projects = Named<TListView>(AForm, "lvProjects");
        // Still two rows: the project that is left, and after it the stored item whose project has
        // gone.
        ASSERT_EQ(projects.Count(), 2);
        EXPECT_EQ(projects.Item(0).Caption(), "InvoiceTests");
        EXPECT_EQ(projects.Item(1).Caption(), "Invoice (nicht in der Gruppe)");
        EXPECT_EQ(projects.Item(1).Cell(1), "Linux");
        SaveScreenshot(AForm, "anvilor-group-left-de");
        projects.SetItemIndex(1);
        auto& choice = Named<TComboBox>(AForm, "cmbItemProfile");
        // The item of the missing project still offers its stored profile beside "(keins)", so it
        // can be kept or cleared.
        ASSERT_EQ(choice.Items().Count(), 2);
        EXPECT_EQ(choice.Text(), "Linux");
        choice.Choose(0);
        EXPECT_EQ(projects.Item(1).Cell(1), "(keins)");
        ClickOn(Named<TButton>(AForm, "btnOK"));
    });
    ClickOn(edit);
    auto& groupProfiles = Named<TListView>(window, "lvGroupProfiles");
    ASSERT_EQ(groupProfiles.Count(), 1);
    // Choosing "(keins)" removed the only item. The group profile itself stays in the list with
    // nothing in it.
    EXPECT_EQ(groupProfiles.Item(0).Cell(1), "");
}

TEST_F(AnvilorWindowWithSigning, ShowsWhySigningFailedInItsOwnLanguage)
{
    const struct
    {
        TLanguage Language;
        TTheme Theme;
        std::string Name, Close, State, Message;
    } cases[]{{TLanguage::lgGerman, thDark, "de", "Schließen", "FEHLER",
               "Gebaut, aber das Signieren ist nicht gelungen: Die Prüfung der Signatur ist fehlgeschlagen - die Datei "
               "ist unverändert."},
              {TLanguage::lgEnglish, thLight, "en", "Close", "FAILED",
               "Built, but code signing did not succeed: verifying the signature failed - the file is unchanged."}};
    // Written back after each round, since GiveInvoiceProfile adds its section to whatever the
    // file holds.
    const auto original = Example.Read("Invoice/Invoice.dproj");
    for (const auto& expected : cases) {
        GiveInvoiceProfile("Sign", "<Cell Platform=\"Win64\" Config=\"Release\"/>");
        Start(expected.Language, expected.Theme);
        // Needs the project that Start has just opened, and has to come before the build that is
        // to be signed.
        SignInvoiceReleases();
        auto& window = ReadyWindow();
        {
            const TModalAnswer build([&](TForm& AForm) {
                EXPECT_EQ(AForm.Name(), "ProgressForm");
                // Presses nothing and only waits until the build's progress window has a result of
                // its own.
                EXPECT_TRUE(PumpUntil([&] { return AForm.ModalResult() != mrNone; }, std::chrono::minutes(2)));
            });
            // A person's signing run keeps its progress window open after a failure until it is closed.
            const TModalAnswer signing([&](TForm& AForm) {
                EXPECT_EQ(AForm.Name(), "frmInksealProgress");
                auto& close = Named<TButton>(AForm, "btnCancel");
                // The same button first cancels and later closes. Waiting for the closing caption
                // makes sure that the click does not cancel the signing, which would give another
                // message.
                ASSERT_TRUE(PumpUntil([&] { return close.Caption() == expected.Close; }, std::chrono::minutes(1)));
                close.Click();
            });
            ASSERT_TRUE(BuildUntilDone(window));
        }
        auto& steps = Named<TListView>(window, "lvSteps");
        ASSERT_EQ(steps.Count(), 1);
        // The build itself succeeded, but the step counts as failed because its signature did not
        // pass the check.
        EXPECT_EQ(steps.Item(0).Cell(2), expected.State);
        EXPECT_EQ(steps.Item(0).Cell(6), expected.Message);
        steps.SetItemIndex(0);
        Pump();
        EXPECT_EQ(Named<TLabel>(window, "lblStepMessage").Caption(), expected.Message);
        SaveScreenshot(window, "anvilor-signing-failed-" + expected.Name);
        Ide.reset();
        Example.Write("Invoice/Invoice.dproj", original);
    }
}

// A step that an add-on refuses has failed, for the reason the add-on gave and in the window's language, and is no
// Cancel: the run stops after it only when it stops after any failure.
TEST_F(AnvilorWindowWithGuard, ShowsWhyAStepWasRefusedAndGoesOnOrStopsAsAfterAFailure)
{
    const struct
    {
        TLanguage Language;
        TTheme Theme;
        std::string Name, Failed, Stopped, Refused, Why, State;
    } german{TLanguage::lgGerman,
             thDark,
             "de-dark",
             "FEHLER",
             "Nicht ausgeführt - der Lauf wurde nach einem Fehler angehalten.",
             "Vor dem Bau abgelehnt: Das Erzeugen von Invoice.dproj würde ",
             " enthält die Einstellungen des SmartSetup-Treibers",
             "Two: 1 OK, 1 fehlgeschlagen, 0 nicht ausgeführt"},
        english{TLanguage::lgEnglish,
                thLight,
                "en-light",
                "FAILED",
                "Not run - the run stopped after an error.",
                "Refused before it was built: the build of Invoice.dproj would write ",
                " holds the settings of the SmartSetup",
                "Two: 1 OK, 1 failed, 0 not run"};
    // Copies of the two languages with the other theme and name, so that all four combinations
    // share the same expected texts.
    auto germanLight = german, englishDark = english;
    germanLight.Theme = thLight;
    germanLight.Name = "de-light";
    englishDark.Theme = thDark;
    englishDark.Name = "en-dark";
    const auto original = Example.Read("Invoice/Invoice.dproj");
    for (const auto& expected : {german, germanLight, english, englishDark}) {
        auto& window = TwoStepWindow(expected.Language, expected.Theme);
        // Set after the workbench has opened the group, because it changes the open project's
        // Debug configuration.
        const auto units = UnitsInPlaceOfSettings();
        auto& steps = Named<TListView>(window, "lvSteps");
        auto& stopOnError = Named<TCheckBox>(window, "chkStopOnError");
        // Both runs use the same window. The one that goes on comes last, because the checks after
        // the loop expect its summary of 1 OK and 1 failed.
        for (const bool stops : {true, false}) {
            stopOnError.SetChecked(stops);
            ASSERT_TRUE(BuildUntilDone(window));
            ASSERT_EQ(steps.Count(), 2);
            EXPECT_EQ(steps.Item(0).Cell(2), expected.Failed);
            // The message is checked in three parts, as the path in the middle depends on the
            // scratch folder: how it begins, the folder for the units, and the reason.
            EXPECT_THAT(steps.Item(0).Cell(6),
                        AllOf(StartsWith(expected.Refused), HasSubstr(units + "/"), HasSubstr(expected.Why)));
            // Nothing was built: there is no time and no count of messages to show.
            EXPECT_EQ(steps.Item(0).Cell(3), "");
            EXPECT_EQ(steps.Item(0).Cell(4), "");
            if (stops) {
                // With the box ticked, the second step is left out because of an error, and its
                // text differs from that of a cancelled run.
                EXPECT_EQ(steps.Item(1).Cell(6), expected.Stopped);
                SaveScreenshot(window, "anvilor-refused-stopped-" + expected.Name);
            } else {
                EXPECT_EQ(steps.Item(1).Cell(2), "OK");
            }
        }
        EXPECT_EQ(Named<TLabel>(window, "lblRunState").Caption(), expected.State);
        // The refusal came before anything was written, so not even the folder in the place of the
        // settings file exists.
        EXPECT_FALSE(PathExists(User.Path(SettingsFolder + "/smartsetup.json")));
        steps.SetItemIndex(0);
        Pump();
        EXPECT_EQ(Named<TLabel>(window, "lblStepMessage").Caption(), steps.Item(0).Cell(6));
        SaveScreenshot(window, "anvilor-refused-" + expected.Name);
        // The workbench is closed before the file gets its original text back; the next round then
        // adds its profile to a file without one.
        Ide.reset();
        Example.Write("Invoice/Invoice.dproj", original);
    }
}
