// The list window and the dialogs of the built plug-in, operated as a person would.
#include "common/plugin/Kelm.Plugin.IdeServices.h"
#include "host/tests/support/HostInstallation.h"
#include "platform/ide/FormEditor.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Module.h"
#include "platform/os/OsErrorTexts.h"
#include "platform/os/Path.h"
#include "platform/os/WriteSeam.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Labels.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Pages.h"
#include "platform/ui/StringGrid.h"
#include "tests/support/ShownText.h"
#include "todo/contract/Kelm.Drav.Intf.h"
#include "todo/controls/Kelm.CompLib.SegmentBar.h"
#include "todo/dialogs/Kelm.Drav.Form.PickTodo.h"
#include "workbench/testing/TestWorkbench.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <thread>

namespace Kelm::Drav {
namespace {

using namespace testing;
using namespace Testing;

void Press(TForm& AForm, std::string_view AButton)
{
    Named<TButton>(AForm, AButton).Press();
}

// Selects the old text first so that the typed text replaces it, and goes through key input where
// SetText would assign the value directly.
void Type(TForm& AForm, std::string_view AEdit, const std::string& AText)
{
    auto& edit = Named<TEdit>(AForm, AEdit);
    edit.SelectAll();
    SendText(edit, AText);
}

/// Titles of the tests' own, in the run's language.
std::string FirstTitle()
{
    return std::string(InRunLanguage("first", "erste"));
}

std::string OtherTitle()
{
    return std::string(InRunLanguage("other", "andere"));
}

// Runs the plug-in package in a test workbench with the example project open and the list showing.
// The members are destroyed in reverse order, so the workbench goes before the plug-in folder and
// the project it uses.
class TodoWindows : public TUiTest
{
protected:
    TodoWindows()
    {
        // Copied before Start, which loads the module from this folder.
        CopyFile(BinPath("../tests/modules/TodoClientPlugin.so"), Host.Path("Plugins/TodoClientPlugin.so"));
        Start();
    }
    // Drops the lookup while the workbench still exists, because the destructor's body runs before
    // the members are destroyed.
    ~TodoWindows() override { SetHostLookup({}); }

    void Start(Workbench::TStartup AStartup = {})
    {
        // The old lookup and the old workbench go before the new one is built, so nothing can
        // reach a service that is gone.
        SetHostLookup({});
        Ide.reset();
        AStartup.Package = Host.Package();
        Ide.emplace(AStartup);
        const TModule client(Host.Path("Plugins/TodoClientPlugin.so"));
        // The client module exports a function that returns a pointer to its own lookup. From here
        // on Service() finds the plug-in's service through it, so this must come before the first
        // call of Service().
        SetHostLookup(*client.Find<const TGetInterface*()>("HostLookup")());
        Ide->Open(Example.Project());
        Service()->ShowDockForm();
        Pump();
    }

    // Looked up at each call and not kept, because Start replaces the workbench and its service.
    static TRef<IDravService> Service() { return GetHostService<IDravService>(); }
    static void Add(const std::string& ATitle) { Service()->AddTodo(ATitle, "", "", "", "", {}, dcsMcp); }
    static TJson Stored(const std::string& AId) { return TJson::Parse(Service()->GetTodo(AId)); }
    TForm& Main() const { return *Application().MainForm(); }
    TListView& List() const { return Named<TListView>(Main(), "lvTodos"); }
    // The menu items belong to the owner of the list, not to the main form. The click runs the
    // action without opening the menu.
    void Choose(std::string_view AItem) const { Named<TMenuItem>(*List().Owner(), AItem).Click(); }

    /// Waits until the list shows them, in this order.
    void AddListed(std::initializer_list<std::string> ATitles) const
    {
        // Titles are joined without a separator, so {"a", "b"} waits for "ab". The list must be
        // empty beforehand. A failed ASSERT leaves only this helper, and the calling test goes on.
        std::string titles;
        for (const auto& title : ATitles)
            Add(title), titles += title;
        ASSERT_TRUE(PumpUntil([&] { return Titles() == titles; }));
    }

    // Adds rows, counted from 0, to the selection and does not clear what was selected before.
    void SelectRows(std::initializer_list<int> ARows) const
    {
        for (const int row : ARows)
            List().Item(row).SetSelected(true);
    }

    // Joins the title column of the rows in the list, so the result shows both their order and the
    // effect of a filter.
    std::string Titles() const
    {
        std::string titles;
        for (int i = 0; i < List().Count(); ++i)
            titles += List().Item(i).Cell(4);
        return titles;
    }

