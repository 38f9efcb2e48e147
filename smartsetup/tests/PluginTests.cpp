// The built plug-in, loaded by the host into a running workbench, against the stand-in for tms.
#include "host/tests/support/HostInstallation.h"
#include "platform/ide/Services.h"
#include "platform/os/Process.h"
#include "platform/os/Registry.h"
#include "platform/runtime/Text.h"
#include "platform/ui/Bars.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Labels.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Menus.h"
#include "smartsetup/engine/Kelm.SmartSetup.Settings.h"
#include "smartsetup/tests/support/TmsStandInFolder.h"
#include "tests/support/OutputLines.h"
#include "tests/support/ShownText.h"
#include "workbench/testing/TestWorkbench.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace Kelm::SmartSetup {
namespace {

using namespace std::chrono_literals;
using namespace Kelm::Testing;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using Testing::TTmsStandInFolder;

/// Why the product list is missing, as the window and the log say.
std::string FetchFailed(const std::string& AReason)
{
    // With an empty reason this gives just the fixed beginning of the message, which two tests use
    // to look for any failed fetch in the log.
    return ShownFormat("Refresh.Failed", "Fetching the product list failed: %s", AReason);
}

/// "TMS SmartSetup" in the Kelm menu, the one item there of the one plug-in.
TMenuItem& ProductsItem()
{
    const auto& menus = IdeService<INTAServices>()->GetMainMenu()->Items();
    // Found by position, the first item of the last menu but one, so another top-level menu added
    // behind it would break every test that opens the window.
    return menus.Item(menus.Count() - 2).Item(0);
}

// Runs the plug-in in a test workbench with three remote products, one of them installed in an
// older version. A test prepares a handler for the products window, then clicks the menu item; the
// click returns once the handler has closed the window.
class SmartSetupPlugin : public TUiTest
{
protected:
    // The members are complete before this body runs, so the workbench already exists when the
    // settings are written. The tests depend on the plug-in reading its folder later, when the
    // window opens.
    SmartSetupPlugin()
    {
        UsePrivateUserFolders(Home);
        NewSmartSetupSettings()->SetFolder(Tms.Path());
        Tms.AddRemote("tms.biz.aurelius", TJson::Object({{"name", "TMS Aurelius"}, {"version", "5.2"}}));
        Tms.AddRemote("tms.biz.sparkle", TJson::Object({{"name", "TMS Sparkle"}}));
        // An id without a dot has no group path, which puts this product under the heading for
        // products without a prefix.
        Tms.AddRemote("solo", TJson::Object({{"server", "community"}}));
        Tms.AddInstalled("tms.biz.aurelius", TJson::Object({{"version", "5.1"}, {"name", "TMS Aurelius"}}));
    }

    // Returns null while no such form exists, so that callers can ask again until it appears.
    static TForm* FindForm(std::string_view AClassName)
    {
        for (auto* form : Screen::Forms())
            if (form->ClassName() == AClassName)
                return form;
        return nullptr;
    }

    /// The products window shows the catalog.
    static TListView& ShownProducts(TForm& AWindow, int ARows)
    {
        // The list is returned even when the expected number of rows never comes; the failure is
        // noted, and the test goes on.
        auto& list = Named<TListView>(AWindow, "lvProducts");
        EXPECT_TRUE(PumpUntil([&] { return list.Count() == ARows; })) << list.Count();
        return list;
    }

    // The caption is the last part of the id, as in "aurelius" for tms.biz.aurelius. A missing row
    // throws, since a reference cannot be empty.
    static TListItem& Row(TListView& AList, std::string_view ACaption)
    {
        for (int i = 0; i < AList.Count(); ++i)
            if (AList.Item(i).Caption() == ACaption)
                return AList.Item(i);
        throw Exception("No row " + std::string(ACaption));
    }

