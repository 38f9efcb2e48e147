// The windows of the plug-in, linked into the test, with the host's log and the stand-in for tms.
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/plugin/Kelm.Plugin.Services.h"
#include "host/tests/support/TestHost.h"
#include "platform/os/Environment.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Files.h"
#include "platform/ui/Application.h"
#include "platform/ui/Bars.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Colors.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Containers.h"
#include "platform/ui/CustomControl.h"
#include "platform/ui/Dialogs.h"

#include "platform/runtime/Unicode.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Form.h"
#include "platform/ui/Images.h"
#include "platform/ui/Labels.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ListView.h"
#include "platform/ui/testing/UiTest.h"
#include "smartsetup/engine/Kelm.SmartSetup.Cli.h"
#include "smartsetup/engine/Kelm.SmartSetup.Settings.h"
#include "smartsetup/plugin/Kelm.SmartSetup.Options.Frame.h"
#include "smartsetup/plugin/Kelm.SmartSetup.Requests.h"
#include "smartsetup/plugin/Kelm.SmartSetupPlugin.h"
#include "smartsetup/plugin/frame.SmartSetupWelcome.h"
#include "smartsetup/tests/support/TmsStandInFolder.h"
#include "smartsetup/window/Kelm.SmartSetup.Colors.h"
#include "smartsetup/window/Kelm.SmartSetup.Symbols.h"
#include "smartsetup/window/Kelm.SmartSetup.UIHost.h"
#include "smartsetup/window/Kelm.SmartSetup.UIRequest.h"
#include "smartsetup/window/form.SmartSetupCredentials.h"
#include "smartsetup/window/form.SmartSetupProducts.h"
#include "smartsetup/window/form.SmartSetupProgress.h"
#include "smartsetup/window/form.SmartSetupRestore.h"
#include "smartsetup/window/form.SmartSetupServers.h"
#include <set>

#include <gmock/gmock.h>

namespace Kelm::SmartSetup {
namespace {

using namespace std::chrono_literals;
using namespace Kelm::Testing;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Testing::TTmsStandInFolder;

// Together the two lists give the numbers the tests expect: three products, two of them installed,
// and one update, since a.b.x is at 1.0 here and at 1.1 on the server. The product a.b.y names no
// server, and the other two spell theirs differently.
constexpr char Installed[] = R"({"a.b.x": {"version": "1.0"}, "solo": {"version": "2.0"}})";
constexpr char Remote[] = R"({"a.b.x": {"version": "1.1", "server": "tms"}, "a.b.y": {"version": "1.0"},
                              "solo": {"version": "2.0", "server": "TMS"}})";

// Base for the window tests. It owns a test host, whose log the tests read, and the loader through
// which they open and feed the product window.
class SmartSetupWindows : public TUiTest
{
protected:
    // Log lines expected below carry this name as their first bracket.
    SmartSetupWindows() { SetLogSource("SmartSetup"); }
    // Runs even when an ASSERT leaves a test early, so neither an open window nor the German
    // wording reaches the next test. The loader is still alive here, because members are destroyed
    // after this body.
    ~SmartSetupWindows() override
    {
        CloseSmartSetupProgress();
        Loader->CloseWindow();
        Loc::SetGerman(false);
    }

    /// The window in English, which the tests of its wording check, or in the language of ALanguageTag.
    TForm& OpenWindow(const std::string& ALanguageTag = "en")
    {
        // The ASSERT macros need a function that returns void, and this one returns a reference.
        EXPECT_TRUE(Loader->Open(ALanguageTag));
        Loader->ShowCatalog(Installed, Remote, "today");
        return *ProductsWindow();
    }

    // Declared before the loader and so destroyed after it, which keeps the host there for as long
    // as the loader lives.
    TTestHost Host;
    const TRef<ISmartSetupUILoader> Loader = NewSmartSetupUILoader();
};

TEST_F(SmartSetupWindows, GroupTheRowsByThePrefixOfTheirIds)
{
    auto& window = OpenWindow();
    EXPECT_TRUE(Loader->Open("en")) << "a second Open keeps the one window";
    auto& list = Named<TListView>(window, "lvProducts");
    // The counts are asserted because the lines below index into the rows and groups.
    ASSERT_EQ(list.Count(), 3);
    ASSERT_EQ(list.Groups().Count(), 2);
    // The prefix is what stands before the last dot: "a.b.x" goes into the group "a.b" and is
    // shown as "x". An id without a dot goes into the group for no prefix.
    EXPECT_EQ(list.Groups()[0].Header(), "a.b");
    EXPECT_EQ(list.Groups()[1].Header(), "(no prefix)");
    EXPECT_EQ(list.Item(0).Caption(), "x");
    auto& nav = Named<TListView>(window, "lvNav");
    std::vector<std::string> rows;
    for (int i = 0; i < nav.Count(); ++i)
        rows.push_back(nav.Item(i).Caption() + "|" + nav.Item(i).Cell(1));
    // Each entry is the caption, a bar and the count. The heading "Servers" has no count, and the
    // servers below it are indented by four blanks. The two spellings stay separate rows, yet both
    // count a.b.x and solo, so the count ignores case.
    EXPECT_THAT(rows, ElementsAre("All|3", "Installed|2", "Updates|1", "Servers|", "    tms|2", "    TMS|2"));
    // The widths are compared after the window has been shown, when the layout has given the list
    // its real size.
    ShowAndWait(window);
    EXPECT_GE(list.Width(), list.WidthForColumns()) << "no sideways scroll bar";
    window.Hide();
}

TEST_F(SmartSetupWindows, CountSelectedProductsThatTheFilterHides)
{
    auto& window = OpenWindow();
    auto& list = Named<TListView>(window, "lvProducts");
    // Ticks all three rows while no filter is set, so that the filter chosen next has ticked rows
    // to hide.
    for (int i = 0; i < list.Count(); ++i)
        list.Item(i).SetChecked(true);
    auto& nav = Named<TListView>(window, "lvNav");
    // Row 2 is "Updates", which leaves a.b.x as the one visible row. The ticks of the other two
    // must survive although their rows are gone from the list.
    nav.SetSelected(&nav.Item(2));
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(Named<TLabel>(window, "lblStatus").Caption(),
              "1 of 3 products shown - 3 selected (2 of them hidden by the filter) - data as of today");
    // The new catalog lacks a.b.y and solo, so two of the three ticked products have disappeared.
    Loader->ShowCatalog("{}", R"({"a.b.x": {}})", "later");
    EXPECT_THAT(Named<TLabel>(window, "lblStatus").Caption(),
                HasSubstr("  (2 selected products are no longer in the catalog)"));
}