    const TExample Example;
    const THostInstallation Host{{"Kelm_DravPlugin"}};
    std::optional<TTestWorkbench> Ide;
};

std::string ProjectChangedText()
{
    return ShownText("Dock.ProjectChanged", "Another project has become active since the list was shown, so nothing "
                                            "was changed. The list now shows the active project.");
}

TEST_F(TodoWindows, ListsReordersAndFiltersAndRemembersTheFilter)
{
    for (const auto* title : {"a", "b", "c"})
        Add(title);
    ASSERT_TRUE(PumpUntil([&] { return Titles() == "abc"; }));
    // The reference turns false when the list is destroyed, which would betray a rebuilt window.
    const TComponentRef list(&List());
    Service()->ShowAndSelect("a0003");
    EXPECT_TRUE(list) << "showing the window again must not rebuild it";
    // The selected "c" climbs one row per key press: abc, acb, cab.
    SendKey(List(), vkUp, {ssAlt});
    SendKey(List(), vkUp, {ssAlt});
    EXPECT_EQ(Titles(), "cab");
    EXPECT_THAT(Service()->GetSelectedIds(), ElementsAre("A0003"));
    // Dropping near the lower edge of the last row puts the dragged row behind it, so "c" returns
    // to the end.
    Drag(List(), List().Item(0).DisplayRect().CenterPoint(), List(), {60, List().Item(2).DisplayRect().Bottom - 2});
    EXPECT_EQ(Titles(), "abc");

    Choose("miComplete");
    EXPECT_EQ(Titles(), "ab");
    Service()->SetRelations("A0001", drkBlockedBy, {"A0002"});
    Choose("miViewReady");
    List().Columns()[4].SetWidth(123);
    // The restart is what tests the memory: the filter and the column width must come back without
    // being set again.
    Start();
    ASSERT_TRUE(PumpUntil([&] { return Titles() == "b"; }));
    EXPECT_EQ(List().Columns()[4].Width(), 123);
}

TEST_F(TodoWindows, AChangeElsewhereKeepsEveryRowThatWasSelected)
{
    AddListed({"a", "b", "c", "d"});
    // Rows 1 and 3 are A0002 and A0004. The update below changes another row, and after the
    // refresh the same two ids must still be selected.
    SelectRows({1, 3});
    Service()->UpdateTodo("A0001", "changed", "", "", "", "", "", dcsMcp, false);
    ASSERT_TRUE(PumpUntil([&] { return Titles() == "changedbcd"; }));
    EXPECT_THAT(Service()->GetSelectedIds(), ElementsAre("A0002", "A0004"));
}

TEST_F(TodoWindows, ASelectionStaysBehindWhenAnotherProjectBecomesActive)
{
    Add(FirstTitle());
    Service()->ShowAndSelect("A0001");
    Ide->Open(Example.SecondProject());
    EXPECT_THAT(Service()->GetSelectedIds(), IsEmpty()) << "asked before the list has caught up";
    Add(OtherTitle());
    ASSERT_TRUE(PumpUntil([&] { return Titles() == OtherTitle(); }));
    EXPECT_THAT(Service()->GetSelectedIds(), IsEmpty()) << "the A0001 of another project was never chosen";
}

TEST_F(TodoWindows, AnActionConfirmedAfterAnotherProjectBecameActiveChangesNothing)
{
    Add(FirstTitle());
    for (const char* action : {"miDelete", "miClearDone"}) {
        // Each round restarts in the first project, because the round before ended in the second
        // one.
        Start();
        ASSERT_TRUE(PumpUntil([&] { return Titles() == FirstTitle(); }));
        Service()->ShowAndSelect("A0001");
        // The handler runs while the confirmation is open, which is when the project changes. This
        // answer takes the first box, and the one declared after it takes the message that
        // follows.
        TModalAnswer confirmed([&](TForm& AForm) {
            // The person answers once another project has become active, whose own A0001 the service would remove.
            Ide->Open(Example.SecondProject());
            if (Stored("A0001").Has("error"))
                Add(OtherTitle());
            Service()->UpdateTodo("A0001", "", "", "done", "", "", "", dcsIde, true);
            PressButton(AForm, mrYes);
        });
        TModalAnswer told(mrOk);
        Choose(action);
        EXPECT_THAT(told.Texts, testing::Contains(ProjectChangedText())) << action;
        EXPECT_TRUE(FileExists(Example.Path("InvoiceTests/.todo/A0001.json"))) << action;
        EXPECT_TRUE(FileExists(Example.Path("Invoice/.todo/A0001.json"))) << action;
    }
}

TEST_F(TodoWindows, EnterDoesNotForceATodoPastItsRules)
{
    AddListed({FirstTitle()});
    TDravCriterion criterion;
    criterion.Text = InRunLanguage("Builds", "Kompiliert");
    criterion.Kind = "build";
    Service()->AddCriterion("A0001", criterion, "");
    // Pairs of a rules file and the question expected with it. Without rules the unmet criterion
    // asks: 1 of 1 not met, 0 failed. With rules, leaving "open" for anything but "tbd" is
    // refused, so the question about the rules appears.
    const std::pair<const char*, std::string> questions[] = {
        {"", ShownFormatCount("Edit.CriteriaNotMetOnDone", 1,
                              "%d of %d required acceptance criteria is not met yet (%d of them failed). Set the todo "
                              "to done anyway?",
                              "%d of %d required acceptance criteria are not met yet (%d of them failed). Set the "
                              "todo to done anyway?",
                              1, 1, 0)},
        {R"({"version": 1, "transitions": {"open": ["tbd"]}, "conditions": {"done": {"criteria": ["*"]}}})",
         ShownFormatUpTo("Edit.RulesRejected",
                         "The status change from \"%s\" to \"%s\" breaks the rules of the project:\r\n\r\n%s\r\nSet "
                         "it anyway? The todo records the override with your Windows user name.",
                         "%s\r\n", ShownText("Word.Status.open", "open"), ShownText("Word.Status.done", "done"))}};
    for (const auto& [rules, question] : questions) {
        // The empty first entry writes no file, so the first round runs without rules.
        if (*rules)
            Example.Write("Invoice/.todo/_workflow.json", rules);
        Service()->ShowAndSelect("A0001");
        // Enter presses the default button of the box. The status must stay open, so that button
        // may not be the one that forces the change.
        const TModalAnswer hastyEnter([](TForm& ABox) { SendKey(ABox, vkReturn); });
        Choose("miComplete");
        EXPECT_THAT(hastyEnter.Texts, Contains(HasSubstr(question)));
        EXPECT_EQ(Stored("A0001")["status"], "open") << question;
    }
}

TEST_F(TodoWindows, AChangeForcedPastTheRulesAfterAnotherProjectBecameActiveChangesNothing)
{
    Add(FirstTitle());
    // From "open" the rules allow only "tbd", so deferring raises the question that the test
    // answers with Yes.
    Example.Write("Invoice/.todo/_workflow.json", R"({"version": 1, "transitions": {"open": ["tbd"]}})");
    // Used for both ways of changing the status, by the menu and by the editor. The project
    // changes while the question is open, and the Yes comes afterwards.
    const auto forceOnceAnotherProjectIsActive = [&](TForm& AForm) {
        Ide->Open(Example.SecondProject());
        if (Stored("A0001").Has("error"))
            Add(OtherTitle());
        PressButton(AForm, mrYes);
    };
    {
        Service()->ShowAndSelect("A0001");
        TModalAnswer forced(forceOnceAnotherProjectIsActive);
        TModalAnswer told(mrOk);
        Choose("miDefer");
        EXPECT_THAT(told.Texts, Contains(HasSubstr(ProjectChangedText())));
        // Stored reads from the active project, by now the second one, so this shows that the
        // forced status did not land on its A0001. The braces end both answers before the restart.
        EXPECT_EQ(Stored("A0001")["status"], "open");
    }
    Start();
    ASSERT_TRUE(PumpUntil([&] { return Titles() == FirstTitle(); }));
    TModalAnswer editor([&](TForm& AForm) {
        auto& status = Named<TComboBox>(AForm, "cmbStatus");
        // Picks the status by its caption in the language of the run, not by a fixed position.
        status.SetItemIndex(status.Items().IndexOf(ShownText("Word.Status.deferred", "deferred")));
        Press(AForm, "btnOK");
    });
    // Three windows appear one after another: the editor, the question about the rules and the
    // message. Their answers are declared in that order, before the editor opens.
    TModalAnswer forced(forceOnceAnotherProjectIsActive);
    TModalAnswer told(mrOk);
    Service()->ShowEditor("A0001");
    const auto projectChanged =
        ShownText("Edit.ProjectChanged", "The project of this todo is no longer the active one.");
    EXPECT_THAT(told.Texts, Contains(HasSubstr(projectChanged)));
    EXPECT_THAT(Ide->MessageLines("Kelm"), Contains(HasSubstr("TfrmDravEdit.SaveToFile (A0001): " + projectChanged)));
    EXPECT_EQ(Stored("A0001")["status"], "open");
}

TEST_F(TodoWindows, AFaultyRulesFileIsExplainedInTheWindowsLanguage)
{
    // The expected text names the place in the rules, transitions.x, and then the reason with the
    // list of known statuses.
    const auto problem = "transitions.x: " +
                         ShownFormat("Error.UnknownStatusOrNew", "unknown status (valid: %s, and new for a new todo)",
                                     "open, tbd, in_progress, testing, done, cancelled, deferred, ext");
    // Set up before the faulty file is written, because the box comes up by itself once the
    // plug-in notices the file.
    TModalAnswer told([](TForm& ABox) {
        SaveScreenshot(ABox, "todo-rules-faulty");
        PressButton(ABox, mrOk);
    });
    Example.Write("Invoice/.todo/_workflow.json", R"({"version": 1, "transitions": {"x": []}})");
    Add(FirstTitle());
    // No menu command opens the box, so the test pumps until its text has arrived. Exactly one box
    // may appear.
    ASSERT_TRUE(PumpUntil([&] { return !told.Texts.empty(); }));
    EXPECT_THAT(told.Texts, ElementsAre(HasSubstr(problem)));

    std::string shown;
    TModalAnswer rules([&](TForm& AForm) {
        shown = Named<TLabel>(AForm, "lblError").Caption();
        SaveScreenshot(AForm, "todo-rules-faulty-dialog");
        PressButton(AForm, mrCancel);
    });
    Choose("miRules");
    // The rules dialog gives the same reason as the box, with the file name in front.
    EXPECT_EQ(shown, ShownFormat("Workflow.FileFaulty",
                                 "The rules file is faulty, so no rules apply: %s. Choose rules to replace it.",
                                 "_workflow.json: " + problem));
}

TEST_F(TodoWindows, AFailedSaveOfTheEditorIsExplainedInTheWindowsLanguage)
{
    Add(FirstTitle());
    const TScopedWriteHook locked([](TWriteStep AStep, const std::string& APath) {
        return APath.ends_with("A0001.json") && AStep == TWriteStep::wsRename ? EACCES : 0;
    });
    // A failed save leaves the editor open with the entries in it. The second press is needed to
    // close it.
    TModalAnswer editor([](TForm& AForm) {
        Press(AForm, "btnOK");
        Press(AForm, "btnCancel");
    });
    TModalAnswer told(mrOk);
    Service()->ShowEditor("A0001");
    // The reason is derived from the same error code, since its wording depends on the language of
    // the run.
    const auto reason = RunInGerman() ? GermanReason(EACCES) : std::generic_category().message(EACCES);
    EXPECT_THAT(told.Texts, ElementsAre(HasSubstr(
                                ShownText("Error.Operation.SaveTodo", "SaveTodo") + ": " +
                                ShownFormat("Error.CannotReplace", "Cannot replace %s: %s", "A0001.json", reason))));
    EXPECT_THAT(Ide->MessageLines("Kelm"),
                Contains(HasSubstr(ShownText("Error.Operation.SaveTodo", "SaveTodo") + ": " +
                                   ShownFormat("Error.CannotReplace", "Cannot replace %s: %s", "A0001.json", reason))));
}

TEST_F(TodoWindows, DraggingARowOfASelectionMovesThatRow)
{
    AddListed({"a", "b", "c"});
    // Both "a" and "b" are selected, but the drag starts on "b". Just that row moves behind "c",
    // and it alone stays selected.
    SelectRows({0, 1});
    Drag(List(), List().Item(1).DisplayRect().CenterPoint(), List(), {60, List().Item(2).DisplayRect().Bottom - 2});
    EXPECT_EQ(Titles(), "acb");
    EXPECT_THAT(Service()->GetSelectedIds(), ElementsAre("A0002"));
}

TEST_F(TodoWindows, TheContextMenuActsOnTheSelectedRowItWasOpenedOn)
{
    AddListed({"a", "b", "c"});
    SelectRows({0, 2});
    // The click falls on "c", a row that is already part of the selection, so "a" stays selected
    // as well.
    SendMouseClick(List(), List().Item(2).DisplayRect().CenterPoint(), mbRight);
    auto& menu = Named<TPopupMenu>(*List().Owner(), "pmTodos");
    ASSERT_TRUE(PumpUntil([&] { return menu.IsOpen(); }));
    menu.CloseMenu();
    EXPECT_FALSE(Named<TMenuItem>(*List().Owner(), "miMoveDown").Enabled()) << "the row is the last one";
    // Moves "a" behind "c", which shifts "c" from row 2 to row 1 after the menu was opened.
    Service()->MoveTodo("A0001", "A0003", "");
    ASSERT_TRUE(PumpUntil([&] { return Titles() == "bca"; })) << "an agent's change while the menu is open";
    TModalAnswer yes(mrYes);
    Choose("miDelete");
    EXPECT_EQ(Titles(), "ba");
}

TEST_F(TodoWindows, ACopiedTodoFileIsListedAndSelectedByItsFileName)
{
    Add("a");
    const auto folder = Service()->TodoDir();
    // The copy still has the id A0001 inside. Both the id column and the selection must go by the
    // file name.
    CopyFile(CombinePath(folder, "A0001.json"), CombinePath(folder, "A0002.json"));
    ASSERT_TRUE(PumpUntil([&] { return List().Count() == 2; }));
    EXPECT_EQ(List().Item(1).Cell(7), "A0002");
    Service()->ShowAndSelect("A0002");
    EXPECT_THAT(Service()->GetSelectedIds(), ElementsAre("A0002"));
}

TEST_F(TodoWindows, CancellingANewTodoDeletesItOnlyIfItWasNeverSaved)
{
    Add(FirstTitle());
    {
        TModalAnswer cancel([](TForm& form) { SendKey(Named<TEdit>(form, "edtTitle"), vkEscape); });
        Choose("miNew");
        EXPECT_TRUE(Stored("A0002").Has("error"));
    }
    TModalAnswer page([](TForm& form) {
        Type(form, "edtTitle", "kept");
        Press(form, "bLastToDo");
    });
    Choose("miNew");
    EXPECT_EQ(Stored("A0002")["title"], "kept");
}

TEST_F(TodoWindows, ASaveKeepsWhatOthersChangedMeanwhileInTheFieldsLeftAlone)
{
    Add(FirstTitle());
    Add("second");
    TModalAnswer editor([](TForm& form) {
        // Runs while the editor still holds the older values. The other side changes description,
        // status, priority and owner, while the person changes title and owner.
        Service()->UpdateTodo("A0001", "", "by the agent", "in_progress", "high", "", "agent", dcsMcp, false);
        Service()->SetRelations("A0001", drkRelatesTo, {"A0002"});
        Named<TEdit>(form, "edtTitle").SetText("renamed");
        Named<TEdit>(form, "edtOwner").SetText("me");
        Press(form, "btnOK");
    });
    Service()->ShowEditor("A0001");
    const auto todo = Stored("A0001");
    EXPECT_EQ(todo["title"], "renamed");
    // Both sides changed the owner, and the value entered in the editor wins. The fields the
    // person left alone keep the other side's values.
    EXPECT_EQ(todo["owner"], "me");
    EXPECT_EQ(todo["description"], "by the agent");
    EXPECT_EQ(todo["status"], "in_progress");
    EXPECT_EQ(todo["priority"], "high");
    EXPECT_EQ(todo["relates_to"].ToString(), R"(["A0002"])");
}

TEST_F(TodoWindows, OpeningALinkFromTheEditorSavesTheTodoOnlyWhenAFieldChanged)
{
    const std::string title(InRunLanguage("Linked", "Verknüpft"));
    const std::string renamed(InRunLanguage("renamed", "umbenannt"));
    Add(title);
    // The link names a form class, so the project needs a unit that declares TDialog and a
    // matching form file to open.
    WriteBytes(Example.Path("Invoice/Dialog.pas"), "unit Dialog;\r\ninterface\r\nuses Vcl.Forms;\r\ntype\r\n"
                                                   "  TDialog = class(TForm)\r\n  end;\r\nimplementation\r\n"
                                                   "{$R *.dfm}\r\nend.\r\n");
    WriteBytes(Example.Path("Invoice/Dialog.dfm"), "object Dialog: TDialog\r\n  Caption = 'Dialog'\r\nend\r\n");
    TDravLink link;
    link.LinkType = "form";
    link.Target = "TDialog";
    link.FileName = "Dialog.dfm";
    Service()->AddLink("A0001", link, "");
    for (const bool edited : {false, true}) {
        const auto before = Stored("A0001");
        // A write in the next second would stamp another time.
        std::this_thread::sleep_for(std::chrono::milliseconds(1100));
        TModalAnswer editor([&](TForm& form) {
            if (edited)
                Named<TEdit>(form, "edtTitle").SetText(renamed);
            // Page 3 holds the links. A row has to be selected before the button can open its
            // target.
            Named<TPageControl>(form, "pcDetails").Choose(3);
            Named<TListView>(form, "lvLinks").Item(0).SetSelected(true);
            Press(form, "btnLinkOpen");
        });
        Service()->ShowEditor("A0001");
        EXPECT_TRUE(Ide->FormEditorOf(Example.Path("Invoice/Dialog.pas"))) << "the link opened the form";
        const auto after = Stored("A0001");
        // The stamps are equal exactly when nothing was edited.
        EXPECT_EQ(after["updatedAt"] == before["updatedAt"], !edited) << edited;
        EXPECT_EQ(after["title"], edited ? renamed : title);
    }
}

TEST_F(TodoWindows, AFailedLoadCannotBeSaved)
{
    Example.Write("Invoice/outside.json", R"({"title": "outside"})");
    Example.Write("Invoice/.todo/A0001.json", "[]");
    for (const auto* id : {"../outside", "A0001"}) {
        // The warning comes first and the editor after it. The editor opens empty with OK
        // disabled, so blank fields cannot be written over the file.
        TModalAnswer warning("OK");
        TModalAnswer dialog([](TForm& form) {
            EXPECT_EQ(Named<TEdit>(form, "edtTitle").Text(), "");
            EXPECT_FALSE(Named<TButton>(form, "btnOK").Enabled());
        });
        Service()->ShowEditor(id);
    }
}

TEST_F(TodoWindows, ATodoIsPickedWithTheKeyboardFromTheFilter)
{
    for (const auto title :
         {InRunLanguage("Edited", "Bearbeitet"), InRunLanguage("Other", "Andere"), std::string_view("Rabatt prüfen")})
        Add(std::string(title));
    TModalAnswer editor([](TForm& form) {
        Named<TPageControl>(form, "pcDetails").Choose(2);
        Press(form, "btnBlockedByAdd");
        Press(form, "btnOK");
    });
    // Answers the window that the editor's button opens, so it is declared after the editor's
    // answer and before the editor is shown.
    TModalAnswer picker([](TForm& form) {
        auto& filter = Named<TEdit>(form, "edtFilter");
        // Capitals, an umlaut among them, must find "Rabatt prüfen".
        SendText(filter, "PRÜF");
        // Down goes from the filter to the matches, and Enter takes the one selected there without
        // the mouse.
        SendKey(filter, vkDown);
        SendKey(form, vkReturn);
        // If Enter did not close the picker, Cancel does, so the test fails on its last check and
        // does not wait for a window that stays open.
        if (form.ModalResult() == mrNone)
            Press(form, "btnCancel");
    });
    Service()->ShowEditor("A0001");
    EXPECT_EQ(Stored("A0001")["blocked_by"].ToString(), R"(["A0003"])");
}

TEST_F(TodoWindows, EnterInTheLinksAndCriteriaListsPressesTheDefaultButton)
{
    Add(std::string(InRunLanguage("Linked", "Verknüpft")));
    TDravLink link;
    link.LinkType = "file";
    link.Target = "Invoice.dpr";
    Service()->AddLink("A0001", link, "");
    TDravCriterion criterion;
    criterion.Text = InRunLanguage("Builds", "Kompiliert");
    criterion.Kind = "build";
    Service()->AddCriterion("A0001", criterion, "");
    // Each list is paired with the page it stands on. Both need a row, so a criterion and a link
    // were added above.
    for (const auto& [list, tab] : {std::pair("lvCriteria", 1), {"lvLinks", 3}}) {
        TModalAnswer editor([&](TForm& form) {
            Named<TPageControl>(form, "pcDetails").Choose(tab);
            auto& view = Named<TListView>(form, list);
            view.SetFocus();
            SendKey(view, vkDown);
            // Down has to select the first row, otherwise Enter would be tested on a list without
            // a selected row. A failed ASSERT leaves just this handler.
            ASSERT_EQ(view.ItemIndex(), 0);
            // A double click edits the row; Enter belongs to OK, and no item dialog opens.
            SendKey(view, vkReturn);
            EXPECT_EQ(form.ModalResult(), mrOk) << list;
        });
        Service()->ShowEditor("A0001");
    }
}

TEST(TodoPicker, OffersEveryTodoByItsFileNameInTheOrderOfTheirIds)
{
    const TScratchFolder folder;
    folder.Write("A0002.json", R"({"id": "A0002", "title": "Second", "status": "done"})");
    // The lower-case name still yields the id A0001 in capitals.
    folder.Write("a0001.json", R"({"id": "A0001", "title": "First"})");
    folder.Write("A0003.json", R"({"title": "No id"})");
    folder.Write("A0004.json", "[]");
    folder.Write("A0005.json", R"({"id": "A0002", "title": "Copy"})");
    std::vector<std::string> offered;
    for (const auto& todo : LoadTodosForPicker(folder.Path()))
        offered.push_back(todo.Id + " " + todo.Title + " " + todo.Status);
    EXPECT_THAT(offered, ElementsAre("A0001 First ", "A0002 Second done", "A0003 No id ", "A0005 Copy "));
}

TEST_F(TodoWindows, APickerLeavesOutAnUnreadableTodoAndSaysSo)
{
    Add("Readable");
    // The text breaks off inside a string. Write returns the full path, which the expected message
    // contains.
    const auto cut = Example.Write("Invoice/.todo/A0002.json", R"({"id": "A0002", "title": "Cut o)");
    const auto said = [&] {
        return std::ranges::count_if(Ide->MessageLines("Kelm"), [&](const std::string& ALine) {
            // The picker runs in this test's module, which words the line in its own language.
            return Contains(ALine,
                            Loc::FormatBoth("Dock.NotAnObject", "Todo file skipped, not a JSON object: %s", cut).Shown);
        });
    };
    // The list window may have reported the same file already, so the test compares the count
    // before and after and expects one line more.
    const auto before = said();
    ASSERT_THAT(LoadTodosForPicker(Example.Path("Invoice/.todo")), testing::SizeIs(1));
    EXPECT_EQ(said(), before + 1);
}

/// In German and dark, or in the run's look.
class TodoWindowsInEachLook : public TodoWindows, public WithParamInterface<bool>
{
protected:
    // Pumps first, so that pending layout and painting are done before the picture is taken. The
    // suffix keeps the pictures of the two looks apart.
    void Shoot(TControl& AControl, const std::string& AName) const
    {
        Pump();
        SaveScreenshot(AControl, "todo-" + AName + (GetParam() ? "-de-dark" : ""));
    }