    /// Clicks the button and confirms the question that follows; returns what it said.
    static std::string Confirm(TControl& AButton)
    {
        // Must exist before the click, because the click brings up the question that it answers
        // with Yes.
        TModalAnswer answer(mrYes);
        ClickOn(AButton);
        EXPECT_TRUE(PumpUntil([&] { return !answer.Texts.empty(); }));
        // If no question came, the failure is already noted, and calling front on the empty list
        // would be undefined.
        return answer.Texts.empty() ? "" : answer.Texts.front();
    }

    /// Whether the Kelm tab gets a line of that level and text.
    bool Logs(std::string_view ALevel, const std::string& AText) const
    {
        // Puts the level in front as the tab shows it, then searches with the overload below.
        return Logs(ShownLevel(ALevel) + " " + AText);
    }

    // Keeps pumping messages until the line turns up, because a run logs while the test goes on.
    // It gives false only after the wait has run out, so it suits lines that are expected, not
    // lines that must be absent.
    bool Logs(const std::string& AText) const
    {
        return PumpUntil([&] {
            const auto lines = Ide.MessageLines("Kelm");
            // Qualified with Kelm because the plain name Contains is the gmock matcher in this
            // namespace.
            return std::any_of(lines.begin(), lines.end(),
                               [&](const auto& line) { return Kelm::Contains(line, AText); });
        });
    }