// Pins each language, since it checks both wordings of a count of one.
TEST_F(SmartSetupWindows, SpeakOfOneProductInTheSingular)
{
    // Shown is the start of the status text, and Lost is the remark on products that vanished,
    // which comes later in the same text.
    struct TCase
    {
        std::string Language, Shown, Lost;
    };
    for (const auto& [language, shown, lost] :
         {TCase{"en", "1 of 1 product shown - 1 selected", "(1 selected product is no longer in the catalog)"},
          TCase{"de", "1 von 1 Produkt angezeigt - 1 ausgewählt",
                "(1 ausgewähltes Produkt ist nicht mehr im Katalog)"}}) {
        // The language is given when the window opens, and a second Open keeps the window there
        // is. So every round needs a window of its own, which the CloseWindow at its end makes
        // possible.
        auto& window = OpenWindow(language);
        auto& list = Named<TListView>(window, "lvProducts");
        // Ticks x and y but not solo. The catalog that follows holds x alone, which leaves one
        // product selected and one lost, the two singular forms wanted here.
        for (int i = 0; i < list.Count(); ++i)
            list.Item(i).SetChecked(list.Item(i).Caption() != "solo");
        Loader->ShowCatalog("{}", R"({"a.b.x": {"version": "1.1"}})", "later");
        const auto status = Named<TLabel>(window, "lblStatus").Caption();
        EXPECT_THAT(status, ::testing::StartsWith(shown)) << language;
        EXPECT_THAT(status, HasSubstr(lost)) << language;
        Loader->CloseWindow();
    }
}

TEST_F(SmartSetupWindows, TakeOnlyTheLastActionOfAnInterval)
{
    std::vector<std::string> actions;
    // The handler gets the number of the action and its text, here the id of a ticked product.
    // Joining both makes the order and the content of the calls comparable in one go.
    Loader->SetOnActionRequested(
        [&](int ACode, const std::string& AText) { actions.push_back(std::to_string(ACode) + ":" + AText); });
    auto& window = OpenWindow();
    auto& list = Named<TListView>(window, "lvProducts");
    // Row 1 is a.b.y, the id expected with the install action.
    list.Item(1).SetChecked(true);
    Pump();
    // Both clicks fall into one interval, so the second request replaces the first and the update
    // never reaches the handler.
    ClickOn(Named<TToolButton>(window, "tbUpdateAll"));
    ClickOn(Named<TToolButton>(window, "tbaInstall"));
    EXPECT_TRUE(PumpUntil([&] { return !actions.empty(); }));
    // Gives a second, unwanted call the chance to arrive before the exact comparison.
    Pump();
    EXPECT_THAT(actions, ElementsAre("2:a.b.y"));
}

TEST_F(SmartSetupWindows, HoldBackRequestsWhileABoxAboveTheWindowIsOpen)
{
    std::vector<int> codes;
    Loader->SetOnActionRequested([&](int ACode, const std::string&) { codes.push_back(ACode); });
    auto& window = OpenWindow(RunInGerman() ? "de" : "en");
    // Set up before the box is opened, because MessageDlg returns only once the box is closed. The
    // callback runs while the box is up, which is the moment the test is about.
    const TModalAnswer box([&](TForm&) {
        Named<TToolButton>(window, "tbUpdateAll").Click();
        // This wait is meant to run out: a full second without a request shows that it is being
        // held back.
        EXPECT_FALSE(PumpUntil([&] { return !codes.empty(); }, 1s)) << "no tick runs inside the box's loop";
    });
    MessageDlg(Loc::Text("Action.Confirm", "The following will be run against your TMS SmartSetup installation:"),
               mtConfirmation, {mbYes, mbNo});
    // With the box gone, the request made during it must still arrive, and just once. Held back
    // does not mean dropped.
    EXPECT_TRUE(PumpUntil([&] { return !codes.empty(); }));
    EXPECT_THAT(codes, ElementsAre(1));
}

TEST_F(SmartSetupWindows, WaitForTheFirstListAndPulseForARestart)
{
    ASSERT_TRUE(Loader->Open("en"));
    auto& window = *ProductsWindow();
    auto& wait = Named<TLabel>(window, "lblWait");
    // No catalog has been shown yet, so fetching has to cover the empty list with the waiting
    // panel.
    Loader->SetFetching(true);
    ShowAndWait(window);
    EXPECT_TRUE(Named<TPanel>(window, "pnlWait").Visible());
    // A set, so it does not matter how often a caption is seen or with which one the test begins.
    // Its sorted order puts the shorter text first, which gives the order from no dots to three in
    // the comparison below.
    std::set<std::string> captions;
    EXPECT_TRUE(PumpUntil([&] {
        captions.insert(wait.Caption());
        return captions.size() == 4;
    }));
    EXPECT_THAT(captions, ElementsAre("Fetching the product list", "Fetching the product list.",
                                      "Fetching the product list..", "Fetching the product list..."));
    Loader->ShowCatalog(Installed, Remote, "now");
    EXPECT_FALSE(Named<TPanel>(window, "pnlWait").Visible());
    // A later fetch must not hide rows the user may be working with.
    Loader->SetFetching(true);
    EXPECT_FALSE(Named<TPanel>(window, "pnlWait").Visible()) << "a list is there already";

    // The colour is read below before any messages are pumped, so the pulse has not yet taken its
    // first step.
    Loader->SetRestartPending(true);
    auto& banner = Named<TPanel>(window, "pnlRestart");
    EXPECT_TRUE(banner.Visible());
    EXPECT_EQ(ColorToRGB(banner.Color()), FallbackAccent) << "the banner starts at the full accent";
    // On the accent itself, not on the banner as it happens to be drawn: the pulse has moved on by then.
    EXPECT_GT(PixelsStandingOut(Named<TImage>(window, "imgRestart").Picture(), FallbackAccent), 40)
        << "the symbol shows on the banner at its reddest";
    // Eight different colours show that the pulse is moving. Which ones are seen depends on
    // timing, so their values are not checked.
    std::set<TColor> colours;
    EXPECT_TRUE(PumpUntil([&] {
        colours.insert(ColorToRGB(banner.Color()));
        return colours.size() >= 8;
    }));
    window.Hide();
}