    /// A word's caption in the test's language.
    std::string Shown(std::string_view AKey, std::string_view AEnglish, std::string_view AGerman) const
    {
        // With the parameter set, the plug-in runs in German whatever the run's language is, so
        // the German word is given here and not looked up.
        return GetParam() ? std::string(AGerman) : ShownText(AKey, AEnglish);
    }

    /// A text of the test's own, in the test's language.
    std::string Sample(std::string_view AEnglish, std::string_view AGerman) const
    {
        return std::string(GetParam() || RunInGerman() ? AGerman : AEnglish);
    }

    void FillIn(TForm& AForm) const
    {
        auto& pages = Named<TPageControl>(AForm, "pcDetails");
        Type(AForm, "edtTitle", Sample("Round taxes", "Steuern runden"));
        // The entries follow the order of the pages: criteria, relations, links. The loop goes one
        // page further per entry, so reordering them would show the wrong page in the pictures.
        const std::tuple<const char*, std::function<void(TForm&)>> tabs[] = {
            {"btnCriterionAdd",
             [&](TForm& form) {
                 Type(form, "edtText", Sample("Sums match", "Summen stimmen"));
                 Named<TComboBox>(form, "cmbKind").Choose(1);
             }},
            {"btnBlockedByAdd",
             [&](TForm& form) {
                 auto& todos = Named<TListView>(form, "lvTodos");
                 EXPECT_EQ(todos.Item(0).Cell(2), Shown("Word.Status.open", "open", "Offen"));
                 todos.SetItemIndex(0);
             }},
            {"btnLinkAdd", [&](TForm& form) { Type(form, "edtTarget", Example.Program()); }}};
        for (const auto& [button, fill] : tabs) {
            pages.Choose(pages.TabIndex() + 1);
            // Must exist before the button is pressed, because the press does not return until the
            // dialog has closed.
            TModalAnswer answer([&](TForm& form) {
                fill(form);
                Shoot(form, form.Name());
                Press(form, "btnOK");
            });
            Press(AForm, button);
            Shoot(AForm, pages.ActivePage()->Name());
        }
        // The failed state matters later: the rules set by the test ask for this criterion, and
        // their refusal names it.
        Press(AForm, "btnCriterionFailed");
        EXPECT_EQ(Named<TListView>(AForm, "lvCriteria").Item(0).Cell(1),
                  Shown("Word.CriterionState.failed", "failed", "fehlgeschlagen"));
        EXPECT_EQ(Named<TComboBox>(AForm, "cmbStatus").Text(), Shown("Word.Status.open", "open", "Offen"));
        EXPECT_EQ(Named<TComboBox>(AForm, "cmbPriority").Text(), Shown("Word.Priority.normal", "normal", "Normal"));
        // Creates the notes. The caller finds the title in them as a heading, so the title must
        // have been entered by now.
        Press(AForm, "btnEditNotes");
    }