    // The order of these members matters: the workbench is built from the package of Host, and
    // destruction in reverse order ends the workbench before the folders it works with are
    // removed.
    TScratchFolder Home;
    TTmsStandInFolder Tms;
    const THostInstallation Host{{"Kelm_SmartSetupPlugin"}};
    TTestWorkbench Ide{{.Package = Host.Package()}};
};

TEST_F(SmartSetupPlugin, GroupsTheProductsAndInstallsWithTheCommandLinesItShowed)
{
    // The handler runs inside the click on the menu item further down. An ASSERT that fails in it
    // leaves the handler only, not the test.
    const TModalAnswer window([&](TForm& AWindow) {
        auto& list = ShownProducts(AWindow, 3);
        // "solo" makes up the group without a prefix, and the two tms.biz products share the
        // other.
        ASSERT_EQ(list.Groups().Count(), 2);
        EXPECT_EQ(list.Groups()[0].Header(), ShownText("Group.Ungrouped", "(no prefix)"));
        EXPECT_EQ(list.Groups()[1].Header(), "tms.biz");
        // Installed 5.1 against 5.2 on the server.
        EXPECT_EQ(Row(list, "aurelius").Cell(5), ShownText("Status.Update", "update available"));
        EXPECT_THAT(Named<TLabel>(AWindow, "lblStatus").Caption(),
                    testing::StartsWith(ShownFormat("Status.Counts", "%d of %d products shown", 3, 3)));
        SaveScreenshot(AWindow, "smartsetup-products");

        // Ticked in the opposite order to the command line expected below, which lists the ids
        // sorted: solo comes before tms.biz.sparkle.
        Row(list, "sparkle").SetChecked(true);
        Row(list, "solo").SetChecked(true);
        EXPECT_EQ(Named<TLabel>(AWindow, "lblSelected").Caption(), ShownFormat("Selection.Count", "%d selected", 2));
        const auto question = Confirm(Named<TToolButton>(AWindow, "tbaInstall"));
        EXPECT_THAT(question, HasSubstr("\r\n\r\ntms install solo tms.biz.sparkle\r\n\r\n" +
                                        ShownFormat("Action.ConfirmFolder", "Folder: %s", Tms.Path())));

        // The progress window appears some time after the question is confirmed, so it is searched
        // for among the open forms until found.
        TForm* progress = nullptr;
        ASSERT_TRUE(PumpUntil([&] { return (progress = FindForm("TfrmSmartSetupProgress")) != nullptr; }));
        auto& step = Named<TLabel>(*progress, "lblStep");
        ASSERT_TRUE(PumpUntil([&] { return StartsWithText(step.Caption(), ShownText("Progress.Done", "Finished.")); }))
            << step.Caption();
        // Other lines may stand between or around these two.
        EXPECT_THAT(Named<TMemo>(*progress, "memOutput").Lines().ToVector(),
                    testing::IsSupersetOf({"> tms install solo tms.biz.sparkle", "Installed solo"}));
        SaveScreenshot(*progress, "smartsetup-progress");
        EXPECT_TRUE(PumpUntil([&] { return Row(list, "solo").Cell(3) == "1.0.0"; })) << "refreshed after the run";
        AWindow.Close();
    });
    ProductsItem().Click();
    EXPECT_THAT(Tms.RunLines(), Contains("install solo tms.biz.sparkle"));
    EXPECT_TRUE(Logs("Info", "> tms install solo tms.biz.sparkle"));
}

TEST_F(SmartSetupPlugin, CancelOfTheProgressWindowStopsAHangingStepWhileTheProductsWindowStaysOpen)
{
    // A program that ignores the polite request to end, so cancelling has to go as far as killing
    // it.
    Tms.AddFault(TJson::Object({{"command", "update"}, {"hang", true}, {"ignoreTerm", true}}));
    const TModalAnswer window([&](TForm& AWindow) {
        auto& list = ShownProducts(AWindow, 3);
        Row(list, "aurelius").SetChecked(true);
        Confirm(Named<TToolButton>(AWindow, "tbaUpdate"));
        TForm* progress = nullptr;
        ASSERT_TRUE(PumpUntil([&] { return (progress = FindForm("TfrmSmartSetupProgress")) != nullptr; }));
        // The fetch on opening makes two runs, list and list-remote; the third is the update,
        // which is then known to be hanging when Cancel is clicked.
        ASSERT_TRUE(PumpUntil([&] { return Tms.Runs().size() >= 3; }));
        EXPECT_TRUE(Named<TButton>(*progress, "btnCancel").Enabled());
        ClickOn(Named<TButton>(*progress, "btnCancel"));
        auto& step = Named<TLabel>(*progress, "lblStep");
        ASSERT_TRUE(PumpUntil([&] {
            return StartsWithText(step.Caption(), ShownText("Progress.Cancelled", "Cancelled."));
        })) << step.Caption();
        // Cancelling ends the step only; the window that started it must remain.
        EXPECT_TRUE(AWindow.Showing());
        EXPECT_TRUE(PumpUntil([&] { return Tms.RunningCopies() == 0; })) << "the follow-up refresh ends";
        AWindow.Close();
    });
    ProductsItem().Click();
    EXPECT_TRUE(Logs("Warning", ShownText("Action.CancelRequested", "Cancelling the run at the user request.")));
    EXPECT_TRUE(
        Logs("Warning", ShownFormat("Action.StepCancelled", "%s was cancelled.", "tms update tms.biz.aurelius")));
}

TEST_F(SmartSetupPlugin, AFloodOfOutputLeavesTheRunsOwnLinesInTheKelmTabWhoseNotesNameEveryLineItLacks)
{
    // Large enough that the tab is expected to leave lines out and say so in notes; the count is
    // handed to the check at the end, so both must stay the same number.
    constexpr std::size_t printed = 12'000;
    Tms.AddFault(TJson::Object({{"command", "update"}, {"print", "numbered"}, {"lines", printed}, {"times", 1}}));
    const TModalAnswer window([&](TForm& AWindow) {
        Row(ShownProducts(AWindow, 3), "aurelius").SetChecked(true);
        Confirm(Named<TToolButton>(AWindow, "tbaUpdate"));
        TForm* progress = nullptr;
        ASSERT_TRUE(PumpUntil([&] { return (progress = FindForm("TfrmSmartSetupProgress")) != nullptr; }));
        auto& step = Named<TLabel>(*progress, "lblStep");
        ASSERT_TRUE(PumpUntil([&] { return StartsWithText(step.Caption(), ShownText("Progress.Done", "Finished.")); }))
            << step.Caption();
        AWindow.Close();
    });
    ProductsItem().Click();
    const std::string output = "tms update tms.biz.aurelius";
    // Makes sure the run is over before the lines are read; otherwise the accounting below would
    // look at an unfinished log.
    ASSERT_TRUE(Logs("Info", ShownText("Action.RunFinished", "The run finished.")));
    const auto lines = Ide.MessageLines("Kelm");
    EXPECT_THAT(lines, Contains(HasSubstr(ShownLevel("Info") + " > " + output)));
    EXPECT_THAT(lines, Contains(HasSubstr(ShownFormat("Action.StepFinished", "%s finished.", output))));
    // Every line of the output is in the tab or named by one note, and none twice.
    EXPECT_EQ(MisaccountedOutput(lines, output, printed), "");
}

TEST_F(SmartSetupPlugin, CancelOfAHangingFetchEndsTmsAndKeepsTheListThatWasShown)
{
    const auto cancelled = ShownText("Refresh.Cancelled", "The refresh was cancelled.");
    const TModalAnswer window([&](TForm& AWindow) {
        auto& list = ShownProducts(AWindow, 3);
        Row(list, "sparkle").SetChecked(true);
        auto& cancel = Named<TToolButton>(AWindow, "tbCancelRefresh");
        // The button is there only while a fetch runs, which is why its visibility also serves as
        // the sign of a running fetch below.
        EXPECT_FALSE(cancel.Visible());
        // A tms that ignores SIGTERM and leaves a child of its own behind.
        Tms.AddFault(
            TJson::Object({{"command", "list-remote"}, {"hang", true}, {"ignoreTerm", true}, {"grandchild", true}}));
        // The fault was added after the first list was shown, so this second fetch hangs, and does
        // so at list-remote, when the list command has already answered.
        ClickOn(Named<TToolButton>(AWindow, "tbRefresh"));
        // Two copies are tms and its child. Waiting for both proves that the cancel has a child to
        // end as well.
        ASSERT_TRUE(PumpUntil([&] { return Tms.RunningCopies() == 2 && cancel.Visible(); }));
        SaveScreenshot(AWindow, "smartsetup-products-fetching");
        ClickOn(cancel);
        EXPECT_TRUE(PumpUntil([&] { return Tms.RunningCopies() == 0; })) << "tms and its child are gone";
        auto& status = Named<TLabel>(AWindow, "lblStatus");
        EXPECT_TRUE(PumpUntil([&] { return status.Caption() == cancelled && !cancel.Visible(); })) << status.Caption();
        // The cancelled fetch had half of its answers, and none of them may reach the window:
        // rows, ticks and status are those from before.
        EXPECT_EQ(list.Count(), 3);
        EXPECT_TRUE(Row(list, "sparkle").Checked()) << "the selection stays";
        EXPECT_EQ(Row(list, "aurelius").Cell(5), ShownText("Status.Update", "update available"));
        SaveScreenshot(AWindow, "smartsetup-products-fetch-cancelled");
        AWindow.Close();
    });
    ProductsItem().Click();
    EXPECT_TRUE(Logs("Warning", cancelled));
    // Searches for the fixed beginning of the failure message, so a failure with any reason would
    // be found.
    for (const auto& line : Ide.MessageLines("Kelm"))
        EXPECT_THAT(line, Not(HasSubstr(FetchFailed("")))) << "a cancel is no failure";
}

TEST_F(SmartSetupPlugin, CancelOfTheFirstFetchSaysSoInAnEmptyWindow)
{
    // The fault has to be in place before the window opens, because opening it starts the fetch.
    Tms.AddFault(TJson::Object({{"command", "list"}, {"hang", true}, {"ignoreTerm", true}}));
    const TModalAnswer window([&](TForm& AWindow) {
        auto& cancel = Named<TToolButton>(AWindow, "tbCancelRefresh");
        ASSERT_TRUE(PumpUntil([&] { return Tms.RunningCopies() == 1 && cancel.Visible(); }));
        ClickOn(cancel);
        EXPECT_TRUE(PumpUntil([&] { return Tms.RunningCopies() == 0; }));
        auto& status = Named<TLabel>(AWindow, "lblStatus");
        const auto cancelled = ShownText("Refresh.Cancelled", "The refresh was cancelled.");
        EXPECT_TRUE(PumpUntil([&] { return status.Caption() == cancelled; })) << status.Caption();
        // The panel shown while waiting must go although no list ever came.
        EXPECT_FALSE(Named<TPanel>(AWindow, "pnlWait").Visible());
        EXPECT_EQ(Named<TListView>(AWindow, "lvProducts").Count(), 0);
        AWindow.Close();
    });
    ProductsItem().Click();
    // Exactly one run: after the cancel, the list-remote command that would follow is not started.
    EXPECT_EQ(Tms.RunLines(), (std::vector<std::string>{"list -json -detailed"}));
}

TEST_F(SmartSetupPlugin, AsksNothingWhenNothingWillRun)
{
    // No id that starts with "-" reaches tms, where it would be an option.
    Tms.AddRemote("-full", TJson::Object({{"name", "Odd"}}));
    const TModalAnswer window([&](TForm& AWindow) {
        // Four rows: the odd id is shown like any other product and is held back only when a
        // command is built from it.
        auto& list = ShownProducts(AWindow, 4);
        Row(list, "-full").SetChecked(true);
        {
            // Records message boxes while it lives. The log line is awaited first, so that the
            // action has been dealt with by the time the record is checked for being empty.
            const TMessageBoxes boxes;
            ClickOn(Named<TToolButton>(AWindow, "tbaInstall"));
            EXPECT_TRUE(Logs("Warning", ShownText("Action.NothingToRun", "Nothing to run for this action.")));
            EXPECT_TRUE(boxes.Shown.empty()) << boxes.Shown.front().front();
        }
        AWindow.Close();
    });
    ProductsItem().Click();
    // Covers the whole record of runs, so neither "install -full" nor an install without any id
    // was started.
    EXPECT_THAT(Tms.RunLines(), Not(Contains(HasSubstr("install"))));
}

TEST_F(SmartSetupPlugin, ARunThatStopsBeforeItsSbomStepReportsNoSboms)
{
    NewSmartSetupSettings()->SetSbomAfterBuild(true);
    // Makes the first step of the run fail, so the steps after it, the SBOM step among them, must
    // not start.
    Tms.AddFault(TJson::Object({{"command", "self-update"}, {"exit", 7}}));
    const TModalAnswer window([&](TForm& AWindow) {
        ShownProducts(AWindow, 3);
        // The question lists the SBOM step although the run will never reach it, which proves that
        // the step was planned.
        EXPECT_THAT(Confirm(Named<TToolButton>(AWindow, "tbUpdateAll")), HasSubstr("tms sbom-generate * -force"));
        EXPECT_TRUE(Logs("Error", ShownFormat("Action.StepFailed", "%s failed (exit code %d).", "tms self-update", 7)));
        EXPECT_TRUE(Logs("Warning", ShownText("Action.RunIncomplete",
                                              "The run did not finish completely - see the messages above.")));
        // The end of the run is taken where the follow-up refresh starts.
        EXPECT_TRUE(PumpUntil([&] { return std::ranges::count(Tms.RunLines(), "list -json -detailed") == 2; }));
        AWindow.Close();
    });
    ProductsItem().Click();
    for (const auto& line : Ide.MessageLines("Kelm"))
        EXPECT_THAT(line, Not(HasSubstr("SBOM file(s) written"))) << "the SBOM step never ran";
}

TEST_F(SmartSetupPlugin, LogsAFailedFetchOnceWithTheExitCodeOfTms)
{
    const TModalAnswer first([&](TForm& AWindow) {
        ShownProducts(AWindow, 3);
        // Added once the first list is shown, so that only the refresh by the button fails and the
        // window keeps a list.
        Tms.AddFault(TJson::Object({{"command", "list"}, {"exit", 7}}));
        ClickOn(Named<TToolButton>(AWindow, "tbRefresh"));
        // The reason is itself a formatted message, set into the text for failed fetches: first
        // the command with its exit code, then the sentence around it.
        EXPECT_TRUE(Logs("Error", FetchFailed(ShownFormat("Action.StepFailed", "%s failed (exit code %d).",
                                                          "tms list -json -detailed", 7))));
        AWindow.Close();
    });
    ProductsItem().Click();
    // Taken before the window opens again, to be compared with the number after it closes.
    const auto runs = Tms.Runs().size();
    const TModalAnswer second([&](TForm& AWindow) {
        ShownProducts(AWindow, 3);
        AWindow.Close();
    });
    ProductsItem().Click();
    // The list outlives the window. A new fetch would also meet the fault that is still set.
    EXPECT_EQ(Tms.Runs().size(), runs) << "the window shows the list it has";
    const auto lines = Ide.MessageLines("Kelm");
    const auto failed = FetchFailed("");
    // Exactly one line over both windows: showing the kept list must not repeat the old failure.
    EXPECT_EQ(std::ranges::count_if(lines, [&](const std::string& ALine) { return Kelm::Contains(ALine, failed); }), 1);
}

TEST_F(SmartSetupPlugin, RunsNoTmsBeforeTheWindowOpensAndOneRefreshWhenItDoes)
{
    // Lets pending work of the message loop happen, so that a refresh started on loading would
    // have a chance to show.
    Pump();
    EXPECT_TRUE(Tms.Runs().empty()) << "the refresh at start is off";
    const TModalAnswer window([&](TForm& AWindow) {
        ShownProducts(AWindow, 3);
        AWindow.Close();
    });
    ProductsItem().Click();
    // Compares the whole record, which fixes both the order of the two commands and that neither
    // runs twice.
    EXPECT_EQ(Tms.RunLines(), (std::vector<std::string>{"list -json -detailed", "list-remote -json"}));
}

TEST_F(SmartSetupPlugin, TheCheckOfTheInstallationStartsWithoutAQuestion)
{
    const TModalAnswer window([&](TForm& AWindow) {
        ShownProducts(AWindow, 3);
        // No answer is prepared for a question here, unlike in the tests that go through Confirm.
        Named<TMenuItem>(AWindow, "miMngDoctor").Click();
        EXPECT_TRUE(Logs("Info", ShownFormat("Doctor.FixHint",
                                             "Checking only - nothing is changed. To apply the fixes, run \"tms "
                                             "doctor -fix\" in a console in %s: it asks before every change, and "
                                             "those questions cannot be answered from within the IDE.",
                                             Tms.Path())));
        // Searches all runs joined into one text, so the options passed along with the command do
        // not matter.
        EXPECT_TRUE(PumpUntil([&] { return Kelm::Contains(Join(Tms.RunLines(), ","), "doctor"); }));
        AWindow.Close();
    });
    ProductsItem().Click();
}

TEST_F(SmartSetupPlugin, AWindowWithoutAnEarlierListSaysWhyTheFetchFailed)
{
    const auto missing = Home.Path("gone");
    // Replaces the folder set by the fixture. Nothing has been fetched yet, so there is no earlier
    // list to fall back on.
    NewSmartSetupSettings()->SetFolder(missing);
    const TModalAnswer window([&](TForm& AWindow) {
        auto& status = Named<TLabel>(AWindow, "lblStatus");
        // Built from two messages, the outer one for the fetch and the inner one with the full
        // path of the program that was looked for.
        const auto failed =
            FetchFailed(ShownFormat("Cli.ProgramMissing", "tms.exe not found: %s", missing + "/tms.exe"));
        EXPECT_TRUE(PumpUntil([&] { return status.Caption() == failed; })) << status.Caption();
        AWindow.Close();
    });
    ProductsItem().Click();
}

/// A home whose settings name no folder, and an IDE library path that leads to the stand-in.
class SmartSetupDetection : public TUiTest
{
protected:
    // Writes no folder to the settings, so the plug-in has to find it by itself from the registry
    // value below.
    SmartSetupDetection()
    {
        UsePrivateUserFolders(Home);
        Tms.AddRemote("solo");
        // The first entry consists of placeholders and leads nowhere useful. The second lies four
        // levels below the folder wanted: from Products/solo/Lib/Win32 the search must arrive at
        // the folder that holds tms.
        WriteRegistryString(TRegistryRoot::rrCurrentUser, "Software\\Embarcadero\\BDS\\37.0\\Library\\Win32",
                            "Search Path", "$(BDSLIB)\\$(Platform);" + Tms.Path("Products/solo/Lib/Win32"));
    }

