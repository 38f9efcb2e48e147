/*
 * Drives a list view, a check list box and a tree on a shown form with simulated mouse and key
 * input, then checks selection, layout, hints, painting and data callbacks. GoogleTest builds a
 * new fixture for each test, so rows and handlers that one test changes do not reach the next.
 * Handlers append to the shared Log, whose entries then show which events came and in what order.
 * Several tests pump the event loop after a change, before they read the layout or a screenshot.
 */
#include "platform/ui/Canvas.h"
#include "platform/ui/Hints.h"
#include "platform/ui/Images.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/core/ClassInfo.h"
#include "platform/ui/tests/HostForm.h"

namespace Kelm::Testing {
namespace {

// The four captions have different initials and are neither sorted nor reversed, so a selection
// can be written as letters and a sort visibly moves rows.
class ListView : public THostedTest
{
protected:
    // The initializer of List has already shown the empty control when this body runs, so the rows
    // arrive in a list on screen.
    ListView()
    {
        List.AddColumn("Name", 120);
        List.AddColumn("Size", 80);
        for (const auto* name : {"delta", "Alpha", "charlie", "bravo"})
            List.Add(name);
    }

    TPoint At(int AIndex) const { return List.Item(AIndex).DisplayRect().CenterPoint(); }

    // Joins the first letters of the selected captions; the tests expect row order, so rows 0 and
    // 1 give "dA" whichever was clicked first. front() needs a caption that is not empty, so a
    // test that clears a caption must not call this while that row is selected.
    std::string Selection() const
    {
        std::string initials;
        for (const auto* item : List.SelectedItems())
            initials += item->Caption().front();
        return initials;
    }