TEST_F(SmartSetupWindows, ReportAFailingControlWithTheStepTheWindowWasIn)
{
    auto& window = OpenWindow();
    // Replaces the real handler with one that throws, to show what the window does with an
    // exception from any of its controls.
    Named<TToolButton>(window, "tbSelectNone").OnClick = [] { throw EConvertError("no number"); };
    ClickOn(Named<TToolButton>(window, "tbSelectNone"));
    EXPECT_THAT(Named<TLabel>(window, "lblStatus").Caption(),
                ::testing::StartsWith("EConvertError: no number  [last: "));
    // The report reaches the log later than the status line, so the messages are pumped until it
    // is there.
    EXPECT_TRUE(PumpUntil([&] {
        const auto& log = Host.Log();
        // Compares the beginning alone, since the name of the last step follows the bracket.
        return std::any_of(log.begin(), log.end(), [](const std::string& ALine) {
            return ALine.starts_with("[SmartSetup] [Error] The product window reported a problem: EConvertError: no "
                                     "number  [last: ");
        });
    }));
}

TEST_F(SmartSetupWindows, ShowTheBusyCursorWhileARequestWaitsForTms)
{
    bool busyDuringRequest = false;
    // The cursor is looked at inside the handler, because the request is synchronous and the wait
    // cursor is gone again when it returns.
    Loader->SetRequestHandler([&](const std::string&) {
        busyDuringRequest = Screen::ShowsWaitCursor();
        return std::string(R"({"ok": true})");
    });
    std::string message;
    EXPECT_TRUE(RequestServerRemove("x", message));
    EXPECT_TRUE(busyDuringRequest);
    EXPECT_FALSE(Screen::ShowsWaitCursor());
    // The handler holds a reference to a local variable of this test, so it is taken away before
    // that variable ends.
    Loader->SetRequestHandler(nullptr);
}

TEST_F(SmartSetupWindows, TurnAFailingRequestHandlerIntoAFailedAnswer)
{
    // The return type must be spelled out: a lambda that does nothing but throw would be deduced
    // to return void.
    Loader->SetRequestHandler([](const std::string&) -> std::string { throw EConvertError("bad"); });
    std::string message;
    EXPECT_FALSE(RequestServerRemove("x", message));
    // The caller learns the class of the exception, while its message "bad" goes to the log.
    EXPECT_EQ(message, "EConvertError");
    EXPECT_THAT(Host.EnglishLog(), Contains("[SmartSetup] [Error] A request from the product window failed: bad"));
    Loader->SetRequestHandler(nullptr);
    EXPECT_FALSE(HasUIRequestHandler());
}

// The progress window is reached through free functions, so the tests find the form by its class
// name among the open ones.
TForm& ProgressForm()
{
    for (auto* form : Screen::Forms())
        if (form->ClassName() == "TfrmSmartSetupProgress")
            return *form;
    // Throwing makes a missing window fail the test at once, and lets the function return a
    // reference instead of a pointer to check.
    throw Exception("no progress window");
}

// Feeds the progress window more output than it keeps. The run's own lines have to stay, the
// oldest output goes, and one note per step says which lines are gone. The second half covers
// cancelling, finishing and starting the next run in the same window.
TEST_F(SmartSetupWindows, ProgressKeepsTheRunsOwnLinesTheLatestOutputAndTheOutcome)
{
    ShowSmartSetupProgress("tms update", 0, true);
    auto& form = ProgressForm();
    auto& output = Named<TMemo>(form, "memOutput");
    // A line of tms output carries its step and its number in that step, which is how a note can
    // name the range removed. Lines passed without a place, such as "> tms update", are the run's
    // own.
    const auto outputLine = [](const std::string& AStep, std::size_t ANumber) {
        return TKeptLine{AStep + " line " + std::to_string(ANumber), TOutputLinePlace{AStep, ANumber}};
    };
    // Builds the expected note from the same text key as the window, so the test holds in either
    // language.
    const auto removed = [](std::size_t AFirst, std::size_t ALast, const std::string& AStep) {
        return Loc::Format("Progress.OutputRemoved",
                           "(Lines %d to %d of the output of %s were removed from this window.)", AFirst, ALast, AStep);
    };
    // What the output shows, each note joined into one line.
    const auto shown = [&] {
        // A row that opens a bracket without closing it is a note still being wrapped, so the next
        // row is added to it after a blank. Once a row ends in a closing bracket, the next one
        // starts a new entry.
        TStringArray lines;
        for (const auto& line : output.Lines().ToVector())
            if (!lines.empty() && lines.back().starts_with('(') && !lines.back().ends_with(')'))
                lines.back() += " " + line;
            else
                lines.push_back(line);
        return lines;
    };
    AppendSmartSetupProgressLine({"> tms update"});
    // A mark of the run's lines that came too fast for the window joins the note of the lines that go after it.
    AppendSmartSetupProgressLine({.Text = "(Lines 1 to 10 of the output of tms update left out here.)",
                                  .RemovedOutput = TRemovedOutput{"tms update", 1, 10}});
    for (std::size_t i = 11; i <= 1000; ++i)
        AppendSmartSetupProgressLine(outputLine("tms update", i));
    AppendSmartSetupProgressLine({"tms update finished."});
    AppendSmartSetupProgressLine({"> tms build"});
    for (std::size_t i = 1; i <= 1009; ++i)
        AppendSmartSetupProgressLine(outputLine("tms build", i));
    auto kept = shown();
    ASSERT_GE(kept.size(), 4u);
    EXPECT_EQ(kept[0], "> tms update");
    EXPECT_EQ(kept[1], removed(1, 510, "tms update"));
    EXPECT_EQ(kept[2], "tms update line 511");
    EXPECT_THAT(kept, testing::IsSupersetOf({"tms update finished.", "> tms build", "tms build line 1009"}));
    for (const auto& line : output.Lines().ToVector())
        EXPECT_LE(Utf16Length(line), 80u) << "a note needs no scrolling sideways: " << line;
    ShowAndWait(form);
    output.Select(0, 0);
    SaveScreenshot(form, "smartsetup-progress-trimmed");

    // More build output pushes out the rest of the update and then the first build lines. That
    // leaves 12 to 2000, or 1989 lines, more than the 1499 before, so lines are removed in blocks
    // and not one for one.
    for (std::size_t i = 1010; i <= 2000; ++i)
        AppendSmartSetupProgressLine(outputLine("tms build", i));
    kept = shown();
    ASSERT_GE(kept.size(), 6u);
    EXPECT_THAT(TStringArray(kept.begin(), kept.begin() + 6),
                testing::ElementsAre("> tms update", removed(1, 1000, "tms update"), "tms update finished.",
                                     "> tms build", removed(1, 11, "tms build"), "tms build line 12"))
        << "each step's lines go first, and its note takes those that follow it";

    ClickOn(Named<TButton>(form, "btnCancel"));
    // Asking also clears the request: the first call reports the click, the second no longer does.
    EXPECT_TRUE(SmartSetupProgressCancelRequested());
    EXPECT_FALSE(SmartSetupProgressCancelRequested());
    // A step that begins after the click must not replace the message that the run is being
    // cancelled.
    SetSmartSetupProgressStep("tms update next", true);
    EXPECT_EQ(Named<TLabel>(form, "lblStep").Caption(),
              Loc::Text("Progress.Cancelling", "Cancelling - waiting for the current step to stop..."));
    form.Close();
    EXPECT_TRUE(form.Visible()) << "no closing while the run goes on";
    FinishSmartSetupProgress(TSmartSetupRunOutcome::roSucceeded);
    const auto restart = Loc::Text("Common.RestartIde", "The IDE should be restarted so it picks up the changed "
                                                        "packages - until then it keeps working with the ones loaded "
                                                        "at startup.");
    EXPECT_EQ(Named<TLabel>(form, "lblStep").Caption(), Loc::Text("Progress.Done", "Finished.") + "   " + restart);
    const auto lines = output.Lines().ToVector();
    // The output wraps at 80 characters, so the whole sentence need not stand in one line. The
    // part before the dash is enough to find it.
    EXPECT_THAT(lines, testing::Contains(testing::StartsWith(restart.substr(0, restart.find(" - ")))));
    for (const auto& line : lines)
        EXPECT_LE(Utf16Length(line), 80u) << "no line needs scrolling sideways: " << line;

    // The same form serves the next run, so the references taken above stay usable, and the Cancel
    // button must work again after the cancelled run.
    ShowSmartSetupProgress("tms doctor", 0, false);
    EXPECT_EQ(output.Lines().Count(), 0) << "a new run starts with an empty output";
    EXPECT_TRUE(Named<TButton>(form, "btnCancel").Enabled());
}

