/*
 * Runs the to-do tools against a workbench IDE whose project holds three to-do comments, one in a
 * file on disk and two in an unsaved editor buffer. The fixture plants them before each test, and
 * the tests rely on the resulting order: index 0 from InvoiceModel.pas, then 1 and 2 from
 * InvoiceReport.pas. Tool calls are checked by their answer and by what they do to the source
 * text, the cursor and the list's window. A second fixture plants nothing, so its list is empty
 * and any index is out of range.
 */
#include "mcp/tests/support/ProjectFixture.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/ListView.h"

namespace Kelm::Testing {
namespace {

using namespace testing;

class IdeToDoTools : public TProjectToolTest
{
protected:
    // ReplaceAll changes nothing where its pattern is not found, so the files must contain the
    // keywords followed by CR LF; otherwise the counts of three below fail.
    IdeToDoTools()
    {
        // One unit from the disk, one with unsaved comments in its editor.
        Write("InvoiceModel.pas", ReplaceAll(Read("InvoiceModel.pas"), "interface\r\n",
                                             "interface\r\n\r\n{ TODO -cModel : Round per line? }\r\n"));
        // The editor is changed but not saved, so items 1 and 2 show that the list reads open
        // buffers and not just the disk.
        auto& editor = Ide.OpenEditor(Path("InvoiceReport.pas"));
        editor.SetContent(ReplaceAll(editor.GetContent(), "implementation\r\n",
                                     "implementation\r\n// TODO 2 -oAnna -cReport : Print the date\r\n"
                                     "(* DONE: Sum the lines *)\r\n"));
    }

    // Looks the editor up anew on each call and dereferences it unchecked; the constructor has
    // opened it.
    Workbench::TSourceEditor& Report() { return *Ide.Modules().FindEditor(Path("InvoiceReport.pas")); }
};

TEST_F(IdeToDoTools, AnAgentListsChecksAndOpensAToDo)
{
    const auto list = Answer("todo_list");
    EXPECT_EQ(list["totalItems"], 3);
    EXPECT_EQ(list["skipped"], TJson::Array());
    ASSERT_EQ(list["items"].Count(), 3u);
    // Compared as text, so this also pins the order of the members. Without a priority or owner in
    // the comment, the values are 0 and an empty string.
    EXPECT_EQ(list["items"][0].ToString(), TJson::Object({{"index", 0},
                                                          {"text", "Round per line?"},
                                                          {"priority", 0},
                                                          {"category", "Model"},
                                                          {"module", Path("InvoiceModel.pas")},
                                                          {"owner", ""},
                                                          {"kind", 0},
                                                          {"checked", false},
                                                          {"canEdit", true},
                                                          {"canDelete", false},
                                                          {"canShow", true}})
                                               .ToString());
    // The DONE comment is listed too, and its keyword alone makes it checked.
    EXPECT_EQ(Listed(list["items"], "text"), "Round per line? Print the date Sum the lines");
    EXPECT_EQ(Listed(list["items"], "checked"), "false false true");
    EXPECT_EQ(list["items"][1]["owner"], "Anna");
    EXPECT_EQ(list["items"][1]["priority"], 2);

    // Taken before the first toggle, as the state that the two undos must restore.
    const auto before = Report().GetContent();
    // Toggling rewrites only the keyword; priority, owner and category stay as they are.
    EXPECT_EQ(Succeed("todo_toggle_checked", R"({"index": 1})").Text, "Checked: Print the date");
    EXPECT_THAT(Report().GetContent(), HasSubstr("// DONE 2 -oAnna -cReport : Print the date"));
    EXPECT_EQ(Succeed("todo_toggle_checked", R"({"index": 2})").Text, "Unchecked: Sum the lines");
    EXPECT_THAT(Report().GetContent(), HasSubstr("(* TODO: Sum the lines *)"));
    // Two toggles, two undos: the text matches only if each toggle made exactly one undo step.
    Report().Buffer().Undo();
    Report().Buffer().Undo();
    EXPECT_EQ(Report().GetContent(), before) << "each check is one undo step";

    EXPECT_EQ(Succeed("todo_open_item", R"({"index": 0})").Text, "Showing TODO: Round per line?");
    const auto* shown = Ide.Modules().CurrentEditor();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->File().Path(), Path("InvoiceModel.pas"));
    EXPECT_EQ(shown->GetEditView(0)->GetCursorPos().Line, 6);

