/*
 * Drives a virtual tree by looking up its methods and indexed properties by name in the class
 * tables, with nodes passed around as plain pointers. Call picks a method that fits the arguments,
 * Read and WriteBool fill in a property's indexes, and everything else is built on these three. A
 * missing method throws, whereas a missing property gives no value, false or a default, so callers
 * can cope with trees that offer less. Naming, searching and listing nodes follow the same path
 * rules as for plain tree views. To click a node, its parents must be expanded before ClickPoint
 * is asked.
 */
#include "mcp/tools/ide/Kelm.MCP.Ide.VirtualTree.h"

#include "mcp/core/ide/Kelm.MCP.Ide.Trees.h"
#include "mcp/tools/ide/Kelm.MCP.Ide.ControlWordings.h"
#include "mcp/tools/ide/Kelm.MCP.Ide.TreePaths.h"
#include "platform/runtime/Text.h"
#include "platform/runtime/Unicode.h"
#include "platform/ui/Control.h"
#include "platform/ui/core/Collection.h"

#include <fmt/format.h>

namespace Kelm::Mcp {

namespace {

// Matches the kind of an argument with a declared parameter type. Both integer widths are accepted
// because ValueOf hands over integers as 64-bit values.
bool Fits(TTreeArgKind AKind, TTypeKind AParameter)
{
    switch (AKind) {
    case takNode:
        return AParameter == tkPointer;
    case takInt:
        return AParameter == tkInteger || AParameter == tkInt64;
    case takBool:
        return AParameter == tkBoolean;
    }
    return false;
}

bool IsInstanceMethod(const TMethodInfo& AMethod)
{
    // The call is made on a tree object, so constructors and class methods of the same name must
    // not be picked.
    return AMethod.Kind == mkProcedure || AMethod.Kind == mkFunction;
}

TValue ValueOf(const TTreeArg& AArgument)
{
    switch (AArgument.Kind) {
    case takNode:
        return AArgument.Node;
    case takInt:
        return std::int64_t(AArgument.Int);
    case takBool:
        return AArgument.Bool;
    }
    return {};
}

/// The header's main column when the tree has columns; -1 without.
int MainColumn(TControl& ATree)
{
    // Each property is looked up before it is read, so a tree without a header or columns comes
    // out as -1 instead of an exception.
    auto* header = ATree.ClassInfo().FindProperty("Header") ? GetObjectProp(ATree, "Header") : nullptr;
    auto* columns = header && header->ClassInfo().FindProperty("Columns")
                        ? dynamic_cast<TCollection*>(GetObjectProp(*header, "Columns"))
                        : nullptr;
    if (!columns || columns->Count() == 0)
        return -1;
    const auto* main = header->ClassInfo().FindProperty("MainColumn");
    // With columns but no MainColumn property, the first column stands in.
    return main ? static_cast<int>(std::get<std::int64_t>(GetPropValue(*header, "MainColumn"))) : 0;
}

} // namespace

// The column and the presence of a Text property are read once here and hold for the life of the
// object, so a later change of the main column is not noticed.
TVirtualTreeAccess::TVirtualTreeAccess(TControl& ATree)
    : FTree(ATree), FType(ATree.ClassInfo()), FColumn(MainColumn(ATree)),
      FHasText(FType.FindIndexedProperty("Text") != nullptr)
{}

// Among methods of that name whose leading parameters fit, the one with the fewest parameters
// wins, and the earlier one on a tie. Given one node argument and fitting overloads with one and
// three parameters, the first is called. NodeRect and SelectOnly rely on the exception for a
// method that is not there.
TValue TVirtualTreeAccess::Call(std::string_view AMethod, const std::vector<TTreeArg>& AArguments)
{
    const TMethodInfo* chosen = nullptr;
    for (const auto& method : FType.Methods) {
        if (!SameText(method.Name, AMethod) || !IsInstanceMethod(method) ||
            method.Parameters.size() < AArguments.size())
            continue;
        bool fits = true;
        for (size_t index = 0; index < AArguments.size() && fits; ++index)
            fits = Fits(AArguments[index].Kind, method.Parameters[index]);
        if (fits && (!chosen || method.Parameters.size() < chosen->Parameters.size()))
            chosen = &method;
    }
    if (!chosen)
        throw Exception(Format(IdeControlErrors::NoTreeMethod.English, AMethod));
    std::vector<TValue> values;
    std::ranges::transform(AArguments, std::back_inserter(values), ValueOf);
    // The table gives the missing trailing parameters their zero values.
    return chosen->Invoke(FTree, values);
}

void* TVirtualTreeAccess::CallForNode(std::string_view AMethod, const std::vector<TTreeArg>& AArguments)
{
    return NodeOf(Call(AMethod, AArguments));
}

std::optional<TValue> TVirtualTreeAccess::Read(std::string_view AProperty, void* ANode)
{
    const auto* property = FType.FindIndexedProperty(AProperty);
    if (!property || !property->Read.Invoke)
        return std::nullopt;
    // The node is the first index and the main column the second. A property indexed by node alone
    // gets {node}, one indexed by node and column gets {node, FColumn}.
    std::vector<TValue> indexes;
    if (!property->Read.Parameters.empty())
        indexes.emplace_back(ANode);
    if (property->Read.Parameters.size() > 1)
        indexes.emplace_back(std::int64_t(FColumn));
    return property->Read.Invoke(FTree, indexes);
}

bool TVirtualTreeAccess::ReadBool(std::string_view AProperty, void* ANode, bool ADefault)
{
    const auto value = Read(AProperty, ANode);
    // A value of a type other than bool counts as unreadable too and gives the default.
    const auto* flag = value ? std::get_if<bool>(&*value) : nullptr;
    return flag ? *flag : ADefault;
}

bool TVirtualTreeAccess::WriteBool(std::string_view AProperty, void* ANode, bool AValue)
{
    const auto* property = FType.FindIndexedProperty(AProperty);
    // A setter needs at least the node and the new value; with less, or with no setter, the result
    // is false and nothing is written.
    if (!property || !property->Write || property->Write->Parameters.size() < 2)
        return false;
    std::vector<TValue> arguments{ANode};
    // Fills the places between node and value with the column. Two parameters give {node, value},
    // three give {node, column, value}.
    while (arguments.size() + 1 < property->Write->Parameters.size())
        arguments.emplace_back(std::int64_t(FColumn));
    arguments.emplace_back(AValue);
    property->Write->Invoke(FTree, arguments);
    return true;
}

void* TVirtualTreeAccess::FocusedNode()
{
    // Looked up first, because Call would throw for a tree that lacks the method; here that simply
    // means no focused node.
    return FType.FindMethod("FocusedNode") ? CallForNode("FocusedNode", {}) : nullptr;
}

void* TVirtualTreeAccess::FirstChild(void* AParent)
{
    // A null parent stands for the top level.
    return AParent ? CallForNode("GetFirstChild", {TTreeArg::OfNode(AParent)}) : CallForNode("GetFirst", {});
}

void* TVirtualTreeAccess::NextSibling(void* ANode)
{
    return CallForNode("GetNextSibling", {TTreeArg::OfNode(ANode)});
}

void* TVirtualTreeAccess::Parent(void* ANode)
{
    // Null for a top-level node or when the property is missing; the upward walks in this class
    // end on it.
    const auto parent = Read("NodeParent", ANode);
    return parent ? NodeOf(*parent) : nullptr;
}

std::string TVirtualTreeAccess::Text(void* ANode)
{
    // An empty result may mean an empty text or a text that could not be read; FHasText tells
    // whether the tree has the property at all.
    const auto text = FHasText ? Read("Text", ANode) : std::nullopt;
    const auto* value = text ? std::get_if<std::string>(&*text) : nullptr;
    return value ? *value : std::string();
}

std::string TVirtualTreeAccess::Segment(void* ANode)
{
    const auto text = Text(ANode);
    if (!text.empty() && text.find('|') == std::string::npos && !IndexSegment(text))
        return text;
    // Counts the siblings in front of the node from 0, so the third child becomes "#2", the same
    // count that SiblingBySegment uses to find it again.
    int index = 0;
    for (auto* sibling = FirstChild(Parent(ANode)); sibling && sibling != ANode; sibling = NextSibling(sibling))
        ++index;
    return fmt::format("#{}", index);
}

std::string TVirtualTreeAccess::NodePath(void* ANode)
{
    std::string path = Segment(ANode);
    for (auto* parent = Parent(ANode); parent; parent = Parent(parent))
        path = Segment(parent) + "|" + path;
    return path;
}

void* TVirtualTreeAccess::ChildBySegment(void* AParent, std::string_view ASegment, std::string& AAvailable)
{
    return SiblingBySegment<void>(
        FirstChild(AParent), [this](void* ANode) { return NextSibling(ANode); },
        [this](void* ANode) { return Text(ANode); }, [this](void* ANode) { return Segment(ANode); }, ASegment,
        AAvailable);
}

void* TVirtualTreeAccess::FindNode(std::string_view AValue, std::string& AError)
{
    const auto value = Trim(AValue);
    if (value.empty()) {
        AError = std::string(IdeControlErrors::NodeUnnamed.English);
        return nullptr;
    }
    if (!IsTreePath(value)) {
        // Without a Text property a search by text has nothing to compare; such a tree takes "#n"
        // paths only.
        if (!FHasText) {
            AError = std::string(IdeControlErrors::NoNodeText.English);
            return nullptr;
        }
        // Walks the tree over all levels and stops at the first match, so of several nodes with
        // the same text the earliest is found.
        for (auto* node = CallForNode("GetFirst", {}); node; node = CallForNode("GetNext", {TTreeArg::OfNode(node)}))
            if (UnicodeSameText(Text(node), value))
                return node;
        std::string available;
        // Only the list of top-level segments is wanted for the error; "#-1" is not an index and
        // the result is unused.
        ChildBySegment(nullptr, "#-1", available);
        AError = Format(IdeControlErrors::NoTreeNode.English, value, available);
        return nullptr;
    }
    return WalkTreePath<void>(
        value,
        [this](void* AParent, std::string_view ASegment, std::string& AAvailable) {
            return ChildBySegment(AParent, ASegment, AAvailable);
        },
        [this](std::string_view ASegment) {
            // In a tree without text, a segment that is not "#n" is refused by its own reason
            // instead of being reported as a missing node.
            if (FHasText || IndexSegment(ASegment))
                return std::string();
            return Format(IdeControlErrors::NoIndex.English, ASegment);
        },
        AError);
}

bool TVirtualTreeAccess::IsHidden(void* ANode)
{
    // A tree without the property has its nodes treated as visible.
    return !ReadBool("IsVisible", ANode, true);
}

void TVirtualTreeAccess::ExpandParents(void* ANode)
{
    // Collected from the inside out and expanded in reverse. For a node under B under A the list
    // is B, A, and A is opened before B.
    std::vector<void*> ancestors;
    for (auto* parent = Parent(ANode); parent; parent = Parent(parent))
        ancestors.push_back(parent);
    for (auto* ancestor : ancestors | std::views::reverse)
        if (!ReadBool("Expanded", ancestor, false))
            WriteBool("Expanded", ancestor, true);
}

std::optional<TRect> TVirtualTreeAccess::NodeRect(void* ANode)
{
    try {
        // The last argument limits the rectangle to the node's text, so that its centre is a point
        // on the caption.
        const auto rect =
            Call("GetDisplayRect", {TTreeArg::OfNode(ANode), TTreeArg::OfInt(FColumn), TTreeArg::OfBool(true)});
        if (const auto* value = std::get_if<TRect>(&rect))
            return *value;
    } catch (const Exception&) {
        // A tree without the method gives no rectangle.
    }
    return std::nullopt;
}

std::optional<TPoint> TVirtualTreeAccess::ClickPoint(void* ANode, std::string& AError)
{
    const auto client = FTree.ClientRect();
    // Scrolls vertically first and sideways only if needed. In a client area 300 wide, a text from
    // 280 to 400 has its centre at 340, outside, so the second pass scrolls horizontally. The
    // rectangle is measured anew after each scroll, as the old one no longer holds.
    for (const bool sideways : {false, true}) {
        Call("ScrollIntoView", {TTreeArg::OfNode(ANode), TTreeArg::OfBool(false), TTreeArg::OfBool(sideways)});
        const auto rect = NodeRect(ANode);
        if (!rect) {
            AError = std::string(IdeControlErrors::NoNodeRect.English);
            return std::nullopt;
        }
        // An empty rectangle ends the attempt at once, without the sideways pass.
        if (rect->IsEmpty()) {
            AError = std::string(IdeControlErrors::NodeOffScreen.English);
            return std::nullopt;
        }
        if (client.Contains(rect->CenterPoint()))
            return rect->CenterPoint();
    }
    AError = std::string(IdeControlErrors::NodeOutside.English);
    return std::nullopt;
}

void TVirtualTreeAccess::SelectOnly(void* ANode)
{
    // If this node is already the one selected, nothing is cleared or set. When the count or the
    // state cannot be read, the selection is made anew.
    if (FType.FindMethod("SelectedCount")) {
        const auto count = Call("SelectedCount", {});
        const auto* number = std::get_if<std::int64_t>(&count);
        if (number && *number == 1 && ReadBool("Selected", ANode, false))
            return;
    }
    // Tries the form with a boolean parameter first, then the one without arguments for trees that
    // declare no such parameter.
    try {
        Call("ClearSelection", {TTreeArg::OfBool(true)});
    } catch (const Exception&) {
        Call("ClearSelection", {});
    }
    if (!WriteBool("Selected", ANode, true))
        throw Exception(std::string(IdeControlErrors::NoSelectedProperty.English));
}

bool TVirtualTreeAccess::ListNodes(void* AParent, int ALevel, void* AFocused, TJson& ANodes)
{
    // Depth first, with all levels adding to the same array. The limit is tested before each
    // addition, so false means that a further showing node was left out.
    for (auto* node = FirstChild(AParent); node; node = NextSibling(node)) {
        if (IsHidden(node))
            continue;
        if (std::ssize(ANodes.Items()) >= ListedTreeNodes)
            return false;
        auto entry = TJson::Object({{"path", NodePath(node)}});
        if (FHasText)
            entry.Add("text", Text(node));
        entry.Add("level", ALevel);
        const bool hasChildren = ReadBool("HasChildren", node, false);
        // Read only for nodes with children, so a leaf is not descended into.
        const bool expanded = hasChildren && ReadBool("Expanded", node, false);
        if (hasChildren)
            entry.Add("hasChildren", true).Add("expanded", expanded);
        if (ReadBool("Selected", node, false))
            entry.Add("selected", true);
        if (node == AFocused)
            entry.Add("focused", true);
        ANodes.Append(std::move(entry));
        if (expanded && !ListNodes(node, ALevel + 1, AFocused, ANodes))
            return false;
    }
    return true;
}

void TVirtualTreeAccess::AddState(TJson& AJson)
{
    AJson.Add("virtualTree", true);
    if (!FHasText)
        AJson.Add("hasText", false);
    // Read once and handed down, so that each listed node is compared with the same pointer.
    auto* focused = FocusedNode();
    if (focused) {
        if (FHasText)
            AJson.Add("selected", Text(focused));
        AJson.Add("selectedPath", NodePath(focused));
    }
    auto nodes = TJson::Array();
    const bool whole = ListNodes(nullptr, 0, focused, nodes);
    AJson.Add("nodes", std::move(nodes));
    if (!whole)
        AJson.Add("itemsTruncated", true);
}

} // namespace Kelm::Mcp