TEST_F(SmartSetupWindows, EscapeNeitherStopsARunNorClosesTheProgressWindow)
{
    ShowSmartSetupProgress("tms install", 0, false);
    auto& form = ProgressForm();
    ShowAndWait(form);
    auto& output = Named<TMemo>(form, "memOutput");
    // The key goes to the output field, as it would for a user who has clicked into the text.
    SendKey(output, vkEscape);
    EXPECT_TRUE(form.Visible());
    EXPECT_FALSE(SmartSetupProgressCancelRequested()) << "a key that slips cancels no install";

    // The same key is tried again after the end of the run, when closing would be possible.
    FinishSmartSetupProgress(TSmartSetupRunOutcome::roFailed);
    SaveScreenshot(form, "smartsetup-progress-failed");
    SendKey(output, vkEscape);
    EXPECT_TRUE(form.Visible()) << "only its Close button closes it";
}

TEST_F(SmartSetupWindows, TheProgressWindowSpeaksGerman)
{
    // Set before the window is made, so that its captions are created in German. The fixture's
    // destructor switches back.
    Loc::SetGerman(true);
    ShowSmartSetupProgress("tms update", 0, false);
    auto& form = ProgressForm();
    EXPECT_EQ(form.Caption(), "TMS SmartSetup - Vorgang läuft");
    EXPECT_EQ(Named<TButton>(form, "btnCancel").Caption(), "Abbrechen");
    EXPECT_EQ(Named<TButton>(form, "btnClose").Caption(), "Schließen");
}

TEST_F(SmartSetupWindows, TheTileSaysWhatTheSummarySays)
{
    // The registered callback refers to this variable. Changing it changes nothing on the tile
    // until the tiles are refreshed and ask again.
    TSmartSetupSummary summary{.HasData = true, .Total = 76, .Installed = 48, .Updatable = 3, .FetchedAt = "12:00"};
    // No refresh callback is passed, which is why the refresh button is disabled further down
    // while the open button works.
    RegisterSmartSetupWelcome([&] { return summary; }, [](TComponent*) {}, nullptr);
    TfrmSmartSetupWelcome tile(nullptr);
    EXPECT_EQ(tile.lblHeadline.Caption(), Loc::Format("Tile.UpdatesAvailable", "%d updates available", 3));
    EXPECT_EQ(tile.lblCounts.Caption(), Loc::Format("Tile.Counts", "%d products known, %d installed", 76, 48));
    EXPECT_EQ(tile.lblAsOf.Caption(), Loc::Format("Tile.AsOf", "As of %s.", "12:00"));
    // The pulse draws attention to updates. It stops below when their number falls to 0.
    EXPECT_TRUE(tile.tmrPulse.Enabled());
    EXPECT_TRUE(tile.btnOpen.Enabled());
    EXPECT_FALSE(tile.btnRefresh.Enabled());

    summary.Updatable = 0;
    summary.Pinned = 2;
    // A failed fetch leaves the earlier figures in place. The tile goes on showing them and says
    // from when they are.
    summary.ErrorText = "offline";
    RefreshSmartSetupWelcomeTiles();
    EXPECT_EQ(tile.lblHeadline.Caption(), Loc::Text("Tile.UpToDate", "Everything is up to date"));
    EXPECT_EQ(tile.lblCounts.Caption(), Loc::Format("Tile.CountsPinned",
                                                    "%d products known, %d installed, %d with a "
                                                    "pinned version",
                                                    76, 48, 2));
    EXPECT_EQ(tile.lblAsOf.Caption(), Loc::Format("Tile.Stale", "Last fetch failed - figures are from %s.", "12:00"));
    EXPECT_FALSE(tile.tmrPulse.Enabled());

    // Assigning a whole new summary also clears the error and the figures, so fetching without
    // data is what remains.
    summary = {.Fetching = true};
    Loc::SetGerman(true);
    RefreshSmartSetupWelcomeTiles();
    EXPECT_EQ(tile.lblHeadline.Caption(), "Die Produktliste wird geholt...");

    summary = {};
    RefreshSmartSetupWelcomeTiles();
    TForm host;
    // Narrow enough that the German sentence does not fit into one line of the tile.
    host.SetClientSize(333, 180);
    host.SetLayout(Column({Grow(tile)}).Margin(0));
    ShowAndWait(host);
    auto& headline = tile.lblHeadline;
    EXPECT_EQ(headline.Caption(), "Es wurde noch keine Produktliste geholt.");
    TCanvas measure;
    measure.Font = headline.Font();
    // Checks the premise first: if the text fitted into one line, the height below would prove
    // nothing about wrapping.
    ASSERT_GT(measure.TextWidth(headline.Caption()), headline.Width()) << "the tile is narrower than the line";
    EXPECT_GE(headline.Height(), 2 * measure.TextHeight()) << "so the line wraps";
    SaveScreenshot(host, "smartsetup-tile-empty-de");
    host.Hide();
    // A tile may outlive its registration. It must then say so and offer nothing to open, instead
    // of calling the callback that was withdrawn.
    UnregisterSmartSetupWelcome();
    RefreshSmartSetupWelcomeTiles();
    EXPECT_EQ(tile.lblHeadline.Caption(), "Die Produktliste steht nicht zur Verfügung.");
    EXPECT_FALSE(tile.btnOpen.Enabled());
}

