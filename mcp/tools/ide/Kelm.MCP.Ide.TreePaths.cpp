/*
 * Turns a path, a text or an index into a tree node, describes the nodes that show, and selects or
 * double-clicks one. Each public function first asks which kind of tree it has: a virtual tree
 * goes through TVirtualTreeAccess, a plain tree view through the node functions here. Both kinds
 * share the sibling search and the path walk of the header, so paths read the same for either. The
 * paths that the listing hands out are meant to be given back as values, which is why Segment
 * avoids texts that would read as something else.
 */
#include "mcp/tools/ide/Kelm.MCP.Ide.TreePaths.h"

#include "mcp/tools/ide/Kelm.MCP.Ide.ControlWordings.h"
#include "mcp/tools/ide/Kelm.MCP.Ide.VirtualTree.h"
#include "platform/runtime/MainThread.h"
#include "platform/runtime/Text.h"
#include "platform/runtime/Unicode.h"
#include "platform/ui/SyntheticInput.h"
#include "platform/ui/TreeView.h"

#include <fmt/format.h>

namespace Kelm::Mcp {

namespace {

// Falls back to the position when the text would not survive as a path segment. The third child
// gives "#2" if its text is empty, is "A|B", which would split in two, or is "#5", which would be
// taken for the sixth child.
std::string Segment(const TTreeNode& ANode)
{
    const auto& text = ANode.Text();
    if (text.empty() || text.find('|') != std::string::npos || IndexSegment(text))
        return fmt::format("#{}", ANode.Index());
    return text;
}

TTreeNode* FirstChild(const TCustomTree& ATree, const TTreeNode* AParent)
{
    return AParent ? AParent->GetFirstChild() : ATree.GetFirst();
}

/// The child that the segment names, and the segments of the level for an error.
TTreeNode* ChildBySegment(const TCustomTree& ATree, const TTreeNode* AParent, std::string_view ASegment,
                          std::string& AAvailable)
{
    return SiblingBySegment<TTreeNode>(
        FirstChild(ATree, AParent), [](TTreeNode* ANode) { return ANode->GetNextSibling(); },
        [](TTreeNode* ANode) { return ANode->Text(); }, [](TTreeNode* ANode) { return Segment(*ANode); }, ASegment,
        AAvailable);
}

std::string TopLevelSegments(const TCustomTree& ATree)
{
    std::string available;
    // Called for its list alone. "#-1" is no index, as a sign is not a digit, so it asks for no
    // position, and the result is dropped.
    ChildBySegment(ATree, nullptr, "#-1", available);
    return available;
}

TTreeNode* FindByPath(const TCustomTree& ATree, std::string_view AValue, std::string& AError)
{
    return WalkTreePath<TTreeNode>(
        AValue,
        [&](TTreeNode* AParent, std::string_view ASegment, std::string& AAvailable) {
            return ChildBySegment(ATree, AParent, ASegment, AAvailable);
        },
        {}, AError);
}

TTreeNode* FindByText(const TCustomTree& ATree, std::string_view AValue, std::string& AError)
{
    // Takes the first match in tree order over all levels. Text goes before the index: "3" finds a
    // node with the text "3" if there is one, and only otherwise the node three steps after the
    // first.
    for (auto* node = ATree.GetFirst(); node; node = node->GetNext())
        if (UnicodeSameText(node->Text(), AValue))
            return node;
    // A tree view also takes the absolute index of a node.
    if (const auto index = TryStrToInt(AValue); index && *index >= 0 && *index < ATree.Count()) {
        auto* node = ATree.GetFirst();
        for (int step = 0; node && step < *index; ++step)
            node = node->GetNext();
        if (node)
            return node;
    }
    AError = Format(IdeControlErrors::NoTreeViewNode.English, AValue, TopLevelSegments(ATree));
    return nullptr;
}

std::string TreeNodePath(const TTreeNode& ANode)
{
    // Built from the node upwards, each parent being put in front, so that the top level ends up
    // first.
    std::string path = Segment(ANode);
    for (const auto* parent = ANode.Parent(); parent; parent = parent->Parent())
        path = Segment(*parent) + "|" + path;
    return path;
}

/// In a tree view.
TTreeNode* FindTreeNode(const TCustomTree& ATree, std::string_view AValue, std::string& AError)
{
    const auto value = Trim(AValue);
    if (value.empty()) {
        AError = std::string(IdeControlErrors::NodeUnnamed.English);
        return nullptr;
    }
    // The path test comes first, so a node whose own text contains "|" or begins with "#" is
    // reached by a path and not by its text.
    return IsTreePath(value) ? FindByPath(ATree, value, AError) : FindByText(ATree, value, AError);
}

/// Lists the nodes that show, depth first; false once the listing is full.
bool ListNodes(const TCustomTree& ATree, const TTreeNode* AParent, TJson& ANodes)
{
    for (auto* node = FirstChild(ATree, AParent); node; node = node->GetNextSibling()) {
        // Skips the children of a hidden node along with it.
        if (node->Hidden())
            continue;
        // Tested before a node is added, and ANodes is shared by all levels. Exactly 50 showing
        // nodes therefore still count as a whole listing; the 51st makes it false.
        if (std::ssize(ANodes.Items()) >= ListedTreeNodes)
            return false;
        auto entry = TJson::Object({{"path", TreeNodePath(*node)}, {"text", node->Text()}, {"level", node->Level()}});
        if (node->HasChildren())
            entry.Add("hasChildren", true).Add("expanded", node->Expanded());
        if (node->Selected())
            entry.Add("selected", true);
        if (node == ATree.Selected())
            entry.Add("focused", true);
        ANodes.Append(std::move(entry));
        // Goes down into expanded nodes only, and hands a full listing up through the levels so
        // that no outer loop goes on.
        if (node->HasChildren() && node->Expanded() && !ListNodes(ATree, node, ANodes))
            return false;
    }
    return true;
}

TTreeNode& NodeOrThrow(const TCustomTree& ATree, std::string_view AValue)
{
    std::string error;
    auto* node = FindTreeNode(ATree, AValue, error);
    if (!node)
        throw Exception(error);
    return *node;
}

/// Posted like a person's click, so that the tree's own handlers run after this step, as they would for the mouse.
void PostClick(TCustomTree& ATree, TPoint APoint, bool ADouble)
{
    // The tree may be destroyed before the queued step runs; the reference is then empty and the
    // click is dropped.
    MainThread::Queue([tree = TComponentRef<TCustomTree>(&ATree), APoint, ADouble] {
        if (!tree)
            return;
        if (ADouble)
            SendMouseDoubleClick(*tree.Get(), APoint);
        else
            SendMouseClick(*tree.Get(), APoint);
    });
}

/// A click is posted like a person's at the node's place; a click on the node that has the focus would start
/// renaming it, so that node is only made the one selected.
void ClickVirtualTreeNode(TCustomTree& ATree, std::string_view AValue, bool ADouble)
{
    TVirtualTreeAccess access(ATree);
    std::string error;
    auto* node = access.FindNode(AValue, error);
    if (!node)
        throw Exception(error);
    // Has to precede ClickPoint, because a node inside a collapsed parent has no place on the
    // screen to click.
    access.ExpandParents(node);
    // Worked out even if the node is then only selected, so a node that cannot be brought into
    // view is refused in both cases.
    const auto point = access.ClickPoint(node, error);
    if (!point)
        throw Exception(error);
    if (!ADouble && node == access.FocusedNode())
        access.SelectOnly(node);
    else
        PostClick(ATree, *point, ADouble);
}

} // namespace

std::optional<int> IndexSegment(std::string_view ASegment)
{
    return ASegment.starts_with('#') ? TryDigitsToInt(ASegment.substr(1)) : std::nullopt;
}

bool IsTreePath(std::string_view AValue)
{
    return AValue.find('|') != std::string_view::npos || AValue.starts_with('#');
}

TCustomTree* AsTree(TControl* AControl)
{
    return dynamic_cast<TCustomTree*>(AControl);
}

bool IsVirtualTree(const TControl& AControl)
{
    return AControl.InheritsFrom("TBaseVirtualTree");
}

void AddTreeState(TJson& AJson, const TCustomTree& ATree)
{
    // The access object takes a tree that is not const, as it calls methods by name; AddState uses
    // it for reading.
    if (IsVirtualTree(ATree))
        return TVirtualTreeAccess(const_cast<TCustomTree&>(ATree)).AddState(AJson);
    // The count is also the upper bound of the absolute index that FindByText accepts.
    AJson.Add("itemCount", ATree.Count());
    if (const auto* focused = ATree.Selected())
        AJson.Add("selected", focused->Text()).Add("selectedPath", TreeNodePath(*focused));
    auto nodes = TJson::Array();
    const bool whole = ListNodes(ATree, nullptr, nodes);
    AJson.Add("nodes", std::move(nodes));
    if (!whole)
        AJson.Add("itemsTruncated", true);
}

std::string CheckTreeItem(const TCustomTree& ATree, std::string_view AValue)
{
    if (Trim(AValue).empty())
        return std::string(IdeControlErrors::NodeValueNeeded.English);
    std::string error;
    if (!IsVirtualTree(ATree))
        return FindTreeNode(ATree, AValue, error) ? "" : error;
    TVirtualTreeAccess access(const_cast<TCustomTree&>(ATree));
    auto* node = access.FindNode(AValue, error);
    // A hidden node can be found but has no place to click, so it gets its own reason instead of
    // the one for a missing node.
    if (node && access.IsHidden(node))
        return Format(IdeControlErrors::NodeHidden.English, Trim(AValue));
    return node ? "" : error;
}

std::string TreeItemPath(const TCustomTree& ATree, std::string_view AValue)
{
    // The reason for a failed search is dropped here; callers get the empty path alone.
    std::string error;
    if (!IsVirtualTree(ATree)) {
        const auto* node = FindTreeNode(ATree, AValue, error);
        return node ? TreeNodePath(*node) : "";
    }
    TVirtualTreeAccess access(const_cast<TCustomTree&>(ATree));
    auto* node = access.FindNode(AValue, error);
    return node ? access.NodePath(node) : "";
}

void SelectTreeItem(TCustomTree& ATree, std::string_view AValue)
{
    // The two kinds differ in timing: the click on a virtual tree is queued, whereas a plain tree
    // view has its selection set when this returns.
    if (IsVirtualTree(ATree))
        return ClickVirtualTreeNode(ATree, AValue, false);
    auto& node = NodeOrThrow(ATree, AValue);
    ATree.SetSelected(&node);
    node.MakeVisible();
}

void DoubleClickTreeItem(TCustomTree& ATree, std::string_view AValue)
{
    if (IsVirtualTree(ATree))
        return ClickVirtualTreeNode(ATree, AValue, true);
    auto& node = NodeOrThrow(ATree, AValue);
    // Comes before the rectangle is asked for, as a node that is out of view would give an empty
    // one and be refused.
    node.MakeVisible();
    const auto rect = node.DisplayRect(true);
    if (rect.IsEmpty())
        throw Exception(Format(IdeControlErrors::NodeNotVisible.English, Trim(AValue)));
    // The point is fixed now, but the click takes effect in a later main-thread step.
    PostClick(ATree, rect.CenterPoint(), true);
}

} // namespace Kelm::Mcp
