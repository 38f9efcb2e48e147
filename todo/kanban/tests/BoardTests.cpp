// The built board, opened from the menu of the built plug-in.
#include "host/tests/support/HostInstallation.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Files.h"
#include "platform/os/Module.h"
#include "platform/os/OsErrorTexts.h"
#include "platform/os/WriteSeam.h"
#include "platform/runtime/Json.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Form.h"
#include "platform/ui/KanbanBoard.h"
#include "platform/ui/Labels.h"
#include "platform/ui/Menus.h"
#include "platform/ui/SyntheticInput.h"
#include "tests/support/ShownText.h"
#include "workbench/testing/MainMenu.h"
#include "workbench/testing/TestWorkbench.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace Kelm::Drav {
namespace {

using namespace Testing;
using testing::ElementsAre;
using testing::HasSubstr;

// Starts a workbench with the built plug-in for each test and opens the board on four to-dos:
// A0001 and A0002 are open, A0003 and A0004 in testing.
class KanbanBoard : public TUiTest
{
protected:
    // A language given by the startup wins over that of the test run, so the sample titles match
    // the board in either case.
    explicit KanbanBoard(Workbench::TStartup AStartup = {})
        : German(AStartup.Language ? *AStartup.Language == Workbench::TLanguage::lgGerman : RunInGerman())
    {
        // The to-dos are written before the project opens, so the board finds them when it first
        // loads.
        Write("A0001", fmt::format(R"("title":"{}","status":"open","priority":"high","owner":"ada")",
                                   Sample("Round <b>taxes</b> half to even, as the accountant asks",
                                          "Steuern <b>kaufmännisch</b> runden, wie verlangt")));
        Write("A0002", fmt::format(R"("title":"{}","status":"open","category":"feature","blocked_by":["A0003"])",
                                   Sample("Print a due date", "Fälligkeitsdatum drucken")));
        Write(
            "A0003",
            fmt::format(
                R"("title":"{}","status":"testing","criteria":[{{"id":"C1","text":"t","kind":"test","state":"failed"}}])",
                Sample("Read customers", "Kunden einlesen")));
        Write("A0004", R"("title":"Größere Beträge","status":"testing","category":"bugfix")");
        AStartup.Package = Host.Package();
        Ide.emplace(AStartup).Open(Example.Project());
        Open();
    }

    /// A title of the test's own, in the language of the board.
    std::string_view Sample(std::string_view AEnglish, std::string_view AGerman) const
    {
        return German ? AGerman : AEnglish;
    }

    static std::string FileOf(const std::string& AId) { return "Invoice/.todo/" + AId + ".json"; }
    // The sort key comes from the character code of the last digit, not from its value: '1' is 49,
    // 49 % 10 is 9, and 'd' + 18 gives "v". A0002 gets "d", A0003 "f" and A0004 "h", so A0001
    // sorts behind A0002, and a letter is free between A0003 and A0004.
    void Write(const std::string& AId, std::string_view AMembers) const
    {
        Example.Write(FileOf(AId), fmt::format(R"({{"id":"{}","sort_key":"{}",{}}})", AId,
                                               char('d' + AId.back() % 10 * 2), AMembers));
    }
    // Reads the file itself, so a test sees what was written and not merely what the board shows.
    // It also serves for "_kanban", which lies in the same folder.
    TJson Stored(const std::string& AId) const { return TJson::Parse(ReadAllText(Example.Path(FileOf(AId)))); }

    void Open() const
    {
        ClickMenuEntry("Kanban");
        ShowAndWait(Window());
    }

    // Looked up at each call, because the form is another one after the board was closed and
    // opened again.
    TForm& Window() const { return Ide->Form("TfrmMain"); }
    TKanbanBoard& Board() const { return Named<TKanbanBoard>(Window(), "Board"); }
    bool IsLoaded() const { return IsModuleMapped(Host.Path("Plugins/Kelm_DravKanban.so")); }

    // The keys from top to bottom. A column that is not on the board gives an empty list, just
    // like one without cards.
    TStringArray KeysIn(std::string_view AColumn) const
    {
        TStringArray keys;
        for (const auto& column : Board().Columns())
            if (column.Name == AColumn)
                std::ranges::transform(column.Cards, std::back_inserter(keys), &TBoardCard::Key);
        return keys;
    }

    // Drags from the middle of one card to two pixels beneath the lower edge of the other, which
    // puts it directly after that card. Both places are taken from the layout before the drag.
    void DropBelow(const std::string& AKey, const std::string& AAbove) const
    {
        const TRect above = Board().CardRect(AAbove);
        Drag(Board(), Board().CardRect(AKey).CenterPoint(), Board(), {above.CenterPoint().X, above.Bottom + 2});
        Pump();
    }