    // There is no workbench among the members, so each test can prepare settings or faults before
    // it creates one.
    TScratchFolder Home;
    TTmsStandInFolder Tms;
    const THostInstallation Host{{"Kelm_SmartSetupPlugin"}};
};

TEST_F(SmartSetupDetection, TheFirstRefreshStoresTheFolderOfTheLibraryPath)
{
    TTestWorkbench ide{{.Package = Host.Package()}};
    // The second round finds the folder already stored and must not report a detection again,
    // which the count of 1 at the end checks.
    for (int i = 0; i < 2; ++i) {
        const TModalAnswer window([&](TForm& AWindow) {
            Named<TToolButton>(AWindow, "tbRefresh").Click();
            EXPECT_TRUE(PumpUntil([&] { return Named<TListView>(AWindow, "lvProducts").Count() == 1; }));
            AWindow.Close();
        });
        ProductsItem().Click();
    }
    // Read through a new settings object, so the folder was really stored and not just kept by the
    // plug-in.
    EXPECT_EQ(NewSmartSetupSettings()->Folder(), Tms.Path());
    const auto lines = ide.MessageLines("Kelm");
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [&](const std::string& ALine) {
                                return Kelm::Contains(
                                    ALine, ShownFormat("Refresh.FolderDetected",
                                                       "TMS SmartSetup folder taken from the IDE library path: "
                                                       "%s",
                                                       Tms.Path()));
                            }),
              1);
}

