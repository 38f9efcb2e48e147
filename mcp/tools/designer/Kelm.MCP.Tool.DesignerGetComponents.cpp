/*
 * Builds the component tree of a form as nested JSON. An index of parented components that are not
 * VCL controls is made first, then the tree is walked recursively from the root, collecting the
 * children of each node from the control hierarchy, the index and, for the form and embedded
 * frames, the owner's list. The walk records the components it reaches, and what the root owns but
 * the walk missed is listed as "unattached". All of this runs on the main thread.
 */
#include "mcp/core/dispatch/Kelm.MCP.Tool.h"
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"
#include "mcp/tools/designer/Kelm.MCP.Designer.Access.h"
#include "mcp/tools/designer/Kelm.MCP.Designer.Wordings.h"
#include "platform/ui/Control.h"
#include "platform/ui/Menus.h"

#include <algorithm>
#include <set>
#include <unordered_map>

namespace Kelm::Mcp {
namespace {

constexpr char Description[] =
    "Returns the component tree of the form given by the \"file\" parameter. The nesting is the PARENT hierarchy - the "
    "same structure the DFM shows, so this answers \"which container does this component sit in?\". childCount counts "
    "the children listed here. Non-visual components are listed where the DFM puts them: under their parent if they "
    "have one (menu entries under their menu or parent entry, actions under their action list, fields under their "
    "dataset, bindings under their bindings list), otherwise under their owner (TTimer, TPopupMenu, ...). They are "
    "marked visual:false - otherwise they would be indistinguishable from a control placed directly on the form. On an "
    "FMX form the controls are nested by their FMX parent the same way, as the .fmx shows them. owner is only reported "
    "when it differs from the form itself, which in practice means the component belongs to an embedded frame and is "
    "declared there. Helper objects a component creates for itself (a timer inside a control, the buttons of a "
    "navigator) are not listed - the DFM does not contain them either. Anything reachable through neither axis is "
    "listed under \"unattached\" rather than dropped.";

struct TListComponentsArgs
{
    TPathArg File = FormFileArg();
};

bool IsInline(const TComponent& AComponent)
{
    return AComponent.ComponentState().Has(csInline);
}

// Tells the controls that belong to the form from those a component made for itself. A button on
// an embedded frame is accepted: its owner is the inline frame, whose owner is the root. A button
// owned by a navigator is rejected, as the navigator is neither the root nor inline.
bool OwnedWithinRoot(const TComponent& AControl, const TComponent& ARoot)
{
    if (&AControl == &ARoot)
        return true;
    for (const auto* owner = AControl.Owner(); owner; owner = owner->Owner()) {
        if (owner == &ARoot)
            return true;
        if (!IsInline(*owner))
            return false;
    }
    return false;
}

/// The FMX library is not linked in; its controls are known by the name of their base class.
bool IsFmxControl(const TComponent& AComponent)
{
    // Starts with the component's own class and follows the ancestors to the top.
    for (const auto* info = &AComponent.ClassInfo(); info; info = info->Parent)
        if (SameText(info->QualifiedName(), "FMX.Controls.TControl"))
            return true;
    return false;
}

bool IsVclControl(const TComponent& AComponent)
{
    return dynamic_cast<const TControl*>(&AComponent) != nullptr;
}

using TChildren = std::vector<TComponent*>;

// Keeps the first position of a component that is reached in more than one way, so it appears once
// in a child list.
void AddOnce(TChildren& AChildren, TComponent* AComponent)
{
    if (std::ranges::find(AChildren, AComponent) == AChildren.end())
        AChildren.push_back(AComponent);
}

/// The components that are no VCL controls by their parent component, each list in its owner's order: built once,
/// so that a large form is not searched again for every node.
class TParentedIndex
{
public:
    explicit TParentedIndex(const TComponent& ARoot) { Add(ARoot); }

    const TChildren& Of(const TComponent& AParent) const
    {
        static const TChildren none;
        // Looks up with find rather than the subscript operator, which would add an entry for each
        // node asked about. A parent without entries gets the shared empty list, so the returned
        // reference stays valid.
        const auto found = FChildren.find(&AParent);
        return found == FChildren.end() ? none : found->second;
    }

private:
    void Add(const TComponent& AOwner)
    {
        for (auto* owned : AOwner.Components()) {
            // A component that claims a parent but returns none is not indexed. AddComponentNode
            // does not list it by owner either, so if the root owns it, it ends up under
            // "unattached".
            if (!IsVclControl(*owned) && owned->HasParent())
                if (const auto* parent = owned->GetParentComponent())
                    FChildren[parent].push_back(owned);
            // Only embedded frames are entered. What other components own are their helper
            // objects, which stay out of the tree.
            if (IsInline(*owned))
                Add(*owned);
        }
    }

