#include "mcp/tools/ide/Kelm.MCP.Ide.TreePaths.h"

#include "platform/runtime/MainThread.h"
#include "platform/runtime/Text.h"
#include "platform/runtime/Unicode.h"
#include "platform/ui/SyntheticInput.h"
#include "platform/ui/TreeView.h"

#include <fmt/format.h>

namespace Kelm::Mcp {

namespace {

constexpr int ListedSegments = 30;
constexpr int ListedNodes = 50;

/// "#" and a whole number of 0 or more.
std::optional<int> IndexSegment(std::string_view ASegment)
{
    if (ASegment.size() < 2 || ASegment.front() != '#')
        return std::nullopt;
    const auto digits = ASegment.substr(1);
    if (!std::ranges::all_of(digits, [](char AChar) { return AChar >= '0' && AChar <= '9'; }) || digits.size() > 9)
        return std::nullopt;
    return std::stoi(std::string(digits));
}

std::string Segment(const TTreeNode& ANode)
{
    const auto& text = ANode.Text();
    if (text.empty() || text.find('|') != std::string::npos || IndexSegment(text))
        return fmt::format("#{}", ANode.Index());
    return text;
}

bool IsPath(std::string_view AValue)
{
    return AValue.find('|') != std::string_view::npos || AValue.starts_with('#');
}

TTreeNode* FirstChild(const TCustomTree& ATree, const TTreeNode* AParent)
{
    return AParent ? AParent->GetFirstChild() : ATree.GetFirst();
}

/// The child that the segment names, and the segments of the level for an error.
TTreeNode* ChildBySegment(const TCustomTree& ATree, const TTreeNode* AParent, std::string_view ASegment,
                          std::string& AAvailable)
{
    const auto index = IndexSegment(ASegment);
    TTreeNode* found = nullptr;
    TStringArray seen;
    int count = 0;
    for (auto* child = FirstChild(ATree, AParent); child; child = child->GetNextSibling(), ++count) {
        if (!found && (index ? *index == count : UnicodeSameText(child->Text(), ASegment)))
            found = child;
        if (count < ListedSegments)
            seen.push_back("\"" + Segment(*child) + "\"");
    }
    AAvailable = seen.empty() ? "none" : Join(seen, ", ") + (count > ListedSegments ? ", ..." : "");
    return found;
}

std::string TopLevelSegments(const TCustomTree& ATree)
{
    std::string available;
    ChildBySegment(ATree, nullptr, "#-1", available);
    return available;
}

TTreeNode* FindByPath(const TCustomTree& ATree, std::string_view AValue, std::string& AError)
{
    TTreeNode* node = nullptr;
    std::string walked;
    for (const auto& raw : Split(std::string(AValue), '|')) {
        const auto segment = Trim(raw);
        std::string available;
        auto* child = ChildBySegment(ATree, node, segment, available);
        if (!child) {
            AError = node ? fmt::format(R"(no node "{}" below "{}" - available: {})", segment, walked, available)
                          : fmt::format(R"(no top-level node "{}" - available: {})", segment, available);
            return nullptr;
        }
        walked += (walked.empty() ? "" : "|") + segment;
        node = child;
    }
    if (!node)
        AError = "the path is empty";
    return node;
}

TTreeNode* FindByText(const TCustomTree& ATree, std::string_view AValue, std::string& AError)
{
    for (auto* node = ATree.GetFirst(); node; node = node->GetNext())
        if (UnicodeSameText(node->Text(), AValue))
            return node;
    // A tree view also takes the absolute index of a node.
    if (!IsVirtualTree(ATree))
        if (const auto index = TryStrToInt(AValue); index && *index >= 0 && *index < ATree.Count()) {
            auto* node = ATree.GetFirst();
            for (int step = 0; node && step < *index; ++step)
                node = node->GetNext();
            if (node)
                return node;
        }
    const auto hint = fmt::format(R"( - top-level nodes: {}; name a node below them by its path, e.g. "parent|child")",
                                  TopLevelSegments(ATree));
    AError = IsVirtualTree(ATree) ? fmt::format(R"(the tree has no node "{}"{})", AValue, hint)
                                  : fmt::format(R"(the tree view has no node "{}"{})", AValue, hint);
    return nullptr;
}

/// Lists the nodes that show, depth first; false once the listing is full.
bool ListNodes(const TCustomTree& ATree, const TTreeNode* AParent, TJson& ANodes)
{
    for (auto* node = FirstChild(ATree, AParent); node; node = node->GetNextSibling()) {
        if (node->Hidden())
            continue;
        if (std::ssize(ANodes.Items()) >= ListedNodes)
            return false;
        auto entry = TJson::Object({{"path", TreeNodePath(*node)}, {"text", node->Text()}, {"level", node->Level()}});
        if (node->HasChildren())
            entry.Add("hasChildren", true).Add("expanded", node->Expanded());
        if (node->Selected())
            entry.Add("selected", true);
        if (node == ATree.Selected())
            entry.Add("focused", true);
        ANodes.Append(std::move(entry));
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

/// The centre of the node's row, scrolled into view; throws when it has no place there.
TPoint ClickPoint(const TCustomTree& ATree, TTreeNode& ANode, std::string_view AValue, bool ADouble)
{
    ANode.MakeVisible();
    const auto rect = ANode.DisplayRect(false);
    if (rect.IsEmpty())
        throw Exception(ADouble
                            ? fmt::format(R"(the node "{}" has no place in the visible area of the tree)", Trim(AValue))
                            : std::string("the node has no place on screen (hidden, or a parent stays collapsed)"));
    if (!ATree.ClientRect().Contains(rect.CenterPoint()))
        throw Exception("the node stays outside the visible area of the tree after scrolling");
    return rect.CenterPoint();
}

/// Posted like a person's click, so that the tree's own handlers run after this step, as they would for the mouse.
void PostClick(TCustomTree& ATree, TPoint APoint, bool ADouble)
{
    MainThread::Queue([tree = TComponentRef<TCustomTree>(&ATree), APoint, ADouble] {
        if (!tree)
            return;
        if (ADouble)
            SendMouseDoubleClick(*tree.Get(), APoint);
        else
            SendMouseClick(*tree.Get(), APoint);
    });
}

} // namespace

TCustomTree* AsTree(TControl* AControl)
{
    return dynamic_cast<TCustomTree*>(AControl);
}

bool IsVirtualTree(const TControl& AControl)
{
    return AControl.InheritsFrom("TBaseVirtualTree");
}

std::string TreeNodePath(const TTreeNode& ANode)
{
    std::string path = Segment(ANode);
    for (const auto* parent = ANode.Parent(); parent; parent = parent->Parent())
        path = Segment(*parent) + "|" + path;
    return path;
}

TTreeNode* FindTreeNode(const TCustomTree& ATree, std::string_view AValue, std::string& AError)
{
    const auto value = Trim(AValue);
    if (value.empty()) {
        AError = "the node is not named";
        return nullptr;
    }
    return IsPath(value) ? FindByPath(ATree, value, AError) : FindByText(ATree, value, AError);
}

void AddTreeState(TJson& AJson, const TCustomTree& ATree)
{
    if (IsVirtualTree(ATree))
        AJson.Add("virtualTree", true);
    else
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
        return R"(select_item needs value: the path or text of the node (levels joined by "|"))";
    std::string error;
    const auto* node = FindTreeNode(ATree, AValue, error);
    if (node && IsVirtualTree(ATree) && node->Hidden())
        return fmt::format(R"(the node "{}" is hidden)", Trim(AValue));
    return node ? "" : error;
}

std::string TreeItemPath(const TCustomTree& ATree, std::string_view AValue)
{
    std::string error;
    const auto* node = FindTreeNode(ATree, AValue, error);
    return node ? TreeNodePath(*node) : "";
}

void SelectTreeItem(TCustomTree& ATree, std::string_view AValue)
{
    auto& node = NodeOrThrow(ATree, AValue);
    if (!IsVirtualTree(ATree)) {
        ATree.SetSelected(&node);
        node.MakeVisible();
        return;
    }
    // A click on the node that has the focus would start renaming it.
    if (&node == ATree.Selected()) {
        ATree.SetSelected(&node);
        return;
    }
    PostClick(ATree, ClickPoint(ATree, node, AValue, false), false);
}

void DoubleClickTreeItem(TCustomTree& ATree, std::string_view AValue)
{
    auto& node = NodeOrThrow(ATree, AValue);
    PostClick(ATree, ClickPoint(ATree, node, AValue, true), true);
}

} // namespace Kelm::Mcp