TEST_F(SmartSetupWindows, TheOptionsPageChecksTheFolderWithTms)
{
    TScratchFolder home;
    // Comes before the page loads or saves anything, so the settings go to the scratch folder.
    UsePrivateUserFolders(home);
    TTmsStandInFolder tms;
    TfrmSmartSetupOptions page(nullptr);
    page.LoadSettings();
    // The blanks around the path must do no harm: the check works with them, and the saved folder
    // below comes without them.
    page.edtFolder.SetText(" " + tms.Path() + " ");
    ClickOn(page.btnProbe);
    EXPECT_EQ(page.lblProbe.Caption(),
              Loc::Format("Options.CheckOk", "Usable. %s",
                          "tms stand-in 3.2.1 / Folder: " + tms.Path() + " / Products installed: 0"));
    std::string error;
    EXPECT_TRUE(page.ValidateContents(error));
    page.chkSbomAfterBuild.SetChecked(true);
    page.SaveSettings();
    EXPECT_EQ(NewSmartSetupSettings()->Folder(), tms.Path());
    EXPECT_TRUE(NewSmartSetupSettings()->SbomAfterBuild());

    // Typed like user input, to trigger the change that makes the earlier check result out of
    // date.
    SendText(page.edtFolder, "/none");
    EXPECT_EQ(page.lblProbe.Caption(), "") << "the check was of the folder before the edit";
    page.edtFolder.SetText(tms.Path("none"));
    EXPECT_FALSE(page.ValidateContents(error));
    EXPECT_EQ(error, Loc::Format("Options.NoSuchFolder", "This folder does not exist: %s", tms.Path("none")));
    ClickOn(page.btnProbe);
    EXPECT_EQ(page.lblProbe.Caption(),
              Loc::Format("Options.CheckFailed", "Not usable: %s",
                          Loc::Format("Cli.FolderMissing", "Folder does not exist: %s", tms.Path("none"))));
    // The search fails here, and the folder typed in before must stay as it was.
    ClickOn(page.btnDetect);
    EXPECT_EQ(page.lblProbe.Caption(),
              Loc::Text("Options.NotDetected", "No TMS SmartSetup folder found in the IDE library path."));
    EXPECT_EQ(page.edtFolder.Text(), tms.Path("none"));
}

class SmartSetupDialogs : public SmartSetupWindows
{
protected:
    SmartSetupDialogs()
    {
        UsePrivateUserFolders(Home);
        // Stored in the private settings, for code that reads the folder from there and not from
        // the callback given to Requests.
        NewSmartSetupSettings()->SetFolder(Tms.Path());
        // One server enabled and one disabled, so that both values of the last column appear and
        // there is something to switch on.
        Tms.AddServer("tms", "api", "https://api.example", true);
        Tms.AddServer("mirror", "zipfile", "file:///srv/mirror", false);
        Tms.SetCredentials("tms", "me@example.com", "secret");
        Loader->SetRequestHandler([this](const std::string& ARequest) { return Requests.HandleRequest(ARequest); });
    }

    TScratchFolder Home;
    TTmsStandInFolder Tms;
    // Declared after Tms because its callback reads the folder from there. It is also destroyed
    // first.
    TProductRequests Requests{NewSmartSetupRefresher(), NewSmartSetupActions(), [this] { return Tms.Path(); }};
};

TEST_F(SmartSetupDialogs, ServersAreListedAddedAndSwitched)
{
    TForm owner;
    // ShowServersDialog returns only when its dialog is closed, so everything done inside the
    // dialog stands in this callback, set up beforehand.
    const TModalAnswer answer([&](TForm& ADialog) {
        auto& list = Named<TListView>(ADialog, "lvServers");
        ASSERT_EQ(list.Count(), 2);
        EXPECT_GE(list.Width(), list.WidthForColumns()) << "no sideways scroll bar";
        EXPECT_EQ(list.Item(1).Cell(3), Loc::Text("Servers.No", "no"));
        EXPECT_THAT(Named<TComboBox>(ADialog, "cmbType").Items().ToVector(), ElementsAre("api", "zipfile"));
        // The name is still empty, so this click must end in a hint. The count of three after the
        // next click shows that it added nothing.
        ClickOn(Named<TButton>(ADialog, "btnAdd"));
        EXPECT_EQ(Named<TLabel>(ADialog, "lblInfo").Caption(), Loc::Text("Servers.NeedName", "Please enter a name."));
        Named<TEdit>(ADialog, "edtName").SetText("local");
        Named<TComboBox>(ADialog, "cmbType").SetText("zipfile");
        Named<TEdit>(ADialog, "edtUrl").SetText("file:///tmp/x");
        ClickOn(Named<TButton>(ADialog, "btnAdd"));
        EXPECT_EQ(Named<TLabel>(ADialog, "lblInfo").Caption(),
                  Loc::Format("Servers.Added", "Server %s was added.", "local"));
        EXPECT_EQ(list.Count(), 3);
        // No server is selected after adding, so there is nothing to switch until a row is chosen.
        EXPECT_FALSE(Named<TButton>(ADialog, "btnToggle").Enabled());
        list.SetSelected(&list.Item(1));
        ClickOn(Named<TButton>(ADialog, "btnToggle"));
        EXPECT_EQ(list.Item(1).Cell(3), Loc::Text("Servers.Yes", "yes"));
        SaveScreenshot(ADialog, "smartsetup-servers");

        // A size of 1 by 1 asks for less than the dialog allows, which brings it to its smallest
        // size.
        ADialog.SetBounds(ADialog.Left(), ADialog.Top(), 1, 1);
        Pump();
        EXPECT_LE(list.Item(2).CellRect(0).Bottom, list.ClientHeight()) << "made small, it still shows three rows";
        SaveScreenshot(ADialog, "smartsetup-servers-smallest");
    });
    ShowServersDialog(&owner);
    // Read after the dialog has closed: the recorded command lines show that the changes went to
    // tms and not just into the list. A new server is added as enabled.
    EXPECT_THAT(Tms.RunLines(), Contains("server-add local zipfile file:///tmp/x true"));
    EXPECT_THAT(Tms.RunLines(), Contains("server-enable mirror true"));
}