TEST_F(SmartSetupDetection, LeavesASettingsFileItCannotReadAsItIs)
{
    // Cut off in the middle of "true", so it is not valid JSON, though a folder can still be made
    // out in it.
    const std::string broken = "{\"folder\": \"mine\", \"sbomAfterBuild\": tru";
    // Written before the workbench starts, so the plug-in never sees a readable file.
    WriteBytes(SmartSetupSettingsPath(), broken);
    TTestWorkbench ide{{.Package = Host.Package()}};
    const TModalAnswer window([&](TForm& AWindow) {
        EXPECT_TRUE(PumpUntil([&] { return Named<TListView>(AWindow, "lvProducts").Count() == 1; }))
            << "the detected folder serves";
        AWindow.Close();
    });
    ProductsItem().Click();
    // Compared byte by byte: the detected folder is used but not stored, as storing it would
    // overwrite what the user had written.
    EXPECT_EQ(ReadBytes(SmartSetupSettingsPath()), broken);
}

TEST_F(SmartSetupDetection, ClosingTheWorkbenchDuringARunEndsTms)
{
    // Names the folder outright, so this test does not depend on detection.
    NewSmartSetupSettings()->SetFolder(Tms.Path());
    Tms.AddFault(TJson::Object({{"command", "doctor"}, {"hang", true}, {"ignoreTerm", true}, {"grandchild", true}}));
    {
        // The workbench lives in a block of its own, because its destruction at the closing brace
        // is the event under test.
        TTestWorkbench ide{{.Package = Host.Package()}};
        const TModalAnswer window([&](TForm& AWindow) {
            ASSERT_TRUE(PumpUntil([&] { return Named<TListView>(AWindow, "lvProducts").Count() == 1; }));
            Named<TMenuItem>(AWindow, "miMngDoctor").Click();
            ASSERT_TRUE(PumpUntil([&] { return Tms.RunningCopies() >= 1; }));
            AWindow.Close();
        });
        ProductsItem().Click();
        EXPECT_GE(Tms.RunningCopies(), 1) << "the run outlives the window";
    }
    // The workbench is gone by now, so this wait sleeps where the others pump messages. Both the
    // program that ignores the request to end and its child must disappear within 10 seconds.
    EXPECT_TRUE(SleepUntil([&] { return Tms.RunningCopies() == 0; }, 10s));
}

} // namespace
} // namespace Kelm::SmartSetup
