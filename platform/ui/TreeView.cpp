/*
 * Keeps a tree of nodes together with a flat list of the rows it shows. The nodes own their
 * children, below a root that callers never get to see. Changes to structure, expansion or hiding
 * mark the list stale through NodesChanged(), and Rows() rebuilds it when it is next needed.
 * Selection is a flag in each node plus a total, and both change only in Mark(). Nodes must pass
 * through Forget() before they are freed, or the counts and the focus would still include them.
 */
#include "platform/ui/TreeView.h"

#include "platform/ui/core/Strings.h"

namespace Kelm {

void TTreeNode::SetText(std::string AText)
{
    FText = std::move(AText);
    FTree.RowsChanged();
}

void TTreeNode::SetImageIndex(int AIndex)
{
    FImageIndex = AIndex;
    FTree.RowsChanged();
}

void TTreeNode::SetFontStyle(TFontStyles AStyle)
{
    FStyle = AStyle;
    FTree.RowsChanged();
}

void TTreeNode::SetFontColor(TColor AColor)
{
    FColor = AColor;
    FTree.RowsChanged();
}

// The parent of a top-level node is the root, which alone has no parent itself; that is how it is
// recognised and kept from callers.
TTreeNode* TTreeNode::Parent() const
{
    return FParent && FParent->FParent ? FParent : nullptr;
}

int TTreeNode::Level() const
{
    return Parent() ? FParent->Level() + 1 : 0;
}

TTreeNode& TTreeNode::Item(int AIndex) const
{
    CheckListIndex(AIndex, FChildren.size());
    return *FChildren[AIndex];
}

TTreeNode* TTreeNode::GetFirstChild() const
{
    return FChildren.empty() ? nullptr : FChildren.front().get();
}

TTreeNode* TTreeNode::GetNextSibling() const
{
    return FParent && FIndex + 1 < FParent->Count() ? FParent->FChildren[FIndex + 1].get() : nullptr;
}

// Goes down first, then to the nearest next sibling of the node or of one of its ancestors. After
// the last node the climb ends above the root with null.
TTreeNode* TTreeNode::GetNext() const
{
    if (HasChildren())
        return GetFirstChild();
    for (const auto* node = this; node; node = node->FParent)
        if (auto* sibling = node->GetNextSibling())
            return sibling;
    return nullptr;
}

TTreeNode& TTreeNode::AddChild(std::string AText, int AImageIndex)
{
    // Nodes are allocated singly, so references to them stay valid when the list of children
    // grows.
    auto& child = *FChildren.emplace_back(new TTreeNode(FTree, this));
    child.FText = std::move(AText);
    child.FImageIndex = AImageIndex;
    child.FIndex = Count() - 1;
    FTree.NodeAdded(child);
    return child;
}

void TTreeNode::DeleteChildren()
{
    for (const auto& child : FChildren)
        FTree.Forget(*child);
    FChildren.clear();
    FTree.NodesChanged();
}

void TTreeNode::Delete()
{
    // The tree is told first, because the erase below frees this node and no member may be used
    // after it.
    FTree.Forget(*this);
    FTree.NodesChanged();
    auto& siblings = FParent->FChildren;
    // Closes the gap in the numbering: deleting index 1 of four turns 2 and 3 into 1 and 2.
    for (auto later = siblings.erase(siblings.begin() + FIndex); later != siblings.end(); ++later)
        --(*later)->FIndex;
}

void TTreeNode::SetExpanded(bool AValue, bool ARecurse)
{
    // Runs before the early return, so nodes below one that is already in the wanted state are
    // reached too. OnExpanded thus fires for the deepest nodes first.
    for (int i = 0; ARecurse && i < Count(); ++i)
        FChildren[i]->SetExpanded(AValue, true);
    if (std::exchange(FExpanded, AValue) == AValue)
        return;
    FTree.NodesChanged();
    // A node without children keeps the flag silently, and children added later show at once.
    if (AValue && HasChildren())
        Fire(FTree.OnExpanded, *this);
}

void TTreeNode::SetHidden(bool AValue)
{
    if (std::exchange(FHidden, AValue) != AValue)
        FTree.NodesChanged();
}

void TTreeNode::MakeVisible()
{
    for (auto* parent = Parent(); parent; parent = parent->Parent())
        parent->SetExpanded(true);
    FTree.ScrollToRow(FTree.RowOf(*this));
}

TRect TTreeNode::DisplayRect(bool ATextOnly) const
{
    const int row = FTree.RowOf(*this);
    return ATextOnly ? FTree.LabelRect(row) : FTree.RowRect(row);
}

TCustomTree::TCustomTree(TComponent* AOwner) : TRowControl(AOwner), FRoot(new TTreeNode(*this, nullptr))
{
    // NodeAdded() gives no row to a node below a collapsed ancestor, so the root has to count as
    // expanded.
    FRoot->FExpanded = true;
}

TCustomTree::~TCustomTree()
{
    MarkDestroying();
}

TTreeNode& TCustomTree::Add(std::string AText, int AImageIndex)
{
    return FRoot->AddChild(std::move(AText), AImageIndex);
}

TTreeNode& TCustomTree::AddChild(TTreeNode* AParent, std::string AText, int AImageIndex)
{
    return (AParent ? *AParent : *FRoot).AddChild(std::move(AText), AImageIndex);
}

void TCustomTree::Clear()
{
    FRoot->DeleteChildren();
}

TTreeNode* TCustomTree::GetNodeAt(TPoint APos) const
{
    const int row = RowAt(APos);
    return row < 0 ? nullptr : Rows()[row];
}

void TCustomTree::FullExpand()
{
    FRoot->SetExpanded(true, true);
}

// The node that has the focus already is accepted without asking OnChanging.
bool TCustomTree::MaySelect(TTreeNode* ANode)
{
    return ANode == FFocused || !OnChanging || OnChanging(ANode);
}

void TCustomTree::Mark(TTreeNode& ANode, bool ASelected)
{
    // Marking a node that is selected already adds 1 - 1 = 0, so repeated calls cannot upset the
    // total.
    FSelectedCount += int(ASelected) - int(std::exchange(ANode.FSelected, ASelected));
}

void TCustomTree::Deselect()
{
    // With the usual single selection this brings the total to 0 and spares the walk below.
    if (FFocused)
        Mark(*FFocused, false);
    for (auto* node = GetFirst(); node && FSelectedCount > 0; node = node->GetNext())
        Mark(*node, false);
    Invalidate();
}

void TCustomTree::SetSelected(TTreeNode* ANode)
{
    if (!MaySelect(ANode))
        return;
    Deselect();
    if (ANode) {
        Mark(*ANode, true);
        ANode->MakeVisible();
    }
    // FFocused is set before the event, so a handler that reads Selected() gets the new node.
    // Choosing the focused node again drops the rest of the selection without an event.
    if (std::exchange(FFocused, ANode) != ANode)
        Fire(OnChange, ANode);
}

std::vector<TTreeNode*> TCustomTree::SelectedNodes() const
{
    std::vector<TTreeNode*> nodes;
    // Stops at the last selected node instead of walking the whole tree.
    for (auto* node = GetFirst(); node && std::ssize(nodes) < FSelectedCount; node = node->GetNext())
        if (node->FSelected)
            nodes.push_back(node);
    return nodes;
}

void TCustomTree::SetImages(TImageList* AImages)
{
    FImages = AImages;
    Invalidate();
}

void TCustomTree::NodesChanged()
{
    FRowsStale = true;
    RowsChanged();
}

void TCustomTree::NodeAdded(TTreeNode& ANode)
{
    ++FCount;
    // Adding can only turn this on; Rows() works it out afresh after other changes.
    FHasBranches = FHasBranches || ANode.Parent();
    RowsChanged();
    // A log adds at the end and scrolls there each time, which must not cost a walk over all rows.
    bool last = true;
    for (const auto* parent = ANode.FParent; parent; parent = parent->FParent) {
        // Below a collapsed or hidden ancestor the node gets no row, and the list stays as valid
        // as it was.
        if (!parent->FExpanded || parent->FHidden)
            return;
        last = last && !parent->GetNextSibling();
    }
    // The new row belongs at the end only if no ancestor has a later sibling. With expanded
    // top-level nodes A and B, a child of B is appended, but a child of A belongs before B and
    // forces a rebuild.
    FRowsStale = FRowsStale || !last;
    if (!FRowsStale) {
        ANode.FRow = static_cast<int>(FRows.size());
        FRows.push_back(&ANode);
    }
}

// Takes the node and all below it out of the totals and the focus. FRows may still point to them,
// so the callers also mark it stale.
void TCustomTree::Forget(TTreeNode& ANode)
{
    for (const auto& child : ANode.FChildren)
        Forget(*child);
    --FCount;
    Mark(ANode, false);
    if (FFocused == &ANode)
        FFocused = nullptr;
}

const std::vector<TTreeNode*>& TCustomTree::Rows() const
{
    if (std::exchange(FRowsStale, false)) {
        FRows.clear();
        // More nodes than the root has children means that some lie deeper.
        FHasBranches = FCount > FRoot->Count();
        CollectRows(*FRoot);
    }
    return FRows;
}

void TCustomTree::CollectRows(const TTreeNode& AParent) const
{
    for (const auto& child : AParent.FChildren) {
        if (child->FHidden)
            continue;
        child->FRow = static_cast<int>(FRows.size());
        FRows.push_back(child.get());
        if (child->FExpanded)
            CollectRows(*child);
    }
}

int TCustomTree::RowOf(const TTreeNode& ANode) const
{
    // A node that has lost its row keeps the old number.
    const auto& rows = Rows();
    // FRow is read after Rows(), which may have renumbered it.
    return ANode.FRow >= 0 && ANode.FRow < std::ssize(rows) && rows[ANode.FRow] == &ANode ? ANode.FRow : -1;
}

int TCustomTree::RowCount() const
{
    return static_cast<int>(Rows().size());
}

TRowShape TCustomTree::ShapeOf(int ARow) const
{
    const auto& node = *Rows().at(ARow);
    return {.Level = node.Level(),
            .Outline = FHasBranches,
            .Expanded = node.HasChildren() ? std::optional(node.FExpanded) : std::nullopt,
            .Images = node.FImageIndex >= 0 ? FImages.Get() : nullptr,
            .ImageIndex = node.FImageIndex};
}

std::string TCustomTree::CellText(int ARow, int) const
{
    return Rows().at(ARow)->FText;
}

bool TCustomTree::RowSelected(int ARow) const
{
    return Rows().at(ARow)->FSelected;
}

int TCustomTree::FocusedRow() const
{
    return FFocused ? RowOf(*FFocused) : -1;
}

void TCustomTree::SelectRows(int AAnchor, int AFocus, TSelectMode AMode)
{
    // OnChanging may change the tree. RowCount() comes after it to bring the list up to date and
    // check both ends again, so that FRows can be used directly below.
    if (!MaySelect(Rows().at(AFocus)) || std::max(AAnchor, AFocus) >= RowCount())
        return;
    if (AMode == selReplace)
        Deselect();
    // The anchor may lie on either side: anchor 5 and focus 2 cover rows 2 to 5.
    for (int row = std::min(AAnchor, AFocus); row <= std::max(AAnchor, AFocus); ++row)
        Mark(*FRows[row], SelectedAfter(row, FRows[row]->FSelected, AAnchor, AFocus, AMode));
    if (auto* node = FRows[AFocus]; std::exchange(FFocused, node) != node)
        Fire(OnChange, node);
}

void TCustomTree::ToggleExpanded(int ARow)
{
    auto& node = *Rows().at(ARow);
    const TComponentRef self(this);
    const bool focusShown = FocusedRow() >= 0;
    node.SetExpanded(!node.FExpanded);
    // Collapsing may take away the focused node's row, and the selection then moves to the
    // collapsed node. A focus that had no row before is left alone, and OnExpanded may have freed
    // the tree.
    if (self && focusShown && FFocused && FocusedRow() < 0)
        SetSelected(&node);
}

void TCustomTree::PaintCell(int ARow, TCellPaint& ACell)
{
    auto& node = *Rows().at(ARow);
    ACell.Canvas.Font.Style.Bits |= node.FStyle.Bits;
    if (node.FColor != clDefault && !ACell.Selected)
        ACell.Canvas.Font.Color = node.FColor;
    // Comes before the inherited painting, which gets the same cell with the handler's changes.
    Fire(OnDrawNode, node, ACell);
    TRowControl::PaintCell(ARow, ACell);
}

TPopupMenu* TCustomTree::ContextMenuAt(TPoint APos)
{
    auto* menu = FFocused && OnGetPopupMenu ? OnGetPopupMenu(*FFocused) : nullptr;
    return menu ? menu : TRowControl::ContextMenuAt(APos);
}

} // namespace Kelm