TEST_F(SmartSetupDialogs, CredentialsShowOnlyWhetherACodeIsStored)
{
    TForm owner;
    const TModalAnswer answer([&](TForm& ADialog) {
        EXPECT_EQ(Named<TComboBox>(ADialog, "cmbServer").Text(), "tms");
        EXPECT_EQ(Named<TEdit>(ADialog, "edtEmail").Text(), "me@example.com");
        // The stored code never reaches the field. The label beside it says that there is one.
        EXPECT_EQ(Named<TEdit>(ADialog, "edtCode").Text(), "");
        EXPECT_EQ(Named<TLabel>(ADialog, "lblCodeState").Caption(),
                  Loc::Text("Credentials.HasCode", "A code is stored. Leave the field empty to keep it."));
        Named<TEdit>(ADialog, "edtCode").SetText("n3w-code");
        ClickOn(Named<TButton>(ADialog, "btnSave"));
        // The check makes tms answer in two lines, each ended by a bare line feed.
        EXPECT_EQ(Named<TLabel>(ADialog, "lblInfo").Caption(),
                  Loc::Format("Credentials.Saved", "Saved for %s. %s", "tms",
                              "The server accepted the credentials. / Credentials saved for tms."));
        // The new code is cleared from the field once it has been saved.
        EXPECT_EQ(Named<TEdit>(ADialog, "edtCode").Text(), "");
        SaveScreenshot(ADialog, "smartsetup-credentials");
    });
    ShowCredentialsDialog(&owner, "");
    EXPECT_EQ(Tms.State()["credentials"]["tms"]["code"].AsString(), "n3w-code");
    EXPECT_THAT(Tms.RunLines(), Contains("credentials -server:tms -email:me@example.com -code:n3w-code -check"));
}

TEST_F(SmartSetupDialogs, CredentialsOfferTmsWhenTheServerListFailsAndRemovalAsksFirst)
{
    // The failure is set for one call. The credentials dialog meets it and falls back to "tms",
    // while the servers dialog further down gets its list again.
    Tms.AddFault(TJson::Object({{"command", "server-list"}, {"exit", 1}, {"output", "no config\n"}, {"times", 1}}));
    TForm owner;
    const TModalAnswer credentials(
        [&](TForm& ADialog) { EXPECT_EQ(Named<TComboBox>(ADialog, "cmbServer").Text(), "tms"); });
    ShowCredentialsDialog(&owner, "");

    const TModalAnswer servers([&](TForm& ADialog) {
        auto& list = Named<TListView>(ADialog, "lvServers");
        list.SetSelected(&list.Item(0));
        // Answers the question with No. It is created inside the callback because the question
        // opens above the dialog that is already being answered.
        const TModalAnswer question(mrNo);
        ClickOn(Named<TButton>(ADialog, "btnRemove"));
        EXPECT_TRUE(PumpUntil([&] { return !question.Texts.empty(); }));
        EXPECT_THAT(question.Texts, Contains(Loc::Format("Servers.ConfirmRemove",
                                                         "Remove the server %s from the configuration?", "tms")));
        EXPECT_EQ(list.Selected(), &list.Item(0)) << "the selection stays";
    });
    ShowServersDialog(&owner);
    // Looks at the commands that were run, since a list that stays the same would not prove that
    // nothing was removed.
    EXPECT_THAT(Tms.RunLines(), ::testing::Not(Contains(HasSubstr("server-remove"))));
}

TEST_F(SmartSetupDialogs, RestoreHandsBackTheTrimmedFileAndItsOptions)
{
    Loc::SetGerman(true);
    TForm owner;
    const TModalAnswer answer([&](TForm& ADialog) {
        auto& ok = Named<TButton>(ADialog, "btnOk");
        EXPECT_FALSE(ok.Enabled());
        // A name made of blanks is no file, so OK stays disabled.
        Named<TEdit>(ADialog, "edtFile").SetText("  ");
        EXPECT_FALSE(ok.Enabled());
        Named<TEdit>(ADialog, "edtFile").SetText(" state.yaml ");
        Named<TCheckBox>(ADialog, "chkLatest").SetChecked(true);
        // Hints are kept with their marks for bold and code, so the test looks for those as well.
        EXPECT_THAT(Named<TCheckBox>(ADialog, "chkLatest").Hint(), HasSubstr("**neueste** Fassung"));
        EXPECT_THAT(Named<TCheckBox>(ADialog, "chkRegister").Hint(), HasSubstr("(`-skip-register`)"));
        SaveScreenshot(ADialog, "smartsetup-restore-de");
        ClickOn(ok);
    });
    std::string file;
    bool latest = false;
    bool registerPackages = false;
    EXPECT_TRUE(ShowRestoreDialog(&owner, file, latest, registerPackages));
    EXPECT_EQ(file, "state.yaml");
    EXPECT_TRUE(latest);
    // The variable started as false and the test never touched this box, so the dialog opens with
    // it ticked.
    EXPECT_TRUE(registerPackages);
}

TEST_F(SmartSetupDialogs, TheProductsWindowSpeaksGerman)
{
    ASSERT_TRUE(Loader->Open("de"));
    Loader->ShowCatalog(Installed, Remote, "30.12.2026 09:00");
    EXPECT_EQ(ProductsWindow()->Caption(), "Produkte von TMS SmartSetup");
    EXPECT_EQ(Named<TListView>(*ProductsWindow(), "lvProducts").Columns()[0].Caption(), "Produkt");
    InEachTheme([&](TTheme ATheme) {
        // The symbols take the theme's greys when the window is made.
        Loader->CloseWindow();
        ASSERT_TRUE(Loader->Open("de"));
        // The catalog went with the closed window and has to be given to the new one.
        Loader->ShowCatalog(Installed, Remote, "30.12.2026 09:00");
        Loader->SetRestartPending(true);
        auto& window = *ProductsWindow();
        window.SetClientSize(900, 400);
        ShowAndWait(window);
        SaveScreenshot(window, ATheme == thDark ? "smartsetup-products-de-dark" : "smartsetup-products-de");
        window.Hide();
    });
}

