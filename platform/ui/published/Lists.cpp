// The published members of lists, trees and grids.
#include "platform/ui/ListBox.h"
#include "platform/ui/ListView.h"
#include "platform/ui/StringGrid.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/core/ClassBuilder.h"
#include "platform/ui/published/OwnColor.h"

namespace Kelm {

namespace {

// Node arguments reach the tree's published members as plain pointers, so a caller can pass null.
// Going through here turns that into an invalid value error before anything is read from the node.
// Only null is caught: a pointer to a node already deleted passes the test, so callers must hold
// live nodes.
TTreeNode& Required(TTreeNode* ANode)
{
    if (!ANode)
        Published::RaiseInvalidValue();
    // RaiseInvalidValue has to leave by an exception, since this dereferences the pointer with no
    // second test.
    return *ANode;
}

} // namespace

// What the list box, the list view and the trees have in common is published here once, and their
// own StaticClass functions name this class as their base. A default given here therefore has to
// suit each of those classes.
const TClassInfo& TRowControl::StaticClass()
{
    // A local static is built on the first call and the same object is returned from then on, so
    // the reference stays good and callers may compare or keep it. Color is read through OwnColor:
    // a control still at clDefault reports clWindow, which equals the default in the same entry,
    // so an untouched control counts as unchanged. ItemHeight has no constant default in its entry
    // and is named in DefaultOfNew instead.
    static const TClassInfo info =
        TClassBuilder<TRowControl, TCustomControl>("TRowControl")
            .Property("Color", &Published::OwnColor<clWindow>, &TControl::SetColor, clWindow)
            .Field("HideSelection", &TRowControl::HideSelection, false)
            .Property("ItemHeight", &TRowControl::ItemHeight, &TRowControl::SetItemHeight)
            .Property("ParentColor", &TControl::ParentColor, &TControl::SetParentColor, false)
            .Field("MultiSelect", &TRowControl::MultiSelect, false)
            .DefaultOfNew("ItemHeight");
    return info;
}

// Items is published as a part, with a getter and no setter: the list itself cannot be replaced
// through this entry, only reached and worked on. ItemIndex has -1 as its default because 0 is
// already the first row.
const TClassInfo& TListBox::StaticClass()
{
    static const TClassInfo info = TClassBuilder<TListBox, TRowControl>("TListBox")
                                       .DefaultSize(121, 97)
                                       .InUnit("Vcl.StdCtrls")
                                       .Part("Items", &TListBox::Items)
                                       .Property("ItemIndex", &TListBox::ItemIndex, &TListBox::SetItemIndex, -1);
    return info;
}

const TClassInfo& TCheckListBox::StaticClass()
{
    static const TClassInfo info = TClassBuilder<TCheckListBox, TListBox>("TCheckListBox")
                                       .DefaultSize(97, 97)
                                       .InUnit("Vcl.CheckLst")
                                       .Event("OnClickCheck", &TCheckListBox::OnClickCheck);
    return info;
}

// Stored forms leave out values equal to the default, so each default must match what a newly made
// column holds. A Width of 50 is not written, a Width of 80 is; if new columns started at another
// width, a form that left out 50 would load with that other width.
const TClassInfo& TListColumn::StaticClass()
{
    static const TClassInfo info =
        TClassBuilder<TListColumn, TCollectionItem>("TListColumn")
            .InUnit("Vcl.ComCtrls")
            .Property("Alignment", &TListColumn::Alignment, &TListColumn::SetAlignment, taLeftJustify)
            .Property("AutoSize", &TListColumn::AutoSize, &TListColumn::SetAutoSize, false)
            .Property("Caption", &TListColumn::Caption, &TListColumn::SetCaption, "")
            .Property("Width", &TListColumn::Width, &TListColumn::SetWidth, 50);
    return info;
}

// The default of GroupID is -1, so a group with the number 0 differs from the default and its
// number is stored.
const TClassInfo& TListGroup::StaticClass()
{
    static const TClassInfo info = TClassBuilder<TListGroup, TCollectionItem>("TListGroup")
                                       .InUnit("Vcl.ComCtrls")
                                       .Property("Header", &TListGroup::Header, &TListGroup::SetHeader, "")
                                       .Property("Subtitle", &TListGroup::Subtitle, &TListGroup::SetSubtitle, "")
                                       .Property("GroupID", &TListGroup::GroupID, &TListGroup::SetGroupID, -1)
                                       .Property("Collapsed", &TListGroup::Collapsed, &TListGroup::SetCollapsed, false);
    return info;
}

// Color, ItemHeight and the selection fields come from TRowControl and are not repeated here.
// ShowColumnHeaders is the one switch here that defaults to true, so it is the hidden header that
// a form stores. Columns and Groups are parts, reached through their getters alone. The events
// carry the name of their handler type as text, which the compiler cannot check against the
// member.
const TClassInfo& TListView::StaticClass()
{
    static const TClassInfo info =
        TClassBuilder<TListView, TRowControl>("TListView")
            .DefaultSize(250, 150)
            .InUnit("Vcl.ComCtrls")
            .Property("Checkboxes", &TListView::Checkboxes, &TListView::SetCheckboxes, false)
            .Part("Columns", &TListView::Columns)
            .Part("Groups", &TListView::Groups)
            .Property("ShowColumnHeaders", &TListView::ShowColumnHeaders, &TListView::SetShowColumnHeaders, true)
            .Property("SmallImages", &TListView::SmallImages, &TListView::SetSmallImages)
            .Event("OnColumnClick", &TListView::OnColumnClick, "TLVColumnClickEvent")
            .Event("OnCompare", &TListView::OnCompare, "TLVCompareEvent")
            .Event("OnData", &TListView::OnData, "TLVOwnerDataEvent")
            .Event("OnInfoTip", &TListView::OnInfoTip, "TLVInfoTipEvent")
            .Event("OnItemChecked", &TListView::OnItemChecked, "TLVCheckedItemEvent")
            .Event("OnSelectItem", &TListView::OnSelectItem, "TLVSelectItemEvent");
    return info;
}

// Both families of trees, TCustomTreeView and TBaseVirtualTree, build on this entry, so a change
// here reaches both. The lambdas adapt calls that name a tree and a node to nodes that answer for
// themselves, which is why many ignore the tree. Column arguments are accepted and ignored: Text
// gives the same string for column 0 and column 3. GetFirstChild is the exception to the rule that
// a node is required, as null there stands for the top level and yields the tree's first node.
const TClassInfo& TCustomTree::StaticClass()
{
    static const TClassInfo info =
        TClassBuilder<TCustomTree, TRowControl>("TCustomTree")
            .Property("Images", &TCustomTree::Images, &TCustomTree::SetImages)
            .Event("OnChange", &TCustomTree::OnChange, "TTVChangedEvent")
            .Event("OnChanging", &TCustomTree::OnChanging, "TTVChangingEvent")
            .Event("OnExpanded", &TCustomTree::OnExpanded, "TTVExpandedEvent")
            .Event("OnGetPopupMenu", &TCustomTree::OnGetPopupMenu, "TVTPopupEvent")
            .Method("GetFirst", [](TCustomTree& tree) { return tree.GetFirst(); })
            .Method("GetNext", [](TCustomTree&, TTreeNode* node) { return Required(node).GetNext(); })
            .Method("GetFirstChild",
                    [](TCustomTree& tree, TTreeNode* node) { return node ? node->GetFirstChild() : tree.GetFirst(); })
            .Method("GetNextSibling", [](TCustomTree&, TTreeNode* node) { return Required(node).GetNextSibling(); })
            .Method("GetDisplayRect", [](TCustomTree&, TTreeNode* node, int /*column*/,
                                         bool textOnly) { return Required(node).DisplayRect(textOnly); })
            .Method("ScrollIntoView", [](TCustomTree&, TTreeNode* node, bool /*center*/,
                                         bool /*sideways*/) { Required(node).MakeVisible(); })
            .Method("ClearSelection", [](TCustomTree& tree) { tree.SetSelected(nullptr); })
            .Method("FocusedNode", [](TCustomTree& tree) { return tree.Selected(); })
            .Method("SelectedCount", [](TCustomTree& tree) { return tree.SelectedCount(); })
            .Indexed("Text", [](TCustomTree&, TTreeNode* node, int /*column*/) { return Required(node).Text(); })
            .Indexed("NodeParent", [](TCustomTree&, TTreeNode* node) { return Required(node).Parent(); })
            .Indexed("IsVisible", [](TCustomTree&, TTreeNode* node) { return !Required(node).Hidden(); })
            .Indexed("HasChildren", [](TCustomTree&, TTreeNode* node) { return Required(node).HasChildren(); })
            .Indexed(
                "Expanded", [](TCustomTree&, TTreeNode* node) { return Required(node).Expanded(); },
                [](TCustomTree&, TTreeNode* node, bool value) { Required(node).SetExpanded(value); })
            .Indexed(
                "Selected", [](TCustomTree&, TTreeNode* node) { return Required(node).Selected(); },
                [](TCustomTree& tree, TTreeNode* node, bool value) {
                    // Deselecting a node must not disturb another one's selection. With A
                    // selected, writing false for B does nothing, while writing false for A passes
                    // null to SetSelected. Writing true skips the Required call, because the left
                    // side of the test already decides.
                    if (value || Required(node).Selected())
                        tree.SetSelected(value ? node : nullptr);
                });
    return info;
}

// Adds no members of its own; it gives the inherited ones a class name and a unit, and leaves the
// default size to TTreeView.
const TClassInfo& TCustomTreeView::StaticClass()
{
    static const TClassInfo info =
        TClassBuilder<TCustomTreeView, TCustomTree>("TCustomTreeView").InUnit("Vcl.ComCtrls");
    return info;
}

const TClassInfo& TTreeView::StaticClass()
{
    static const TClassInfo info =
        TClassBuilder<TTreeView, TCustomTreeView>("TTreeView").DefaultSize(121, 97).InUnit("Vcl.ComCtrls");
    return info;
}

// Both members here are computed at each read and have no setter, so nothing has to be kept in
// step when nodes come and go.
const TClassInfo& TBaseVirtualTree::StaticClass()
{
    // Readers that find a tree empty ask whether it is being refilled; this one is never between updates.
    static const TClassInfo info =
        TClassBuilder<TBaseVirtualTree, TCustomTree>("TBaseVirtualTree")
            .InUnit("VirtualTrees")
            .ReadOnly("RootNodeCount",
                      [](const TBaseVirtualTree& tree) {
                          // The count walks the top level, so its cost grows with the number of
                          // root nodes; read it once before a loop rather than in the loop's
                          // condition.
                          int count = 0;
                          // Stepping by sibling keeps children out of the count: two root nodes
                          // with five children each give 2. An empty tree has no first node and
                          // gives 0.
                          for (auto* node = tree.GetFirst(); node; node = node->GetNextSibling())
                              ++count;
                          return count;
                      })
            .ReadOnly("UpdateCount", [](const TBaseVirtualTree&) { return 0; });
    return info;
}

// ZombieGetText returns what the Text property of TCustomTree returns, again whatever the column,
// so the two should change together. A null node raises the invalid value error here too.
const TClassInfo& TVirtualStringTree::StaticClass()
{
    // Add-ons that count a tree's lines read each node's text by this name, which the text property does not have.
    static const TClassInfo info = TClassBuilder<TVirtualStringTree, TBaseVirtualTree>("TVirtualStringTree")
                                       .InUnit("VirtualTrees")
                                       .Method("ZombieGetText", [](TVirtualStringTree&, TTreeNode* node,
                                                                   int /*column*/) { return Required(node).Text(); });
    return info;
}

// The grid descends from TWinControl and not from TRowControl, so Color and ParentColor are
// published again here with the same getter and defaults; a change to one pair belongs in the
// other as well. A form that stores none of the counts describes a grid of 5 columns and 5 rows,
// the first of them fixed.
const TClassInfo& TStringGrid::StaticClass()
{
    static const TClassInfo info =
        TClassBuilder<TStringGrid, TWinControl>("TStringGrid")
            .DefaultSize(320, 120)
            .InUnit("Vcl.Grids")
            .Property("FixedRows", &TStringGrid::FixedRows, &TStringGrid::SetFixedRows, 1)
            .Property("Color", &Published::OwnColor<clWindow>, &TControl::SetColor, clWindow)
            .Property("ParentColor", &TControl::ParentColor, &TControl::SetParentColor, false)
            .Property("ColCount", &TStringGrid::ColCount, &TStringGrid::SetColCount, 5)
            .Property("RowCount", &TStringGrid::RowCount, &TStringGrid::SetRowCount, 5)
            .Property("Editing", &TStringGrid::Editing, &TStringGrid::SetEditing, true)
            .Event("OnSelectCell", &TStringGrid::OnSelectCell, "TSelectCellEvent")
            .Event("OnSetEditText", &TStringGrid::OnSetEditText, "TSetEditEvent");
    return info;
}

} // namespace Kelm