    TListView& List = Shown<TListView>();
};

TEST_F(ListView, MouseAndKeysSelectAsUsual)
{
    List.MultiSelect = true;
    // Each click starts from the selection that the one before left. The click on 1 sets the
    // anchor: Shift on 3 takes rows 1 to 3, Shift on 0 turns round to rows 0 and 1. Ctrl then adds
    // row 3 and takes row 0 away again.
    const std::tuple<int, TShiftState, const char*> clicks[] = {{1, {}, "A"},         {3, {ssShift}, "Acb"},
                                                                {0, {ssShift}, "dA"}, {3, {ssCtrl}, "dAb"},
                                                                {0, {ssCtrl}, "Ab"},  {1, {}, "A"}};
    for (const auto& [index, shift, expected] : clicks) {
        SendMouseClick(List, At(index), mbLeft, shift);
        EXPECT_EQ(Selection(), expected);
    }
    // The last click left row 1 focused, so Shift+Down extends to charlie. End selects the last
    // row alone, and the letter C finds charlie by its caption.
    const std::tuple<int, TShiftState, const char*> keys[] = {
        {vkDown, {ssShift}, "Ac"}, {vkEnd, {}, "b"}, {'C', {}, "c"}, {'A', {ssCtrl}, "dAcb"}};
    for (const auto& [key, shift, expected] : keys) {
        SendKey(List, key, shift);
        EXPECT_EQ(Selection(), expected);
    }
    // A right click on a row that is already selected keeps the whole selection, while a left
    // click at y 250, below the four rows, empties it.
    SendMouseClick(List, At(2), mbRight);
    EXPECT_EQ(Selection(), "dAcb");
    SendMouseClick(List, {20, 250});
    EXPECT_EQ(Selection(), "");
}

TEST_F(ListView, TheHeaderSortsAndResizesAndTheSelectionStaysWithItsItem)
{
    List.OnColumnClick = [&](TListColumn& column) {
        Log.push_back(column.Caption());
        List.AlphaSort();
    };
    List.SetItemIndex(0);
    // The second column spans 120 to 200, so x 150 hits its heading. The sort puts delta last, and
    // the selected index goes with it from 0 to 3.
    SendMouseClick(List, {150, 8});
    EXPECT_EQ(List.Item(0).Caption(), "Alpha");
    EXPECT_EQ(List.ItemIndex(), 3);
    // The border between the headings is at 120; dragged 50 to the right, it makes the first
    // column 170 wide. The single log entry shows that the drag was not taken for a click on a
    // heading.
    Drag(List, {120, 8}, List, {170, 8});
    EXPECT_EQ(List.Columns()[0].Width(), 170);
    EXPECT_THAT(Log, ElementsAre("Size"));
}

TEST_F(ListView, AnAutoSizedColumnFillsTheListAndGivesWayDownToHalfItsWidth)
{
    List.AddColumn("Path", 400).SetAutoSize(true);
    const auto rightEdge = [&] {
        Pump();
        return List.Item(0).CellRect(2).Right;
    };
    // The columns ask for 120 + 80 + 400 = 600, which is more than this form offers and less than
    // the next one does.
    Form.SetClientSize(500, 300);
    EXPECT_EQ(rightEdge(), List.ClientWidth()) << "narrower than its columns";
    Form.SetClientSize(900, 300);
    EXPECT_EQ(rightEdge(), List.ClientWidth()) << "wider than its columns";
    // Beside the first two columns only about 30 of the 230 pixels are left, less than the least
    // width of the growing column, so its right edge passes the client area.
    Form.SetClientSize(230, 300);
    const auto path = List.Item(0).CellRect(2);
    TCanvas measure;
    measure.Font = List.Font();
    EXPECT_GT(path.Width(), measure.TextWidth("The compiler stopped at the")) << "more than its caption shows";
    EXPECT_GT(path.Right, List.ClientWidth()) << "the list scrolls instead";
    // Half of 300 is 150. The left edge read earlier still holds, because the columns before this
    // one have not changed.
    List.Columns()[2].SetWidth(300);
    EXPECT_EQ(rightEdge() - path.Left, 150) << "it gives way down to half its width";
}

TEST_F(ListView, WithoutAGrowingColumnTheLastTakesTheRoomThatTheOthersLeave)
{
    Pump();
    // The last cell is drawn from 120 to the edge of the list, while Width() goes on reporting the
    // 80 that was set.
    EXPECT_EQ(List.Item(0).CellRect(1).Right, List.ClientWidth());
    EXPECT_EQ(List.Columns()[1].Width(), 80) << "its own width stays";
    Form.SetClientSize(150, 300);
    Pump();
    EXPECT_EQ(List.Item(0).CellRect(1).Width(), 80) << "and is all it keeps in a narrow list";
}

TEST_F(ListView, NoColumnIsNarrowerThanItsCaptionAndSortMark)
{
    // The third column keeps the one under test from being the last, which would stretch and hide
    // its least width.
    List.AddColumn("Updated", 100);
    auto& column = List.Columns()[1];
    column.SetCaption("Kriterien");
    column.SetWidth(30);
    TCanvas measure;
    measure.Font = List.Font();
    const int caption = measure.TextWidth("Kriterien");
    const auto width = [&] {
        Pump();
        return List.Item(0).CellRect(1).Width();
    };
    EXPECT_GT(width(), caption + 6);
    const int unsorted = width();
    column.SetSortMark(smDescending);
    EXPECT_GT(width(), unsorted) << "the sort mark takes room of its own";
    // The form's width less the list's is the room around the list; with WidthForColumns added,
    // the columns should just fit.
    Form.SetClientSize(Form.ClientWidth() - List.Width() + List.WidthForColumns(), 300);
    Pump();
    EXPECT_LE(List.Item(0).CellRect(2).Left + 100, List.ClientWidth()) << "no sideways scroll bar at that width";
}

TEST_F(ListView, TellsTheWholeTextOfACellThatShowsItCut)
{
    const std::string message = "The compiler stopped at the first error in Invoice.Formatting.pas";
    // Too long for the second column, even though that one stretches to the edge of the list.
    List.Item(1).SetCell(1, message);
    List.Item(2).SetCell(1, "12 KB");
    Pump();
    const auto cut = List.CutCellAt(List.Item(1).CellRect(1).CenterPoint());
    EXPECT_EQ(cut.Text, message);
    EXPECT_EQ(cut.Rect, List.Item(1).CellRect(1));
    // These are a text that fits, a caption that fits, the heading row and the empty space below
    // the rows.
    for (const auto point : {List.Item(2).CellRect(1).CenterPoint(), At(0), TPoint{List.ClientWidth() - 2, 5},
                             TPoint{20, List.ClientHeight() - 2}})
        EXPECT_EQ(List.CutCellAt(point).Text, "") << point.X << "," << point.Y;
}

TEST_F(ListView, ACellScrolledPastTheLeftEdgeShowsCut)
{
    List.AddColumn("Path", 600);
    List.Item(1).SetCell(2, "src");
    Pump();
    List.ScrollTo({60, 0});
    Pump();
    // The points below are worked out for an offset of 60, so the test stops if the list scrolled
    // to another place.
    ASSERT_EQ(List.ScrollPos().X, 60);
    EXPECT_EQ(List.CutCellAt({20, At(1).Y}).Text, "Alpha");
    // The third column starts at 200 - 60 = 140. It runs past the right edge, but its short text
    // is in full view and so does not count as cut.
    EXPECT_EQ(List.CutCellAt(List.Item(1).CellRect(2).TopLeft() + TPoint{20, 5}).Text, "");
}

TEST_F(ListView, ACutCellShowsItsWholeTextAsHintInPlaceOfTheListsOwnButNotOfAnItemsTip)
{
    // A hint such as "Files|Every file of the project" shows the part before the bar as its tip.
    // The bars in this text must not split it.
    const std::string message = "Net | Tax | Gross, each rounded once for the whole of the invoice";
    List.SetHint("Files|Every file of the project");
    List.Item(1).SetCell(1, message);
    List.Item(3).SetCell(1, message);
    List.OnInfoTip = [](TListItem& AItem, std::string& ATip) {
        if (AItem.Index() == 3)
            ATip = "Bravo's tip";
    };
    const auto tipAt = [&](int AItem, int AColumn) {
        // The old tip goes and the mouse rests on the heading first, so each call enters its cell
        // anew. Otherwise the wait could end at once on the tip of the call before.
        HideToolTip();
        HoverOver(List, {5, 5});
        HoverOver(List, List.Item(AItem).CellRect(AColumn).CenterPoint());
        EXPECT_TRUE(PumpUntil([] { return !ShownToolTip().empty(); })) << AItem << "," << AColumn;
        return ShownToolTip();
    };
    EXPECT_EQ(tipAt(1, 1), message);
    EXPECT_EQ(tipAt(1, 0), "Files");
    EXPECT_EQ(tipAt(3, 1), "Bravo's tip");

    TCustomHint custom;
    List.SetCustomHint(&custom);
    HoverOver(List, {5, 5});
    HoverOver(List, List.Item(1).CellRect(1).CenterPoint());
    ASSERT_TRUE(PumpUntil([&] { return !custom.Components().empty(); }));
    const auto& window = dynamic_cast<TCustomHintWindow&>(*custom.Components()[0]);
    EXPECT_EQ(custom.HintText(window), message);
    // The custom hint is a local that is destroyed before the list, so the list must let go of it
    // here.
    List.SetCustomHint(nullptr);
}

TEST_F(ListView, TheKeyboardOpensTheContextMenuAtTheFocusedRow)
{
    List.SetFocus();
    SendKey(List, vkEnd);
    const auto point = KeyboardMenuPointOf(List);
    ASSERT_TRUE(point);
    EXPECT_EQ(List.GetItemAt(*point), &List.Item(3)) << point->X << "," << point->Y;
}

TEST_F(ListView, GroupsFoldAndTheKeysSkipTheirHeadings)
{
    List.SetCheckboxes(true);
    List.OnItemChecked = [&](TListItem& item) { Log.push_back(item.Caption()); };
    List.AddGroup("Even", 0);
    List.AddGroup("Odd", 1);
    // Even gets delta and charlie, Odd gets Alpha and bravo, so the rows stand on screen in the
    // order 0, 2, 1, 3.
    for (int i = 0; i < List.Count(); ++i)
        List.Item(i).SetGroupID(i % 2);
    // Home and two Downs go from delta over charlie to Alpha, past the second heading, and Space
    // checks it.
    for (const int key : {vkHome, vkDown, vkDown, vkSpace})
        SendKey(List, key);
    SendMouseClick(List, {12, At(3).Y});
    EXPECT_THAT(Log, ElementsAre("Alpha", "bravo"));
    // One row height above the centre of delta lies the heading of its group. The click folds the
    // group, and a folded row has an empty rectangle.
    SendMouseClick(List, {50, At(0).Y - List.ItemHeight()});
    EXPECT_TRUE(List.Item(2).DisplayRect().IsEmpty());
}

TEST_F(ListView, TheFormMayDrawTheGroupHeadings)
{
    List.AddGroup("Even", 0);
    List.AddGroup("Odd", 1);
    for (int i = 0; i < List.Count(); ++i)
        List.Item(i).SetGroupID(i % 2);
    List.OnDrawGroupHeader = [&](TListGroup& AGroup, TCanvas& ACanvas, const TRect& ARect) {
        Log.push_back(AGroup.Header());
        ACanvas.FillRect(ARect, clRed);
    };
    Pump();
    const auto picture = List.Screenshot();
    // The list may paint more than once, so the log has to contain both headings but may repeat
    // them.
    EXPECT_THAT(Log, testing::IsSupersetOf({"Even", "Odd"}));
    const auto heading = List.Item(0).DisplayRect().Top - List.ItemHeight() / 2;
    EXPECT_EQ(picture.Pixel(List.Width() / 2, heading), clRed);
}

TEST_F(ListView, APictureOfFixedColoursStandsOutFromTheRowItIsDrawnOnSelectedOrNot)
{
    // The tan of a package's box measures 2.84:1 on the light theme's selection and less on a white row.
    TBitmap box(16, 16);
    box.Canvas().FillRect({2, 2, 14, 14}, HtmlColor(0xE2BE8C));
    auto& images = Form.Make<TImageList>();
    images.Add(box);
    List.SetSmallImages(&images);
    List.Item(1).SetImageIndex(0);
    // Without a caption, no text adds to the pixels counted below.
    List.Item(1).SetCaption("");
    List.SetFocus();
    InEachTheme([&](TTheme ATheme) {
        for (const bool selected : {false, true}) {
            List.Item(1).SetSelected(selected);
            Pump();
            const auto row = List.Item(1).CellRect(0);
            const auto picture = List.Screenshot().Cropped({row.Left, row.Top, row.Left + 28, row.Bottom});
            const auto ground = ColorToRGB(selected ? clHighlight : clWindow);
            EXPECT_GE(PixelsStandingOut(picture, ground), 24) << "theme " << ATheme << ", selected " << selected;
        }
    });
}

TEST_F(ListView, DraggingDropsTheWholeSelectionWhereItIsWelcome)
{
    List.MultiSelect = true;
    List.DragMode = dmAutomatic;
    // Only a place over a row is welcome, which is why the drop handler can use the item there
    // without a null check.
    List.OnDragOver = [&](TControl&, TPoint pos) { return List.GetItemAt(pos) != nullptr; };
    List.OnDragDrop = [&](TControl&, TPoint pos) { Log.push_back(Selection() + ">" + List.GetItemAt(pos)->Caption()); };
    List.Item(0).SetSelected(true);
    List.Item(1).SetSelected(true);
    // The first drag ends below the rows and must log nothing. Pressing on row 0 must not reduce
    // the selection to it, or the second drag would log "d>bravo".
    Drag(List, At(0), List, {20, 250});
    Drag(List, At(0), List, At(3));
    EXPECT_THAT(Log, ElementsAre("dA>bravo"));
    EXPECT_FALSE(List.Dragging());
}

TEST_F(ListView, AHandlerMayRefillTheListUnderTheMouse)
{
    List.SetItemIndex(0);
    // Set after row 0 was selected, so it is the double click that empties the list, while the
    // control is still handling that click.
    List.OnSelectItem = [&](TListItem&, bool) { List.Clear(); };
    SendMouseDoubleClick(List, At(2));
    Pump();
    EXPECT_EQ(List.Selected(), nullptr);
}

TEST_F(ListView, AVirtualListAsksOnlyForTheRowsInSight)
{
    std::set<int> asked;
    List.OnData = [&](TListItem& item) {
        asked.insert(item.Index());
        item.SetCaption(std::to_string(item.Index()));
    };
    // Recognises the last row by the caption that OnData gives it, so a lime pixel also shows that
    // the row was filled before it was painted.
    List.OnDrawCell = [](TListItem& item, TCellPaint& cell) {
        if (item.Caption() == "99999")
            cell.Canvas.FillRect(cell.Rect, clLime);
    };
    List.SetCount(100'000);
    // Jumps to row 99999; the count of rows asked for stays small only if those in between are
    // never filled.
    SendKey(List, vkEnd);
    Pump();
    const auto cell = List.Selected()->CellRect(1).CenterPoint();
    EXPECT_EQ(List.Screenshot().Pixel(cell.X, cell.Y), clLime);
    EXPECT_LT(asked.size(), 50U);
}

TEST_F(ListView, AVirtualItemShowsTextsInPlaceAndOwnsThemOnceOneIsChanged)
{
    std::vector<std::string> names = {"alpha", "beta"};
    List.OnData = [&](TListItem& AItem) {
        // The array ends with the handler, but its views point into names and at a literal, which
        // both live on.
        const std::string_view texts[] = {names[AItem.Index()], "kept"};
        AItem.SetSubItemViews(texts);
        if (AItem.Index() == 1) {
            // The two views are cells 1 and 2, so this text goes one past them, and the one added
            // next becomes cell 4.
            AItem.SetCell(3, "own");
            AItem.AddSubItem("added");
        }
    };
    List.SetCount(2);
    EXPECT_EQ(List.Item(0).Cell(1), "alpha");
    EXPECT_EQ(List.Item(0).Cell(2), "kept");
    EXPECT_EQ(List.Item(0).Cell(3), "");
    names[0] = "changed";
    EXPECT_EQ(List.Item(0).Cell(1), "changed") << "read again, the item is filled anew";
    const auto& second = List.Item(1);
    EXPECT_EQ(second.Cell(1) + second.Cell(2) + second.Cell(3) + second.Cell(4), "betakeptownadded");
}

TEST_F(ListView, WideningToItsRowsFindsTheWidestTextAmongManyOfMoreCharacters)
{
    // The widest text among thousands of others: first the longest, then one of fewer but wider letters.
    const std::tuple<const char*, const char*> cases[] = {
        {"Vendor.Lib042.Unit01234", "Widget (../../libs/Widget/Source)"},
        {"Illustrated.Little.Utilities.il", "WWWWWWWWWWWWWWWWWW"},
        {"filli.jiffi.lilli.tilli.fijil", "\u0174\u0174\u0174\u0174\u0174\u0174\u0174\u0174\u0174\u0174"
                                          "\u0174\u0174\u0174\u0174\u0174\u0174\u0174\u0174"},
    };
    constexpr int Rows = 5000;
    TCanvas measure;
    measure.Font = List.Font();
    // In the last case the widest text has 18 letters of two bytes each in UTF-8: more bytes than
    // the filler's 29, yet fewer characters.
    for (const auto& [filler, widest] : cases) {
        SCOPED_TRACE(widest);
        const int widestWidth = measure.TextWidth(widest);
        // Checks the premise with the font in use, since widths differ between fonts.
        ASSERT_GT(widestWidth, measure.TextWidth(filler));
        int filled = 0;
        List.Clear();
        // Both columns start narrow again; a width left from the case before could otherwise pass
        // the lower bounds.
        List.Columns()[0].SetWidth(40);
        List.Columns()[1].SetWidth(40);
        List.OnData = [&](TListItem& AItem) {
            ++filled;
            AItem.SetCaption(std::to_string(AItem.Index()));
            // The widest text stands in row 1666 alone, away from both ends, so looking at the
            // first or last rows does not find it.
            AItem.SetSubItems({AItem.Index() == Rows / 3 ? widest : filler});
        };
        List.SetCount(Rows);
        List.WidenColumnsToContents({0, 1});
        EXPECT_EQ(filled, Rows) << "each item filled once for both columns";
        const int padded = widestWidth + 12;
        EXPECT_GE(List.Columns()[1].Width(), padded);
        EXPECT_LE(List.Columns()[1].Width(), padded + 3) << "as wide as the widest text, give or take its kerning";
        EXPECT_GE(List.Columns()[0].Width(), measure.TextWidth(std::to_string(Rows - 1)) + 12);
    }
}

using ListBox = THostedTest;

TEST_F(ListBox, ChecksAndSelectionMoveWithTheirLines)
{
    auto& list = Shown<TCheckListBox>();
    list.Items().SetText("a\nb\nc");
    // Reads ItemIndex, so the click on the box must have selected the row before this event comes.
    list.OnClickCheck = [&] { Log.push_back(list.Items()[list.ItemIndex()]); };
    SendMouseClick(list, {12, list.ItemRect(1).CenterPoint().Y});
    // Line b moves from 1 to 0, and its check and the selection must move along.
    list.Items().Delete(0);
    EXPECT_THAT(Log, ElementsAre("b"));
    EXPECT_TRUE(list.Checked(0) && !list.Checked(1));
    EXPECT_EQ(list.ItemIndex(), 0);
}

class Tree : public THostedTest
{
protected:
    // Members are initialised in the order of their declaration, and each node is added through
    // one above it, so this order must stay.
    TVirtualStringTree& Nodes = Shown<TVirtualStringTree>();
    TTreeNode& Root = Nodes.Add("root");
    TTreeNode& Branch = Root.AddChild("branch");
    TTreeNode& Leaf = Branch.AddChild("leaf");
    TTreeNode& Last = Nodes.Add("last");
};

TEST_F(Tree, CanBeWalkedByMethodName)
{
    const auto& info = Nodes.ClassInfo();
    // The walk ends when a returned value holds a null pointer. No node has been opened yet, and
    // still the walk must reach the leaf.
    for (auto node = info.FindMethod("GetFirst")->Invoke(Nodes, {}); std::get<void*>(node);
         node = info.FindMethod("GetNext")->Invoke(Nodes, {node}))
        Log.push_back(std::get<std::string>(info.FindIndexedProperty("Text")->Read.Invoke(Nodes, {node})));
    EXPECT_THAT(Log, ElementsAre("root", "branch", "leaf", "last"));
    EXPECT_EQ(info.FindMethod("ZombieGetText")->Invoke(Nodes, {static_cast<void*>(&Leaf), std::int64_t{0}}),
              TValue(std::string("leaf")));
    // The index comes first among the arguments, then the value to write.
    info.FindIndexedProperty("Expanded")->Write->Invoke(Nodes, {static_cast<void*>(&Root), true});
    EXPECT_FALSE(Branch.DisplayRect(true).IsEmpty());
    EXPECT_TRUE(Nodes.InheritsFrom("TBaseVirtualTree"));
}

TEST_F(Tree, KeysOpenAndCloseBranchesAndTheFocusNeverHides)
{
    Nodes.OnChange = [&](TTreeNode* node) { Log.push_back(node->Text()); };
    // Down selects root, Right opens it, Right goes to branch, Right opens that, Down reaches
    // leaf, Left returns to branch and Down goes to leaf again. Opening a node changes no
    // selection and logs nothing.
    for (const int key : {vkDown, vkRight, vkRight, vkRight, vkDown, vkLeft, vkDown})
        SendKey(Nodes, key);
    EXPECT_THAT(TakeLog(), ElementsAre("root", "branch", "leaf", "branch", "leaf"));
    SendMouseClick(Nodes, {10, Root.DisplayRect(false).CenterPoint().Y});
    EXPECT_THAT(TakeLog(), ElementsAre("root"));
    // Refusing the change must keep the selection on root.
    Nodes.OnChanging = [](TTreeNode*) { return false; };
    SendKey(Nodes, vkDown);
    EXPECT_EQ(Nodes.Selected(), &Root);
}

TEST_F(Tree, RowsFollowAddedHiddenAndDeletedNodes)
{
    // Selecting the leaf opens the nodes above it, which gives the rows root, branch, leaf, last.
    Nodes.SetSelected(&Leaf);
    const auto nodeInRow = [&](int row) { return Nodes.GetNodeAt({100, row * Nodes.ItemHeight() + 2}); };
    EXPECT_EQ(nodeInRow(3), &Last);
    auto& twig = Root.AddChild("twig");
    EXPECT_EQ(nodeInRow(3), &twig);
    // The leaf goes with its parent, so the selection becomes null. Neither Branch nor Leaf may be
    // used after this.
    Branch.Delete();
    EXPECT_EQ(Nodes.Selected(), nullptr);
    EXPECT_EQ(twig.Index(), 0);
    Root.SetHidden(true);
    EXPECT_EQ(nodeInRow(0), &Last);
    EXPECT_EQ(nodeInRow(1), nullptr);
    // Root, twig and last: hidden nodes still count.
    EXPECT_EQ(Nodes.Count(), 3);
}

} // namespace
} // namespace Kelm::Testing
