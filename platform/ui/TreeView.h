// Trees. Main thread only. Changes are cheap and drawn later; stepping from node to node takes constant time.
//
// Every tree can also be walked through its class table: the methods GetFirst, GetNext, GetFirstChild, GetNextSibling,
// GetDisplayRect, ScrollIntoView, ClearSelection, FocusedNode and SelectedCount (a string tree also ZombieGetText), and
// the indexed properties Text, NodeParent, IsVisible, HasChildren, Expanded and Selected.
#pragma once

#include "platform/ui/RowControl.h"

#include <any>

namespace Kelm {

class TCustomTree;

class TTreeNode
{
public:
    const std::string& Text() const { return FText; }
    void SetText(std::string AText);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int AIndex);
    void SetFontStyle(TFontStyles AStyle);
    /// clDefault for the usual one.
    void SetFontColor(TColor AColor);

    /// Null at the top level.
    TTreeNode* Parent() const;
    int Level() const;
    /// Among its siblings.
    int Index() const { return FIndex; }
    int Count() const { return static_cast<int>(FChildren.size()); }
    bool HasChildren() const { return !FChildren.empty(); }
    TTreeNode& Item(int AIndex) const;
    TTreeNode* GetFirstChild() const;
    TTreeNode* GetNextSibling() const;
    /// In reading order, collapsed and hidden nodes included.
    TTreeNode* GetNext() const;

    TTreeNode& AddChild(std::string AText, int AImageIndex = -1);
    void DeleteChildren();
    /// Frees the node and all below it. Fires no event.
    void Delete();

    bool Expanded() const { return FExpanded; }
    void SetExpanded(bool AValue, bool ARecurse = false);
    bool Hidden() const { return FHidden; }
    void SetHidden(bool AValue);
    bool Selected() const { return FSelected; }
    /// Expands its parents and scrolls to it.
    void MakeVisible();
    /// In client coordinates; empty while it has no row.
    TRect DisplayRect(bool ATextOnly) const;

    std::any Data;

private:
    friend class TCustomTree;
    TTreeNode(TCustomTree& ATree, TTreeNode* AParent) : FTree(ATree), FParent(AParent) {}

    TCustomTree& FTree;
    TTreeNode* FParent;
    std::vector<std::unique_ptr<TTreeNode>> FChildren;
    std::string FText;
    int FIndex = 0;
    int FRow = -1;
    int FImageIndex = -1;
    TColor FColor = clDefault;
    TFontStyles FStyle;
    bool FExpanded = false;
    bool FHidden = false;
    bool FSelected = false;
};

class TCustomTree : public TRowControl
{
public:
    KELM_PUBLISHED
    ~TCustomTree() override;

    /// At the top level, or below AParent when that is not null.
    TTreeNode& Add(std::string AText, int AImageIndex = -1);
    TTreeNode& AddChild(TTreeNode* AParent, std::string AText, int AImageIndex = -1);
    void Clear();
    /// All nodes.
    int Count() const { return FCount; }
    TTreeNode* GetFirst() const { return FRoot->GetFirstChild(); }
    TTreeNode* GetNodeAt(TPoint APos) const;
    void FullExpand();

    /// The node with the focus. Setting it selects only that node, expands its parents and fires OnChange.
    TTreeNode* Selected() const { return FFocused; }
    void SetSelected(TTreeNode* ANode);
    std::vector<TTreeNode*> SelectedNodes() const;
    int SelectedCount() const { return FSelectedCount; }
    TImageList* Images() const { return FImages; }
    void SetImages(TImageList* AImages);

    /// Whether the selection may move to the node.
    std::function<bool(TTreeNode*)> OnChanging;
    std::function<void(TTreeNode*)> OnChange;
    std::function<void(TTreeNode&)> OnExpanded;
    std::function<void(TTreeNode&, TCellPaint&)> OnDrawNode;
    /// The context menu for the focused node; null falls back to PopupMenu.
    std::function<TPopupMenu*(TTreeNode&)> OnGetPopupMenu;

protected:
    explicit TCustomTree(TComponent* AOwner);

    int RowCount() const override;
    TRowShape ShapeOf(int ARow) const override;
    std::string CellText(int ARow, int AColumn) const override;
    bool RowSelected(int ARow) const override;
    int FocusedRow() const override;
    void SelectRows(int AAnchor, int AFocus, TSelectMode AMode) override;
    void ToggleExpanded(int ARow) override;
    void PaintCell(int ARow, TCellPaint& ACell) override;
    TPopupMenu* ContextMenuAt(TPoint APos) override;

private:
    friend class TTreeNode;
    const std::vector<TTreeNode*>& Rows() const;
    void CollectRows(const TTreeNode& AParent) const;
    int RowOf(const TTreeNode& ANode) const;
    void NodesChanged();
    void NodeAdded(TTreeNode& ANode);
    void Forget(TTreeNode& ANode);
    void Deselect();
    void Mark(TTreeNode& ANode, bool ASelected);
    bool MaySelect(TTreeNode* ANode);

    std::unique_ptr<TTreeNode> FRoot;
    mutable std::vector<TTreeNode*> FRows;
    mutable bool FRowsStale = false;
    mutable bool FHasBranches = false;
    int FCount = 0;
    int FSelectedCount = 0;
    TTreeNode* FFocused = nullptr;
    TComponentRef<TImageList> FImages;
};

/// The tree of dialogs.
class TCustomTreeView : public TCustomTree
{
public:
    KELM_PUBLISHED

protected:
    using TCustomTree::TCustomTree;
};

class TTreeView : public TCustomTreeView
{
public:
    KELM_PUBLISHED
    explicit TTreeView(TComponent* AOwner = nullptr) : TCustomTreeView(AOwner) {}
};

/// The same tree under the class names by which add-ons recognise the IDE's own trees.
class TBaseVirtualTree : public TCustomTree
{
public:
    KELM_PUBLISHED

protected:
    using TCustomTree::TCustomTree;
};

class TVirtualStringTree : public TBaseVirtualTree
{
public:
    KELM_PUBLISHED
    explicit TVirtualStringTree(TComponent* AOwner = nullptr) : TBaseVirtualTree(AOwner) {}
};

} // namespace Kelm