    /// Every column is wide enough for its heading and, where it has one, the sort mark beside it.
    void ExpectWholeHeadings() const
    {
        constexpr int SortMarkRoom = 14;
        // Measures with the list's own font, as widths in another font would say nothing about the
        // headings shown.
        TCanvas measure;
        measure.Font = List().Font();
        for (int column = 0; column < List().Columns().Count(); ++column) {
            const auto& heading = List().Columns()[column];
            // A heading 50 wide needs a cell wider than 50, or wider than 64 when the sort mark is
            // shown.
            EXPECT_GT(List().Item(0).CellRect(column).Width(),
                      measure.TextWidth(heading.Caption()) + (heading.SortMark() == smNone ? 0 : SortMarkRoom))
                << heading.Caption();
        }
    }

    /// Each status shows whole in its cell, and in its segment of the bar below the list while the bar has room for
    /// every segment's caption.
    void ExpectWholeStatuses() const
    {
        // A cell that shows its whole text is reported with an empty one here.
        for (int row = 0; row < List().Count(); ++row)
            EXPECT_EQ(List().CutCellAt(List().Item(row).CellRect(1).CenterPoint()).Text, "")
                << List().Item(row).Cell(1);
        TCanvas measure;
        auto& bar = Named<TKelmSegmentBar>(*List().Owner(), "segBarStatus");
        measure.Font = bar.Font();
        // Adds up what the captions need. One of width 40 counts as 45 in the sum, and its own
        // segment must be at least 44 wide further down.
        int needed = 0;
        for (int i = 0; i < bar.Segments().Count(); ++i) {
            const auto& segment = bar.Segments()[i];
            needed += measure.TextWidth(fmt::format("{} {}", segment.Caption(), segment.Value())) + 4 + 1;
        }
        // Checked first, because a bar that is too narrow would cut captions without any fault in
        // how it shares out the width.
        ASSERT_LT(needed, bar.ClientWidth()) << "the window leaves the bar room for every caption";
        for (int i = 0; i < bar.Segments().Count(); ++i) {
            const auto& segment = bar.Segments()[i];
            const auto caption = fmt::format("{} {}", segment.Caption(), segment.Value());
            EXPECT_GE(segment.SegmentRect().Width(), measure.TextWidth(caption) + 4) << caption;
        }
    }

