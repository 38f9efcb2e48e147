/*
 * Drives the to-do list window in a test workbench, on an example unit into which the fixture
 * writes three comments. One suite checks the rows and takes a screenshot for each pair of
 * language and theme. The other clicks in the list and follows the effect into the editor, and
 * back again through Undo.
 */
#include "platform/ui/ListView.h"
#include "platform/ui/SyntheticInput.h"
#include "workbench/testing/TestWorkbench.h"

#include <gmock/gmock.h>

namespace Kelm::Workbench {
namespace {

using namespace Testing;

struct TLook
{
    TLanguage Language;
    TTheme Theme;
    std::string Name;
};

class TToDoListTest : public TUiTest
{
protected:
    explicit TToDoListTest(const TLook& ALook) : Ide({.Language = ALook.Language, .Theme = ALook.Theme})
    {
        Ide.Open(Example.Group());
        auto& editor = Ide.OpenEditor(Report);
        // The three comments cover the three comment styles of Pascal and differ in their parts:
        // the first has a priority, an owner and a category, the second is done, the third has
        // only an owner. They become rows 0 to 2 in this order.
        editor.SetContent(ReplaceAll(editor.GetContent(), "implementation\r\n",
                                     "implementation\r\n// TODO 2 -oAnna -cReport : Print the date\r\n"
                                     "(* DONE -cReport : Sum the lines *)\r\n"
                                     "{ TODO -oBen : Ask for the currency }\r\n"));
        EXPECT_TRUE(Ide.Execute("ViewToDoListCommand"));
        Pump();
    }

    TListView& List() { return Named<TListView>(Ide.Form("TToDoListWindow"), "ToDoListView"); }
    std::string Content() const { return Ide.Modules().FindEditor(Report)->GetContent(); }

    // Members are destroyed in reverse order, so the workbench goes before the example whose files
    // it has open.
    TExample Example;
    TTestWorkbench Ide;
    const std::string Report = Example.Path("Invoice/InvoiceReport.pas");
};

class ToDoListWindow : public TToDoListTest, public testing::WithParamInterface<TLook>
{
protected:
    ToDoListWindow() : TToDoListTest(GetParam()) {}
};

// These tests run once, in the language and theme chosen for the whole run.
class ToDoListUse : public TToDoListTest
{
protected:
    ToDoListUse()
        : TToDoListTest(
              {RunInGerman() ? TLanguage::lgGerman : TLanguage::lgEnglish, RunInDarkTheme() ? thDark : thLight})
    {}
};

/// For the eye; SaveScreenshot checks that it draws.
TEST_P(ToDoListWindow, ShowsTheCommentsOfTheOpenProjects)
{
    ASSERT_EQ(List().Count(), 3);
    EXPECT_EQ(List().Item(0).Cell(0), "Print the date");
    EXPECT_EQ(List().Item(0).Cell(1), "2");
    EXPECT_EQ(List().Item(0).Cell(2), "InvoiceReport.pas");
    EXPECT_EQ(List().Item(0).Cell(3), "Anna");
    EXPECT_TRUE(List().Item(1).Checked());
    Ide.Screenshot("todo-list-" + GetParam().Name);
}

TEST_F(ToDoListUse, ADoubleClickShowsTheLineAndTheCheckMarkRewritesTheComment)
{
    const auto before = Content();
    SendMouseDoubleClick(List(), List().Item(2).CellRect(0).CenterPoint());
    Pump();
    ASSERT_EQ(Ide.Modules().CurrentEditor(), Ide.Modules().FindEditor(Report));
    EXPECT_EQ(Ide.Modules().CurrentEditor()->GetEditView(0)->GetCursorPos().Line, 14);

    const auto mark = List().Item(0).CellRect(0);
    // The click lands half a row height from the left edge, on the check mark. The middle of the
    // cell would hit the text instead.
    SendMouseClick(List(), {mark.Left + mark.Height() / 2, mark.CenterPoint().Y});
    Pump();
    EXPECT_THAT(Content(), testing::HasSubstr("// DONE 2 -oAnna -cReport : Print the date"));
    EXPECT_TRUE(List().Item(0).Checked());
    // A single Undo must restore the whole text, so the check mark may rewrite the comment in one
    // step only.
    Ide.Modules().FindEditor(Report)->Buffer().Undo();
    EXPECT_EQ(Content(), before);
}

// The lambda makes the name the test's suffix. GoogleTest wants such names unique and made of
// letters, digits and underscores, hence "en_dark".
INSTANTIATE_TEST_SUITE_P(, ToDoListWindow,
                         testing::Values(TLook{TLanguage::lgEnglish, thLight, "en"},
                                         TLook{TLanguage::lgEnglish, thDark, "en_dark"},
                                         TLook{TLanguage::lgGerman, thLight, "de"},
                                         TLook{TLanguage::lgGerman, thDark, "de_dark"}),
                         [](const auto& AInfo) { return AInfo.param.Name; });

} // namespace
} // namespace Kelm::Workbench