    // With three items, 3 is the first index past the end. The next call's -1 is refused by the
    // argument check instead, whose message names the parameter.
    EXPECT_THAT(Fail("todo_open_item", R"({"index": 3})").Text, StartsWith("Error: Index out of range. ItemCount: 3"));
    EXPECT_THAT(Fail("todo_toggle_checked", R"({"index": -1})").Text, HasSubstr("index"));
    EXPECT_EQ(Succeed("todo_refresh").Text, "TODO list updated. ItemCount: 3");
}

/// Pins German: it checks the Kelm tab's German beside the English that agents read.
struct IdeToDoToolsInGerman : TProjectToolTest
{
    // Derives from the plain project fixture, so no to-do is planted and the item count in the
    // messages is 0.
    IdeToDoToolsInGerman() : TProjectToolTest({.Language = Workbench::TLanguage::lgGerman}) {}
};

TEST_F(IdeToDoToolsInGerman, AToolsErrorShowsInGermanInTheKelmTabWhileAgentsReadItInEnglish)
{
    // Even index 0 is out of range in an empty list, which lets both tools give the same message.
    ExpectShownErrors({{"todo_open_item", TJson::Object({{"index", 3}}), "Error: Index out of range. ItemCount: 0",
                        "Fehler: Der Index liegt außerhalb des Bereichs. Anzahl der Einträge: 0"},
                       {"todo_toggle_checked", TJson::Object({{"index", 0}}), "Error: Index out of range. ItemCount: 0",
                        "Fehler: Der Index liegt außerhalb des Bereichs. Anzahl der Einträge: 0"}});
}

TEST_F(IdeToDoTools, ReadingTheListOpensTheClosedPaneAndGivesTheFocusBack)
{
    auto& window = Ide.Form("TToDoListWindow");
    for (const char* tool : {"todo_list", "todo_refresh"}) {
        // Hidden in every round, because the tool called in the round before has left the window
        // open.
        window.Hide();
        ASSERT_FALSE(window.Showing());
        // Must be read after hiding the window and before the call: it is the form that has to be
        // active again afterwards.
        const TForm* active = Screen::ActiveForm();
        ASSERT_TRUE(active);
        Succeed(tool);
        EXPECT_TRUE(window.Showing()) << tool;
        EXPECT_EQ(Screen::ActiveForm(), active) << tool;
    }
}

TEST_F(IdeToDoTools, TheWindowOpensByItsCommandAndADoubleClickShowsTheLine)
{
    // The window starts closed, so the check after the call proves that the tool opened it.
    EXPECT_FALSE(Ide.Form("TToDoListWindow").Showing());
    EXPECT_EQ(Succeed("todo_show_window").Text, "To-Do List opened");
    auto& window = Ide.Form("TToDoListWindow");
    EXPECT_TRUE(window.Showing());
    auto& list = *static_cast<TListView*>(window.FindComponent("ToDoListView"));
    ASSERT_EQ(list.Count(), 3);
    // The rows follow the order of the tool's indexes. Cell 2 shows the bare file name, where the
    // tool's "module" gives the full path.
    EXPECT_EQ(list.Item(1).Cell(0), "Print the date");
    EXPECT_EQ(list.Item(1).Cell(2), "InvoiceReport.pas");
    EXPECT_TRUE(list.Item(2).Checked());

    // The event is fired by hand without a click position, so the row has to be selected first.
    list.SetItemIndex(1);
    Fire(list.OnDblClick);
    EXPECT_EQ(Ide.Modules().CurrentEditor()->GetEditView(0)->GetCursorPos().Line, 12);

    list.Item(1).SetChecked(true);
    EXPECT_THAT(Report().GetContent(), HasSubstr("// DONE 2 -oAnna"));
}

} // namespace
} // namespace Kelm::Testing
