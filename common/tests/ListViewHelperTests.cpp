/*
 * Tests the helper that gives a list view sorting, a stored layout and hints for its items, on a
 * visible form with three rows and three columns. Clicks and hovering go through the control
 * itself. State condenses the order of the rows and the arrows into one string, so a single
 * comparison covers the whole result.
 */
#include "common/hints/Kelm.CompLib.MdHint.Component.h"
#include "common/hints/Kelm.CompLib.MdHint.h"
#include "common/ide/Kelm.OTAHelper.ListView.h"
#include "common/markdown/Kelm.CompLib.Markdown.Parser.h"
#include "platform/ui/testing/UiTest.h"
#include "workbench/core/DesktopFile.h"

namespace Kelm {
namespace {

class ListViewHelper : public Testing::TUiTest
{
protected:
    ListViewHelper()
    {
        for (const auto caption : {"#", "Name", "Kind"})
            List.AddColumn(caption, 60);
        // Each column yields its own order. Names sort as a, b, C, thus 312, only if case is
        // ignored; row 2 has no kind and comes first there.
        List.Add("1", {"b", "Y"}).SetImageIndex(2);
        List.Add("2", {"C"}).SetImageIndex(0);
        List.Add("3", {"a", "x"}).SetImageIndex(1);
        Form.SetLayout(Column({List}));
        Form.SetClientSize(300, 200);
        Testing::ShowAndWait(Form);
    }
    // Runs while the form still exists, so the shared hint is gone before the controls it was
    // attached to.
    ~ListViewHelper() override { FreeMdHint(); }

    // Hits the middle of a header 60 wide: column 1 is clicked at x = 90.
    void ClickColumn(int AColumn) { SendMouseClick(List, {60 * AColumn + 30, 8}); }

    /// The captions in their order, then each column's arrow.
    std::string State()
    {
        std::string text = List.Item(0).Caption() + List.Item(1).Caption() + List.Item(2).Caption() + " ";
        // The sort mark is the index: 0 for no arrow, 1 for up, 2 for down.
        for (int i = 0; i < 3; ++i)
            text += "-^v"[List.Columns()[i].SortMark()];
        return text;
    }

    TForm Form;
    TListView& List = Form.Make<TListView>();
    TListViewHelper Helper{List};
};

TEST_F(ListViewHelper, ClicksSortReverseAndReset)
{
    int resets = 0;
    Helper.ResetColumn = 0;
    Helper.OnReset = [&] { ++resets; };
    // The last click, on the reset column, clears the arrow and calls OnReset but leaves the rows
    // as the previous sort put them.
    for (const auto& [column, state] : {std::pair{1, "312 -^-"}, {1, "213 -v-"}, {2, "231 --^"}, {0, "231 ---"}}) {
        ClickColumn(column);
        EXPECT_EQ(State(), state);
    }
    EXPECT_EQ(resets, 1);

    // Column 1 now sorts by image index instead of text. The second click reverses it, so the
    // indexes 2, 1, 0 give the rows 1, 3, 2.
    Helper.ImageIndexColumn = 1;
    ClickColumn(1);
    ClickColumn(1);
    EXPECT_EQ(State(), "132 -v-");
}

TEST_F(ListViewHelper, ALayoutSurvivesTheDesktopAndIsFittedToTheList)
{
    Workbench::TDesktopFile desktop("");
    // A sort column without any widths does not count as a stored layout.
    desktop.WriteInteger("List", "SortColumn", 1);
    EXPECT_FALSE(ReadListViewLayout(desktop, "List").Loaded);

    // Four widths for three columns: the fourth is dropped, and the 0 leaves column 1 at its 60.
    Helper.Apply({true, {70, 0, 90, 100}, 1, false});
    EXPECT_EQ(State(), "213 -v-");
    Helper.SaveTo(desktop, "List");
    auto layout = ReadListViewLayout(desktop, "List");
    EXPECT_EQ(layout.ColumnWidths, (std::vector{70, 60, 90}));
    EXPECT_EQ(desktop.ReadString("List", "Column2Width"), "90");
    EXPECT_EQ(std::pair(layout.SortColumn, layout.SortAscending), std::pair(1, false));

    Helper.ResetColumn = 1;
    // The reset column, one past the last column and a negative one: each leaves the list
    // unsorted.
    for (const int column : {1, 3, -2}) {
        layout.SortColumn = column;
        Helper.Apply(layout);
        EXPECT_EQ(Helper.SortColumn(), -1) << column;
    }
}

TEST_F(ListViewHelper, ItemHintsAreStandardOrMarkdownAndAskedForOnce)
{
    int questions = 0;
    Helper.HintDelay = 0;
    Helper.OnGetItemHint = [&](int index) { return ++questions, "item " + std::to_string(index); };
    const auto row = List.Item(1).DisplayRect();
    THintInfo standard{.CursorPos = row.CenterPoint()};
    List.HintRequested.Emit(standard);
    EXPECT_EQ(standard.Text, "item 1");
    EXPECT_EQ(standard.CursorRect, row);

    AttachMdHint(Form);
    auto& hint = GetMdHint();
    Testing::HoverOver(List, row.CenterPoint());
    // Still the same row, so the helper must not ask again; the two questions are one for the
    // standard hint and one for the Markdown hint.
    Testing::HoverOver(List, row.CenterPoint() + TPoint{3, 1});
    hint.Check();
    ASSERT_EQ(hint.ShownControl(), &List);
    EXPECT_EQ(hint.HintText(*hint.Window()), "item 1");
    EXPECT_EQ(questions, 2);

    Testing::HoverOver(Form, {1, 1});
    EXPECT_FALSE(hint.ShownControl());
}

TEST_F(ListViewHelper, TheMarkdownHintShowsACutCellWholeInPlaceOfTheListsOwn)
{
    // Too long for its column, and full of characters that Markdown would take as markup, hence
    // the comparison with MarkdownOfPlainText.
    const std::string path = "Reports/Quarterly_*summary*|draft.pas";
    List.Item(0).SetCell(1, path);
    List.SetHint("### Files");
    AttachMdHint(Form);
    auto& hint = GetMdHint();
    hint.Delay = hint.FadeInMs = 0;
    const auto shows = [&](int AItem, const std::string& AMarkdown) {
        Testing::HoverOver(List, List.Item(AItem).CellRect(1).CenterPoint());
        // Checks again and again for up to five seconds, since the hint need not change at the
        // first check.
        return Testing::PumpUntil(
            [&] {
                hint.Check();
                return hint.ShownControl() == &List && hint.HintText(*hint.Window()) == AMarkdown;
            },
            std::chrono::seconds(5));
    };
    EXPECT_TRUE(shows(0, MarkdownOfPlainText(path)));
    // The short cell of this row fits, so the list's own hint returns.
    EXPECT_TRUE(shows(1, "### Files"));
    EXPECT_TRUE(shows(0, MarkdownOfPlainText(path)));
}

} // namespace
} // namespace Kelm