// A narrowed window, or a small screen, gives it its least width; the tool bar's German captions still show whole.
TEST_F(SmartSetupDialogs, TheProductsWindowIsNoNarrowerThanItsToolBarInGerman)
{
    ASSERT_TRUE(Loader->Open("de"));
    Loader->ShowCatalog(Installed, Remote, "30.12.2026 09:00");
    auto& window = *ProductsWindow();
    ShowAndWait(window);
    // A width of 100 is far below what the window accepts, so the size it ends up with is its
    // least width.
    window.SetClientSize(100, 400);
    Pump();
    const auto& bar = Named<TToolBar>(window, "tbTools");
    TCanvas measure;
    measure.Font = bar.Font();
    int captions = 0;
    // The bar may also hold controls that are no buttons, or buttons with a symbol alone. Neither
    // has a caption that could be cut off.
    for (auto* control : bar.Controls())
        if (auto* button = dynamic_cast<TToolButton*>(control);
            button && button->Visible() && !button->Caption().empty()) {
            ++captions;
            // The hotkey mark is taken out before measuring because it is not drawn as a
            // character. The 16 pixels are room beside the text.
            EXPECT_GE(button->Width(), measure.TextWidth(StripHotkey(button->Caption())) + 16) << button->Caption();
            // Button and bar have coordinates of their own, so their right edges are compared on
            // the screen.
            EXPECT_LE(button->ClientToScreen({button->Width(), 0}).X, bar.ClientToScreen({bar.Width(), 0}).X)
                << button->Caption() << " lies on the bar";
        }
    // Guards the loop above, which would pass without checking anything if it found no button with
    // a caption.
    EXPECT_GE(captions, 4);
    SaveScreenshot(window, "smartsetup-products-narrowest");
}

TEST_F(SmartSetupWindows, TheTileAndTheOptionsPageLookRight)
{
    // The restart flag is set because the loop over the themes also checks the restart line.
    TSmartSetupSummary summary{
        .HasData = true, .Total = 76, .Installed = 48, .Updatable = 3, .FetchedAt = "12:00", .RestartPending = true};
    RegisterSmartSetupWelcome([&] { return summary; }, [](TComponent*) {}, [](TComponent*) {});
    TForm host;
    auto& tile = host.Make<TfrmSmartSetupWelcome>();
    host.SetLayout(tile);
    ShowAndWait(host);
    SaveScreenshot(host, "smartsetup-tile");
    EXPECT_GE(
        Named<TLabel>(tile, "lblHeadline").ScreenRect().Left - Named<TPanel>(tile, "pnlAccent").ScreenRect().Right, 6)
        << "the texts keep clear of the accent bar";
    InEachTheme([&](TTheme ATheme) {
        // Refreshes the tile after the change of theme, so that the colours measured next belong
        // to that theme.
        tile.RefreshSummary();
        for (const auto* name : {"lblHeadline", "lblRestart"})
            EXPECT_GE(ContrastRatio(Named<TLabel>(tile, name).Font().Color, Named<TPanel>(tile, "pnlRestart").Color()),
                      ReadableContrast)
                << name << " in the accent, theme " << ATheme;
        // The accent bar borders on two grounds, so it has to stand out from both.
        for (const auto ground : {clWindow, clBtnFace})
            EXPECT_GE(ContrastRatio(Named<TPanel>(tile, "pnlAccent").Color(), ground), MarkContrast)
                << "the accent bar on the tile and beside it, theme " << ATheme;
    });
    UnregisterSmartSetupWelcome();
    TForm options;
    auto& page = options.Make<TfrmSmartSetupOptions>();
    options.SetLayout(page);
    ShowAndWait(options);
    // The result is written into the label directly, without running a check, so the picture shows
    // the same path every time.
    page.lblProbe.SetCaption(Loc::Format("Options.CheckOk", "Usable. %s", "tms stand-in 3.2.1 / Folder: /opt/tms"));
    SaveScreenshot(options, "smartsetup-options");
}

/// The plug-in object itself, without an IDE around it.
class SmartSetupActionRequests : public SmartSetupDialogs
{
protected:
    SmartSetupActionRequests()
    {
        Tms.AddRemote("tms.biz.aurelius");
        Tms.AddRemote("solo");
        Tms.AddInstalled("tms.biz.aurelius");
        Plugin.Init();
        // Without an IDE the plug-in speaks English; its questions here speak the run's language.
        Loc::SetGerman(RunInGerman());
        Plugin.StartRefresh();
        EXPECT_TRUE(PumpUntil([&] { return Plugin.Refresher()->Snapshot().HasCatalog(); }));
    }
    ~SmartSetupActionRequests() override { Plugin.Done(); }

    /// What the confirmation said; it is answered with No.
    std::string Question(int ACode, const std::string& AText, TModalResult* ADefault = nullptr)
    {
        // Stays empty if the action asks nothing, so a test that expects a question then fails in
        // its comparison.
        std::string question;
        const TModalAnswer answer([&](TForm& ABox) {
            // Reads the texts and buttons from the open box by its handle, which works without
            // knowing the class of the box.
            const auto content = WindowRegistry::ReadContent(ABox.Handle());
            question = Join(content.Texts, "\n");
            for (const auto& button : content.Buttons)
                if (button.IsDefault && ADefault)
                    *ADefault = dynamic_cast<TButton&>(*FindControl(button.Handle)).ModalResult();
        });
        Plugin.ActionRequested(ACode, AText);
        return question;
    }

    // Compares whole lines, so the expected text needs its source and level in front.
    bool Logged(const std::string& ALine) { return std::ranges::count(Host.EnglishLog(), ALine) > 0; }

    TSmartSetupPlugin Plugin;
};

