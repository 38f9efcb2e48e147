// Nodes of the IDE's trees named by path: the node texts of each level joined by "|", "#n" for the n-th node of a
// level. The IDE's own trees (TBaseVirtualTree) take a posted click as a person's; a plain tree view is selected from
// code. Main thread only; node pointers live for one main-thread step.
#pragma once

#include "platform/runtime/Json.h"

namespace Kelm {
class TControl;
class TCustomTree;
class TTreeNode;
} // namespace Kelm

namespace Kelm::Mcp {

/// Null unless the control is a tree of either kind.
TCustomTree* AsTree(TControl* AControl);
/// Some class of its chain is named TBaseVirtualTree.
bool IsVirtualTree(const TControl& AControl);

std::string TreeNodePath(const TTreeNode& ANode);

/// The node that a path or a plain text names; nothing, with the refusal in AError, when there is none.
TTreeNode* FindTreeNode(const TCustomTree& ATree, std::string_view AValue, std::string& AError);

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
