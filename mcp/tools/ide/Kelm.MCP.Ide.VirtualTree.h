// A tree of the IDE's own tree class (TBaseVirtualTree), reached only through its class table: its methods and
// indexed properties are found by name and called with typed arguments, as an add-on reaches a class of the IDE's
// packages that it was not built against. Main thread only; one object serves one step, and node handles are only
// passed back to the tree.
#pragma once

#include "platform/runtime/Json.h"
#include "platform/ui/core/ClassInfo.h"

#include <optional>
#include <string>
#include <vector>

namespace Kelm {
class TControl;
}

namespace Kelm::Mcp {

enum TTreeArgKind { takNode, takInt, takBool };

/// One argument of a call into the tree.
struct TTreeArg
{
    TTreeArgKind Kind = takNode;
    void* Node = nullptr;
    std::int32_t Int = 0;
    bool Bool = false;

    static TTreeArg OfNode(void* ANode) { return {.Kind = takNode, .Node = ANode}; }
    static TTreeArg OfInt(std::int32_t AValue) { return {.Kind = takInt, .Int = AValue}; }
    static TTreeArg OfBool(bool AValue) { return {.Kind = takBool, .Bool = AValue}; }
};

class TVirtualTreeAccess
{
public:
    explicit TVirtualTreeAccess(TControl& ATree);

    /// The column of node texts and cell rectangles; -1 without columns.
    int Column() const { return FColumn; }
    /// Some trees, such as a view of messages, give no node text.
    bool HasText() const { return FHasText; }

    void* FocusedNode();
    std::string NodePath(void* ANode);
    /// The node that a path or a plain text names; null, with the refusal in AError, when there is none.
    void* FindNode(std::string_view AValue, std::string& AError);
    bool IsHidden(void* ANode);
    /// Expands every collapsed ancestor, the outermost first.
    void ExpandParents(void* ANode);
    /// In client coordinates; nothing when the tree offers no rectangle.
    std::optional<TRect> NodeRect(void* ANode);
    /// Scrolls the node into view and gives the client point to click; nothing, with the refusal, otherwise.
    std::optional<TPoint> ClickPoint(void* ANode, std::string& AError);
    /// Makes the node the only selected one without a click.
    void SelectOnly(void* ANode);
    /// The tree's state and the nodes that show, for a control's description.
    void AddState(TJson& AJson);

private:
    /// Throws when the tree has no method of that name that takes such arguments.
    TValue Call(std::string_view AMethod, const std::vector<TTreeArg>& AArguments);
    void* CallForNode(std::string_view AMethod, const std::vector<TTreeArg>& AArguments);
    std::optional<TValue> Read(std::string_view AProperty, void* ANode);
    bool ReadBool(std::string_view AProperty, void* ANode, bool ADefault);
    bool WriteBool(std::string_view AProperty, void* ANode, bool AValue);

    void* FirstChild(void* AParent);
    void* NextSibling(void* ANode);
    void* Parent(void* ANode);
    std::string Text(void* ANode);
    std::string Segment(void* ANode);
    void* ChildBySegment(void* AParent, std::string_view ASegment, std::string& AAvailable);
    bool ListNodes(void* AParent, int ALevel, void* AFocused, TJson& ANodes);

    TControl& FTree;
    const TClassInfo& FType;
    int FColumn = -1;
    bool FHasText = false;
};

} // namespace Kelm::Mcp