TEST_F(SmartSetupActionRequests, AskWithTheCommandLinesAndTheWarningsOfTheAction)
{
    // Starts as none, so the check for No below cannot pass by accident if no default button was
    // found.
    TModalResult defaultButton = mrNone;
    const auto uninstall = Question(8, "tms.biz.aurelius", &defaultButton);
    EXPECT_THAT(uninstall, HasSubstr("tms uninstall tms.biz.aurelius"));
    EXPECT_THAT(uninstall, ::testing::EndsWith(Loc::Text("Action.UninstallWarning",
                                                         "This DELETES the product files from disk and unregisters "
                                                         "the product from the IDEs.")));
    // The run deletes files, so pressing Enter without reading must not start it.
    EXPECT_EQ(defaultButton, mrNo);
    EXPECT_TRUE(Logged("[SmartSetup] [Info] The run was not started."));
    const auto fullWarning = Loc::Text("Action.FullWarning", "This rebuilds every installed product, including "
                                                             "unchanged ones, and can take a long time.");
    // Action 7 rebuilds everything and must warn of it. Action 6 must come without that warning.
    EXPECT_THAT(Question(7, ""), HasSubstr(fullWarning));
    EXPECT_THAT(Question(6, ""), ::testing::Not(HasSubstr(fullWarning)));
    // Ids are separated by semicolons, and the empty piece between two of them is dropped.
    EXPECT_THAT(Question(2, "tms.biz.aurelius;;solo"), HasSubstr("tms install tms.biz.aurelius solo"));
    // This action takes a file name, so the semicolon in it must not split it.
    EXPECT_THAT(Question(13, "/tmp/a;b.yaml"), HasSubstr("tms snapshot /tmp/a;b.yaml"));
    Tms.Scratch().Write("state.yaml", "products:\n  - solo:\n      version: 1.0.0\n  - other:\n      version: 2\n");
    // The file lists solo and other. The one product installed is tms.biz.aurelius, so both count
    // as missing.
    EXPECT_THAT(Question(16, Tms.Path("state.yaml")),
                HasSubstr(Loc::Format("Restore.Contents", "The file lists %d products", 2) +
                          Loc::Format("Restore.Missing", ", %d of which are not installed here.", 2)));
    // Every question was answered with No, so the count must still be that of the refresh in the
    // constructor.
    EXPECT_TRUE(Tms.RunLines().size() == 2) << "nothing but the refresh ran";
}

TEST_F(SmartSetupActionRequests, OpenTheDocumentationOfAnInstalledProductWithTheDesktop)
{
    // Installs past the plug-in, which therefore knows nothing of it until the refresh that
    // follows.
    ASSERT_TRUE(NewTmsCli(Tms.Path())->Run({"install", "solo"}, {}, nullptr).Succeeded());
    Plugin.StartRefresh();
    // Waits for the end of the refresh and not for a catalog, because the one from the constructor
    // is already there.
    ASSERT_TRUE(PumpUntil([&] { return !Plugin.Refresher()->IsRefreshing(); }));
    // Takes the place of a browser: the script writes the address it is given into a file beside
    // itself.
    const auto handler = Home.Write("opener", "#!/bin/sh\necho \"$1\" > \"$0.seen\"\n");
    SetFileExecutable(handler);
    const TScopedEnvironmentVariable browser("BROWSER", handler);
    // Removes the variable, so that the choice of the opener does not depend on the desktop the
    // tests run on.
    const TScopedEnvironmentVariable desktop("XDG_CURRENT_DESKTOP", std::nullopt);
    Plugin.ActionRequested(3, "solo");
    EXPECT_TRUE(Logged("[SmartSetup] [Info] Opening: https://example.com/solo"));
    // The opener runs as a process of its own. The shell creates the file before it writes to it,
    // so the test waits for content and not just for the file.
    ASSERT_TRUE(SleepUntil([&] { return !TryReadFileBytes(handler + ".seen").value_or("").empty(); }));
    EXPECT_EQ(ReadBytes(handler + ".seen"), "https://example.com/solo\n");
}

TEST_F(SmartSetupActionRequests, LogWhatTheyCannotServe)
{
    Plugin.ActionRequested(19, "");
    EXPECT_TRUE(Logged("[SmartSetup] [Error] The product window asked for action 19, which this plugin does not know - "
                       "nothing was run. This is a programming error in the plugin: the action has no assignment."));
    // In this test solo is offered by the server but not installed, so it has no file to take an
    // address from.
    Plugin.ActionRequested(3, "solo");
    EXPECT_TRUE(Logged("[SmartSetup] [Warning] Nothing to open for solo: it has no tmsbuild.yaml - only installed "
                       "products have one"));
    Plugin.ActionRequested(4, "unknown");
    EXPECT_TRUE(Logged("[SmartSetup] [Warning] Nothing to open for unknown: the product is not in the product list"));

    // The doctor run is made to hang, so that it is surely still going on when the next action
    // arrives.
    Tms.AddFault(TJson::Object({{"command", "doctor"}, {"hang", true}}));
    Plugin.ActionRequested(18, "");
    EXPECT_TRUE(Plugin.Actions()->IsRunning());
    // A second run must be refused, with a warning that names the one in progress.
    Plugin.ActionRequested(11, "solo");
    EXPECT_TRUE(Logged("[SmartSetup] [Warning] A run is already in progress: tms doctor"));
}

TEST_F(SmartSetupWindows, TheSymbolsOfARowShowOnItsGroundAndOnItsSelectionInEitherTheme)
{
    InEachTheme([](TTheme ATheme) {
        // Loaded anew in every theme, so that the symbols are made for the colours they are
        // measured against.
        TImageCollection symbols;
        LoadSymbols(&symbols);
        for (const auto ground : {clWindow, clHighlight})
            for (const auto* name :
                 {"state-current", "state-update", "state-pinned", "state-error", "state-notinstalled", "sbom"})
                for (const int size : {16, 32})
                    EXPECT_GE(PixelsStandingOut(symbols.Best(SymbolIndex(name), size), ColorToRGB(ground)), size)
                        << name << " at " << size << (ATheme == thDark ? " in the dark" : " in the light")
                        << (ground == clWindow ? " on the ground" : " on the selection");
    });
}

TEST(SmartSetupLook, NamesSymbolsAndBlendsColours)
{
    // The resource name is the symbol name in capitals, with an underscore for the dash and SYM_
    // in front.
    EXPECT_EQ(SymbolResourceName("state-notinstalled"), "SYM_STATE_NOTINSTALLED");
    EXPECT_EQ(SymbolIndex("restart-needed"), 16);
    EXPECT_EQ(SymbolIndex("missing"), -1);
    // Half of 255 is 127.5, which is rounded up to 128.
    EXPECT_EQ(SmartSetup::BlendColors(clBlack, clWhite, 0.5), Rgb(128, 128, 128));
    // These two neighbouring greys pin the point where the text changes: black from 140 upwards,
    // white at 139.
    EXPECT_EQ(ContrastTextColor(Rgb(140, 140, 140)), clBlack);
    EXPECT_EQ(ContrastTextColor(Rgb(139, 139, 139)), clWhite);
    EXPECT_EQ(AccentColor(clWindowText), FallbackAccent) << "without the IDE's services";
}

} // namespace
} // namespace Kelm::SmartSetup