    // Starts from a template and changes it with the mouse in one grid and the keyboard in the
    // other. The caller compares the stored rules, so a different template, row or column order
    // changes its expected values.
    void EditRules(TForm& AForm) const
    {
        Named<TComboBox>(AForm, "cmbTemplate").Choose(1);
        auto& conditions = Named<TStringGrid>(AForm, "grdConditions");
        SendMouseClick(conditions, conditions.CellRect(3, 5).CenterPoint());
        SendMouseClick(conditions, conditions.CellRect(8, 5).CenterPoint());
        // Starts from the cell selected when the dialog opens, so the keys have to come in this
        // order before the blank switches the cell they reach.
        SendKey(Named<TStringGrid>(AForm, "grdTransitions"), vkDown);
        SendKey(Named<TStringGrid>(AForm, "grdTransitions"), vkRight);
        SendKey(Named<TStringGrid>(AForm, "grdTransitions"), vkRight);
        SendText(Named<TStringGrid>(AForm, "grdTransitions"), " ");
        Shoot(AForm, "rules");
        // Enter in the grid accepts the dialog, after which the caller finds the rules stored.
        SendKey(conditions, vkReturn);
    }
};

TEST_P(TodoWindowsInEachLook, ATodoIsCreatedAndForcedPastTheRules)
{
    if (GetParam())
        Start({.Language = Workbench::TLanguage::lgGerman, .Theme = thDark});
    Add(Sample("Read the tax law", "Steuerrecht lesen"));
    TModalAnswer create([&](TForm& form) { FillIn(form); });
    Choose("miNew");
    const auto todo = Stored("A0002");
    EXPECT_EQ(todo["criteria"][0]["state"], "failed");
    EXPECT_EQ(todo["links"][0]["target"], "Invoice.dpr");
    EXPECT_EQ(todo["blocked_by"][0], "A0001");
    EXPECT_EQ(todo["notes"], "# " + Sample("Round taxes", "Steuern runden") + "\r\n");

    // Answers the editor opened next, this time just for a picture of its notes.
    TModalAnswer notes([&](TForm& form) { Shoot(form, "tsNotes"); });
    Choose("miEdit");
    TModalAnswer rules([&](TForm& form) { EditRules(form); });
    Choose("miRules");
    const auto stored = Service()->GetWorkflow()["rules"];
    EXPECT_EQ(stored["transitions"].ToString(), R"({"open":["tbd"]})");
    EXPECT_EQ(stored["conditions"].ToString(), R"({"done":{"criteria":["*"]}})");
    const std::pair<const char*, std::string> others[] = {
        {"tbd", Sample("Settle the discount", "Rabatt klären")},
        {"in_progress", Sample("Print the invoice", "Rechnung drucken")},
        {"testing", Sample("Check the sums", "Summen prüfen")},
        {"ext", Sample("Wait for the tax adviser", "Auf den Steuerberater warten")},
        {"deferred", Sample("Archive the old invoices", "Alte Rechnungen archivieren")}};
    int number = 3;
    for (const auto& [status, title] : others) {
        // Pads to four digits, from A0003 to A0007. The files are written directly, so the rules
        // have no say in these statuses.
        const auto id = fmt::format("A{:04}", number++);
        Example.Write(fmt::format("Invoice/.todo/{}.json", id),
                      fmt::format(R"({{"id":"{}","title":"{}","status":"{}"}})", id, title, status));
    }
    ASSERT_TRUE(PumpUntil([&] { return List().Count() == 6; }));
    Choose("miShowDeferred");
    ASSERT_TRUE(PumpUntil([&] { return List().Count() == 7; }));
    Service()->ShowAndSelect("A0002");
    Shoot(Main(), "list");
    EXPECT_EQ(List().Columns()[2].Caption(), Shown("TfrmDravFrame.lvTodos.Column2", "Priority", "Priorität"));
    ExpectWholeHeadings();
    // Sorts through the handler of the heading. The sort mark then takes room as well, so the
    // headings are measured a second time.
    List().OnColumnClick(List().Columns()[10]);
    ASSERT_NE(List().Columns()[10].SortMark(), smNone);
    Pump();
    // Column 10 lies far to the right, so the list is scrolled to the end for the picture.
    List().ScrollTo({List().WidthForColumns(), 0});
    Shoot(Main(), "list-sorted");
    ExpectWholeHeadings();
    std::vector<std::string> statuses;
    for (int row = 0; row < List().Count(); ++row)
        statuses.push_back(List().Item(row).Cell(1));
    EXPECT_THAT(statuses, testing::IsSupersetOf({Shown("Word.Status.open", "open", "Offen"),
                                                 Shown("Word.Status.tbd", "tbd", "Zu klären"),
                                                 Shown("Word.Status.in_progress", "in_progress", "In Arbeit"),
                                                 Shown("Word.Status.ext", "ext", "Extern")}));

    TModalAnswer no([&](TForm& AForm) {
        Shoot(AForm, "override");
        PressButton(AForm, mrNo);
    });
    Choose("miComplete");
    EXPECT_EQ(Stored("A0002")["status"], "open");
    const auto german = GetParam() || RunInGerman();
    // The refusal lists both broken rules: the move from open to done, and the criterion that was
    // marked as failed. Answering No has left the status at open.
    EXPECT_THAT(no.Texts, Contains(HasSubstr(german ? "- Offen -> Erledigt ist kein erlaubter Statuswechsel (erlaubt "
                                                      "ab Offen: Zu klären)\r\n- Erledigt verlangt das Kriterium C1 "
                                                      "Summen stimmen (Test) (Zustand: fehlgeschlagen)"
                                                    : "- open -> done is not an allowed status change (allowed "
                                                      "from open: tbd)\r\n- done needs criterion C1 Sums match "
                                                      "(test), which is failed")));
    // The same command with Yes stores the status in spite of the rules.
    TModalAnswer yes(mrYes);
    Choose("miComplete");
    EXPECT_EQ(Stored("A0002")["status"], "done");
    Choose("miShowDone");
    ASSERT_TRUE(PumpUntil([&] { return List().Count() == 7; }));
    // The list is still scrolled to the right from the earlier picture, and the status column
    // stands near the left edge.
    List().ScrollTo({0, 0});
    Shoot(Main(), "list-every-status");
    ExpectWholeStatuses();
}

INSTANTIATE_TEST_SUITE_P(GermanAndDark, TodoWindowsInEachLook, Bool());

} // namespace
} // namespace Kelm::Drav