    std::unordered_map<const TComponent*, TChildren> FChildren;
};

void AddParentedChildren(TComponent& AComponent, const TParentedIndex& AIndex, TChildren& AChildren)
{
    // Collected in a list of its own, so that the sorting below does not move the controls already
    // in AChildren.
    TChildren found;
    for (auto* child : AIndex.Of(AComponent))
        AddOnce(found, child);
    // The owner's order need not be the order in the menu. Entries held as Exit (index 2), New
    // (0), Open (1) come out as New, Open, Exit. Anything that is no menu entry counts as -1 and
    // comes first; equal keys keep their order.
    if (dynamic_cast<TMenu*>(&AComponent) || dynamic_cast<TMenuItem*>(&AComponent))
        std::ranges::stable_sort(found, {}, [](const TComponent* AItem) {
            const auto* item = dynamic_cast<const TMenuItem*>(AItem);
            return item ? item->MenuIndex() : -1;
        });
    for (auto* child : found)
        AddOnce(AChildren, child);
}

void AddComponentNode(TComponent& AComponent, TJson& AArray, int ADepth, const TComponent& ARoot,
                      const TParentedIndex& AIndex, std::set<const TComponent*>& AVisited)
{
    // Read by ComponentTree after the walk, to find the components that were not reached.
    AVisited.insert(&AComponent);
    auto node = TJson::Object({{"name", AComponent.Name()}, {"type", AComponent.ClassName()}, {"depth", ADepth}});
    if (!IsVclControl(AComponent) && !IsFmxControl(AComponent))
        node.Add("visual", false);
    // Components the root owns directly carry no owner entry; another owner is named.
    if (&AComponent != &ARoot && AComponent.Owner() && AComponent.Owner() != &ARoot)
        node.Add("owner", AComponent.Owner()->Name());

    // The children are gathered in a fixed order: child controls, then parented components from
    // the index, then components without a parent that this node owns. The last group is taken
    // only for the root and for frames, as other owners hold helper objects there.
    TChildren children;
    if (auto* control = dynamic_cast<TWinControl*>(&AComponent))
        for (auto* child : control->Controls())
            if (OwnedWithinRoot(*child, ARoot))
                AddOnce(children, child);
    AddParentedChildren(AComponent, AIndex, children);
    if (&AComponent == &ARoot || IsInline(AComponent))
        for (auto* owned : AComponent.Components())
            if (!IsVclControl(*owned) && !owned->HasParent())
                AddOnce(children, owned);

    // Counted after filtering, so the number matches the length of the "children" array, which is
    // left out when it would be empty.
    node.Add("childCount", static_cast<int>(children.size()));
    if (!children.empty()) {
        auto array = TJson::Array();
        for (auto* child : children)
            AddComponentNode(*child, array, ADepth + 1, ARoot, AIndex, AVisited);
        node.Add("children", std::move(array));
    }
    AArray.Append(std::move(node));
}

TJson ComponentTree(const std::string& AFile)
{
    const auto editor = FindFormEditor(AFile, false);
    const auto root = editor->GetRootComponent();
    if (!root)
        throw EToolRefusal("Error: " + std::string(DesignerErrors::NoRoot.English));
    auto* object = root->GetComponentHandle();
    if (!object)
        throw EToolRefusal("Error: " + std::string(DesignerErrors::RootNotAccessible.English));
    std::set<const TComponent*> visited;
    auto components = TJson::Array();
    // The index is a temporary that lives until this statement ends, which covers the whole
    // recursion. The set must be complete before the loop below reads it.
    AddComponentNode(*object, components, 0, *object, TParentedIndex(*object), visited);
    auto answer = TJson::Object({{"components", std::move(components)}});
    auto unattached = TJson::Array();
    // Looks at the direct components of the root only; what a frame owns is not checked here.
    for (const auto* owned : object->Components())
        if (!visited.contains(owned))
            unattached.Append(TJson::Object({{"name", owned->Name()}, {"type", owned->ClassName()}}));
    if (unattached.Count() > 0)
        answer.Add("unattached", std::move(unattached));
    return answer;
}

TMcpToolResult ListComponents(const TListComponentsArgs& AArgs)
{
    const auto file = DesignerNameArg(AArgs.File);
    return AnswerOnMainThread([&] { return JsonResult(ComponentTree(file)); });
}

} // namespace

void RegisterListComponentsTool(TToolRegistry& ARegistry)
{
    const TToolFamily family(ARegistry, DesignerErrorText);
    ARegistry.Add({.Name = "designer_list_components",
                   .Description = Description,
                   .Annotations = {.ReadOnly = true},
                   .ReturnType = mrtJson},
                  ListComponents);
}

} // namespace Kelm::Mcp
