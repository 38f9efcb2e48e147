// Nodes of the IDE's trees named by path: the node texts of each level joined by "|", "#n" for the n-th node of a
// level. The IDE's own trees (TBaseVirtualTree) are reached through their class tables (Kelm.MCP.Ide.VirtualTree.h)
// and take a posted click as a person's; a plain tree view is selected from code. Main thread only; node pointers
// live for one main-thread step.
#pragma once

#include "platform/runtime/Json.h"
#include "platform/runtime/Text.h"
#include "platform/runtime/Unicode.h"

#include <fmt/format.h>

#include <functional>

namespace Kelm {
class TControl;
class TCustomTree;
class TTreeNode;
} // namespace Kelm

namespace Kelm::Mcp {

/// A level of a path: a node's text, or "#n" for the n-th child counted from 0.
inline constexpr int ListedTreeSegments = 30;
inline constexpr int ListedTreeNodes = 50;
/// The n of "#n" with n a whole number of 0 or more.
std::optional<int> IndexSegment(std::string_view ASegment);
/// A value containing "|" or beginning with "#" is a path, any other a node's text.
bool IsTreePath(std::string_view AValue);

/// The node among the siblings from AFirst on that the segment names, found by its text or by "#n"; AAvailable lists
/// their segments, for a refusal.
template <class TNode>
TNode* SiblingBySegment(TNode* AFirst, const std::function<TNode*(TNode*)>& ANext,
                        const std::function<std::string(TNode*)>& AText,
                        const std::function<std::string(TNode*)>& ASegmentOf, std::string_view ASegment,
                        std::string& AAvailable)
{
    const auto index = IndexSegment(ASegment);
    TNode* found = nullptr;
    TStringArray seen;
    int count = 0;
    for (auto* node = AFirst; node; node = ANext(node), ++count) {
        if (!found && (index ? *index == count : UnicodeSameText(AText(node), ASegment)))
            found = node;
        if (count < ListedTreeSegments)
            seen.push_back("\"" + ASegmentOf(node) + "\"");
    }
    AAvailable = seen.empty() ? "none" : Join(seen, ", ") + (count > ListedTreeSegments ? ", ..." : "");
    return found;
}

/// The node that a path names, walked level by level from the top: AChild(parent, segment, available) gives the child
/// that the segment names and lists the segments of its level; ARefuse may refuse a segment before it is looked for.
/// Null, with the refusal in AError, when the path names no node.
template <class TNode>
TNode* WalkTreePath(std::string_view APath, const std::function<TNode*(TNode*, std::string_view, std::string&)>& AChild,
                    const std::function<std::string(std::string_view)>& ARefuse, std::string& AError)
{
    TNode* node = nullptr;
    std::string walked;
    for (const auto& raw : Split(std::string(APath), '|')) {
        const auto segment = Trim(raw);
        if (auto refusal = ARefuse ? ARefuse(segment) : std::string(); !refusal.empty()) {
            AError = std::move(refusal);
            return nullptr;
        }
        std::string available;
        auto* child = AChild(node, segment, available);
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

/// Null unless the control is a tree of either kind.
TCustomTree* AsTree(TControl* AControl);
/// Some class of its chain is named TBaseVirtualTree.
bool IsVirtualTree(const TControl& AControl);

/// The tree's state for a control's description: its selection and the nodes that show, at most 50.
void AddTreeState(TJson& AJson, const TCustomTree& ATree);

/// Why select_item or double_click cannot use the node; empty when it can.
std::string CheckTreeItem(const TCustomTree& ATree, std::string_view AValue);
/// The path of the node that the value names; empty when none.
std::string TreeItemPath(const TCustomTree& ATree, std::string_view AValue);

/// These throw with the refusal. The clicks are posted: they take effect once the current step has returned.
void SelectTreeItem(TCustomTree& ATree, std::string_view AValue);
void DoubleClickTreeItem(TCustomTree& ATree, std::string_view AValue);

} // namespace Kelm::Mcp