    const bool German;
    const TExample Example;
    const THostInstallation Host{{"Kelm_DravPlugin"}};
    // Declared last so that it is destroyed first, while the installation and the example folder
    // it works on still exist.
    std::optional<TTestWorkbench> Ide;
};

TEST_F(KanbanBoard, ADropSetsTheFieldAndThePlace)
{
    Board().Select("A0002");
    SaveScreenshot(Window(), "kanban");
    DropBelow("A0001", "A0002");
    EXPECT_THAT(KeysIn("open"), ElementsAre("A0002", "A0001"));

    // This drop changes the column as well: A0001 lands between the two cards there, and its file
    // gets the status of that column.
    DropBelow("A0001", "A0003");
    EXPECT_THAT(KeysIn("testing"), ElementsAre("A0003", "A0001", "A0004"));
    EXPECT_EQ(Stored("A0001")["status"], "testing");
}

TEST_F(KanbanBoard, AMoveAgainstTheRulesIsMadeOnlyWhenThePersonInsists)
{
    // From open only tbd is allowed, so the drop into testing below breaks the rules.
    Example.Write(FileOf("_workflow"), R"({"version":1,"transitions":{"open":["tbd"]}})");
    // The expected text ends where the reasons begin, hence the comparison with StartsWith.
    const auto question = ShownFormatUpTo("Kanban.RulesRejected",
                                          "The move breaks the rules of the project:\r\n\r\n%s\r\n\r\nSet it anyway? "
                                          "The todo records the override with your Windows user name.",
                                          "%s");
    // The refusal has to come first: it leaves A0001 in open, so the second round can make the
    // same move again.
    for (const auto answer : {mrNo, mrYes}) {
        // Has to exist before the drop, as it answers the modal question that the drop brings up.
        const TModalAnswer person([answer](TForm& AQuestion) {
            SaveScreenshot(AQuestion, "kanban-question");
            PressButton(AQuestion, answer);
        });
        DropBelow("A0001", "A0003");
        ASSERT_TRUE(PumpUntil([&] { return !person.Texts.empty(); }));
        EXPECT_THAT(person.Texts, ElementsAre(testing::StartsWith(question)));
        EXPECT_EQ(person.Owner, Window().Handle());
        EXPECT_EQ(Stored("A0001")["status"], answer == mrYes ? "testing" : "open");
    }
    EXPECT_THAT(KeysIn("testing"), ElementsAre("A0003", "A0001", "A0004"));
}

TEST_F(KanbanBoard, AFailedMoveIsExplainedInTheWindowsLanguage)
{
    // Fails only the renaming of A0001.json, the step that would put the new content in place. The
    // old file therefore remains, and its status is still open at the end.
    const TScopedWriteHook locked([](TWriteStep AStep, const std::string& APath) {
        return APath.ends_with("A0001.json") && AStep == TWriteStep::wsRename ? EACCES : 0;
    });
    const TModalAnswer person([](TForm& ABox) {
        SaveScreenshot(ABox, "kanban-move-failed");
        PressButton(ABox, mrOk);
    });
    DropBelow("A0001", "A0003");
    ASSERT_TRUE(PumpUntil([&] { return !person.Texts.empty(); }));
    // Stops before the system's own reason. The messages are nested: the failed move names the
    // operation, and that names the file which could not be replaced.
    const auto replaced = ShownFormatUpTo("Error.CannotReplace", "Cannot replace %s: %s", ": ", "A0001.json");
    EXPECT_THAT(person.Texts, ElementsAre(testing::StartsWith(ShownFormat(
                                  "Kanban.MoveFailed", "Move failed: %s",
                                  ShownText("Error.Operation.UpdateTodo", "UpdateTodo") + ": " + replaced))));
    EXPECT_EQ(Stored("A0001")["status"], "open");
}

TEST_F(KanbanBoard, AFailedSaveOfTheSettingsIsExplainedInTheWindowsLanguage)
{
    const TScopedWriteHook locked([](TWriteStep AStep, const std::string& APath) {
        return APath.ends_with("_kanban.json") && AStep == TWriteStep::wsRename ? EACCES : 0;
    });
    const TModalAnswer person(mrOk);
    // The click is enough to save; there is no separate button for it.
    ClickOn(Named<TCheckBox>(Window(), "chkShowDone"));
    ASSERT_TRUE(PumpUntil([&] { return !person.Texts.empty(); }));
    // Here the whole message is compared, so the system's reason is needed in the language of the
    // run.
    const auto reason = RunInGerman() ? GermanReason(EACCES) : std::generic_category().message(EACCES);
    EXPECT_THAT(person.Texts,
                ElementsAre(ShownFormat("Error.CannotReplace", "Cannot replace %s: %s", "_kanban.json", reason)));
}

TEST_F(KanbanBoard, GroupingIsStoredAndAValueIsNeverRemoved)
{
    // Index 1 is the category, as the list follows the order of TKanbanAxis.
    Named<TComboBox>(Window(), "cbGroupBy").Choose(1);
    EXPECT_EQ(Stored("_kanban")["group_by"], "category");
    const TModalAnswer person(mrOk);
    // A0001 has no category, so dropping A0002 beneath it would mean taking away its "feature".
    // The board refuses and the card stays where it was.
    DropBelow("A0002", "A0001");
    ASSERT_TRUE(PumpUntil([&] { return !person.Texts.empty(); }));
    EXPECT_THAT(person.Texts, ElementsAre(HasSubstr(ShownText("Kanban.NoValueDrop", "the board does not remove a value "
                                                                                    "- edit the todo instead"))));
    EXPECT_EQ(person.Owner, Window().Handle());
    EXPECT_THAT(KeysIn("feature"), ElementsAre("A0002"));
}

TEST_F(KanbanBoard, TheCardMenuMovesTheCardThatTheKeysSelected)
{
    // Two steps down reach the second open card, and the step to the right goes past the empty
    // columns to A0004, the second card in testing.
    for (const int key : {vkDown, vkDown, vkRight})
        SendKey(Board(), key);
    auto& menu = Named<TPopupMenu>(Window(), "pmCard");
    menu.DoPopup();
    const auto& targets = Named<TMenuItem>(Window(), "miMoveToParent");
    // Eight statuses less the card's own, testing, leave seven. Counted from zero, index 3 is
    // done, after open, tbd and in_progress.
    ASSERT_EQ(targets.Count(), 7);
    EXPECT_EQ(targets.Item(3).Caption(), ShownText("Word.Status.done", "Done"));
    targets.Item(3).Click();
    Pump();
    EXPECT_EQ(Stored("A0004")["status"], "done");

    // The done column is hidden by default, so the moved card can be seen only after this click.
    ClickOn(Named<TCheckBox>(Window(), "chkShowDone"));
    EXPECT_THAT(KeysIn("done"), ElementsAre("A0004"));
}

TEST_F(KanbanBoard, AChangeOnDiskAppearsEvenDuringADrag)
{
    const TPoint start = Board().CardRect("A0001").CenterPoint();
    // Fixed before the file is written, because the button is released at the same point after the
    // board has been read anew.
    const TPoint target = Board().CardRect("A0004").BottomRight() + TPoint{-20, 4};
    SendMouse(Board(), msDown, start);
    SendMouse(Board(), msMove, target, mbLeft, {ssLeft});
    Write("A0000", fmt::format(R"("title":"{}","status":"open")", Sample("From a shell", "Aus einer Shell")));
    // The third card is the new A0000. A0001 still counts as open, since it has not been dropped
    // yet.
    ASSERT_TRUE(PumpUntil([&] { return KeysIn("open").size() == 3; }));
    SaveScreenshot(Window(), "kanban-drag");
    SendMouse(Board(), msUp, target);
    Pump();
    EXPECT_THAT(KeysIn("testing"), ElementsAre("A0003", "A0004", "A0001"));
}

TEST_F(KanbanBoard, SaysWhichToDoItCannotShowBecauseItsFileCannotBeRead)
{
    const auto& problem = Named<TLabel>(Window(), "lblSettingsProblem");
    EXPECT_FALSE(problem.Visible());
    // The text breaks off inside the title, so it is not valid JSON.
    Example.Write(FileOf("A0005"), R"({"id": "A0005", "title": "Cut o)");
    ASSERT_TRUE(PumpUntil([&] { return problem.Visible(); }));
    EXPECT_EQ(problem.Caption(),
              ShownFormat("Kanban.TodoUnreadable.One", "A to-do is not on the board, since its file cannot be read: %s",
                          "A0005.json"));
    // One unreadable file does not keep the other to-dos off the board.
    EXPECT_THAT(KeysIn("open"), testing::UnorderedElementsAre("A0001", "A0002"));
    SaveScreenshot(Window(), "kanban-unreadable");
    // Mending the file is enough for the warning to go; nothing is clicked.
    Write("A0005", R"("title":"Mended","status":"open")");
    ASSERT_TRUE(PumpUntil([&] { return !problem.Visible(); }));
}

TEST_F(KanbanBoard, TheModuleIsLoadedOnlyWhileTheBoardIsOpen)
{
    for (int round = 0; round < 20; ++round) {
        // In the first round the board is still open from the fixture; the later rounds have to
        // load the module again.
        Open();
        EXPECT_TRUE(IsLoaded());
        HoverOver(Named<TComboBox>(Window(), "cbGroupBy"), {5, 5});
        Window().Close();
        // The module goes only some time after Close has returned, so the test keeps handling
        // events until it is unmapped.
        ASSERT_TRUE(PumpUntil([&] { return !IsLoaded(); }));
    }
}

// Fixes German and the dark theme whatever the language of the test run, so the tests can compare
// with literal German texts.
struct KanbanBoardInGerman : KanbanBoard
{
    KanbanBoardInGerman() : KanbanBoard({.Language = Workbench::TLanguage::lgGerman, .Theme = thDark}) {}
};

TEST_F(KanbanBoardInGerman, ReportsUnreadableSettingsAndLeavesThem)
{
    Example.Write(FileOf("_kanban"), "{");
    const TModalAnswer person("OK");
    // The click wants to save, which is refused because the file cannot be read. The file must
    // still hold its single brace afterwards.
    ClickOn(Named<TCheckBox>(Window(), "chkShowDone"));
    ASSERT_TRUE(PumpUntil([&] { return !person.Texts.empty(); }));
    EXPECT_THAT(person.Texts, ElementsAre(HasSubstr("ist nicht lesbar")));
    EXPECT_EQ(person.Owner, Window().Handle());
    EXPECT_EQ(Example.Read(FileOf("_kanban")), "{");
    SaveScreenshot(Window(), "kanban-de");
    // The label's colour is adapted to the ground of the theme, so its contrast is measured in
    // each theme while the warning is showing.
    InEachTheme([&](TTheme ATheme) {
        EXPECT_GE(ContrastRatio(Named<TLabel>(Window(), "lblSettingsProblem").Font().Color, clBtnFace),
                  ReadableContrast)
            << "theme " << ATheme;
    });
}

TEST_F(KanbanBoardInGerman, AsksInGermanWithTheRulesReasons)
{
    Example.Write(FileOf("_workflow"), R"({"version":1,"transitions":{"open":["tbd"]}})");
    const TModalAnswer person([](TForm& AQuestion) {
        SaveScreenshot(AQuestion, "kanban-question-de");
        PressButton(AQuestion, "Nein");
    });
    DropBelow("A0001", "A0003");
    ASSERT_TRUE(PumpUntil([&] { return !person.Texts.empty(); }));
    // The reason names both statuses by their German titles and lists what the workflow allows
    // from the first one.
    EXPECT_THAT(person.Texts, ElementsAre(HasSubstr("- Offen -> Im Test ist kein erlaubter Statuswechsel (erlaubt ab "
                                                    "Offen: Zu klären)\r\n\r\nTrotzdem setzen?")));
    EXPECT_EQ(person.Owner, Window().Handle());
}

TEST_F(KanbanBoardInGerman, SpeaksGermanOnItsCardsAndHeadings)
{
    // Has no title, so its card must show the German replacement for one.
    Write("A0005", R"("status":"open")");
    ASSERT_TRUE(PumpUntil([&] { return KeysIn("open").size() == 3; }));
    std::vector<std::string> headings;
    std::string lines;
    TStringArray titles;
    for (const auto& column : Board().Columns()) {
        // Cuts off the count, which starts with two spaces and a bracket: "In Arbeit  (0 / 3)"
        // becomes "In Arbeit".
        headings.push_back(column.HeaderText.substr(0, column.HeaderText.find("  (")));
        for (const auto& card : column.Cards) {
            titles.push_back(card.Title);
            for (const auto& line : card.Lines)
                for (const auto& piece : line)
                    lines += piece.Text;
        }
    }
    // Six of the eight statuses, because done and cancelled are hidden by default.
    EXPECT_THAT(headings, ElementsAre("Offen", "Zu klären", "In Arbeit", "Im Test", "Zurückgestellt", "Extern"));
    EXPECT_THAT(lines, HasSubstr("Prio: Hoch"));
    EXPECT_THAT(lines, HasSubstr("Zuständig: ada"));
    EXPECT_THAT(lines, HasSubstr("Kriterien: 0/1 1 verfehlt"));
    EXPECT_THAT(titles, testing::Contains("[A0005] (ohne Titel)"));
}

} // namespace
} // namespace Kelm::Drav
