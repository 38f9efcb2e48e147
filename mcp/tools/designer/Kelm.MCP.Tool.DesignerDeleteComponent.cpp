/*
 * Deletes one named component from an open form through the form designer and reports what went
 * with it. Arguments are trimmed and checked on the calling thread, then DeleteBody does the rest
 * on the main thread. It refuses what may not be deleted, selects the component, makes sure that
 * exactly this one is selected, and deletes the selection. The owned names of the root are read
 * before and after, and their difference becomes the "removedWith" list. Refusals leave as
 * EToolRefusal with a text from DesignerErrors.
 */
#include "mcp/core/dispatch/Kelm.MCP.Tool.h"
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"
#include "mcp/tools/designer/Kelm.MCP.Designer.Access.h"
#include "mcp/tools/designer/Kelm.MCP.Designer.Wordings.h"
#include "platform/runtime/Text.h"
#include "platform/ui/Pages.h"
#include "platform/ui/core/Component.h"

namespace Kelm::Mcp {
namespace {

constexpr char Description[] =
    "Deletes a named component from the form designer of the file given by the \"file\" parameter NATIVELY - without "
    "editing the DFM text. Goes through the form designer (IDesigner) the same way a delete in the Structure View "
    "does, so selection, Object Inspector and code-sync are cleaned up correctly - this includes components without a "
    "place on the design surface, such as menu entries (TMenuItem). Owned/child components (controls on a deleted "
    "panel, the entries of a deleted menu or submenu) go with it; the answer lists them under \"removedWith\". The "
    "root component (the form itself) and components introduced in an ancestor form or an embedded frame cannot be "
    "deleted here. Open the form in the designer first.";

struct TDeleteComponentArgs
{
    TPathArg File = FormFileArg("Full path or unit name of the form's .pas (must be open in the designer). Required - "
                                "the component is deleted from THIS form regardless of which editor is active.");
    TNameArg ComponentName{"componentName", "Name of the component to delete (e.g. \"Button1\").", Required};
};

// Reads the direct components of the root, in the order the root holds them. Unnamed components
// give empty strings, which NamesRemovedWith skips.
TStringArray OwnedComponentNames(const TComponent& ARoot)
{
    TStringArray names;
    for (const auto* owned : ARoot.Components())
        names.push_back(owned->Name());
    return names;
}

// Compares the two name lists without regard to case and leaves out the deleted component itself.
// With {Panel1, Button1, Edit1} before, {Edit1} after and Panel1 deleted, the result is {Button1}.
TStringArray NamesRemovedWith(const TStringArray& ABefore, const TStringArray& AAfter, const std::string& ADeleted)
{
    TStringArray removed;
    for (const auto& name : ABefore)
        if (!name.empty() && !SameText(name, ADeleted) &&
            std::ranges::none_of(AAfter, [&](const auto& AOther) { return SameText(AOther, name); }))
            removed.push_back(name);
    return removed;
}

TMcpToolResult DeleteBody(const std::string& AFile, const std::string& AName)
{
    const auto editor = FormEditorOrRefusal(AFile, true);
    const auto component = FindDesignerComponent(*editor, AName);
    if (!component)
        throw EToolRefusal(Format(DesignerErrors::ComponentNotFound.English, AName));
    const auto root = editor->GetRootComponent();
    auto* object = component->GetComponentHandle();
    // The root is recognised by the component object behind both interfaces, not by comparing the
    // interfaces themselves.
    if (root && object && root->GetComponentHandle() == object)
        throw EToolRefusal(Format(DesignerErrors::DeleteRoot.English, AName));
    if (!object)
        throw EToolRefusal(Format(DesignerErrors::NoComponentObject.English, AName));
    // Name and type are copied while the object still exists; the messages and the answer need
    // them after the deletion has destroyed it.
    const auto name = object->Name();
    const auto type = component->GetComponentType();
    // csAncestor marks a component that came from an ancestor form; an owner with csInline is an
    // embedded frame that declares the component. Both are refused before the selection is
    // touched.
    if (object->ComponentState().Has(csAncestor) ||
        (object->Owner() && object->Owner()->ComponentState().Has(csInline)))
        throw EToolRefusal(Format(DesignerErrors::Inherited.English, name, type));
    const auto designer = RequireDesigner(*editor);
    auto* designRoot = designer->GetRoot();
    // Has to be taken before the deletion, since the components that go along can't be named
    // afterwards.
    const auto before = OwnedComponentNames(*designRoot);
    // By the object rather than its name, which a component of an embedded frame may share.
    const TComponentRef<TComponent> target(object);
    // Selecting brings the component's page forward; the form keeps showing the pages it showed, unless one of them
    // goes with the component.
    const auto* control = dynamic_cast<const TControl*>(object);
    const auto shown = PagesShownAround(control ? control->Parent() : nullptr);
    // The two flags tell the handler below which step threw, so that a failure to select is not
    // reported as a failure to delete.
    bool selecting = true;
    bool deleting = false;
    try {
        designer->SelectComponent(object);
        const auto selection = designer->GetSelections();
        // DeleteSelection takes no component, it works on whatever is selected. Were another or a
        // second component selected here, that one would be deleted.
        if (selection.size() != 1 || selection.front() != object)
            throw EToolRefusal(Format(DesignerErrors::NotSelected.English, name, type, selection.size()));
        selecting = false;
        deleting = true;
        designer->DeleteSelection(true);
        deleting = false;
    } catch (const EToolRefusal&) {
        // The NotSelected refusal is thrown while selecting is still true; passing it on here
        // keeps it from being wrapped as SelectingFailed.
        throw;
    } catch (const std::exception& error) {
        if (selecting)
            throw EToolRefusal(
                Format(DesignerErrors::SelectingFailed.English, name, type, ExceptionClassName(error), error.what()));
        if (deleting)
            throw EToolRefusal(
                Format(DesignerErrors::DeletingFailed.English, name, type, ExceptionClassName(error), error.what()));
        throw;
    }
    // A deletion that returns without an exception is not yet proof. The reference is empty once
    // the object is gone; if it is still set, the component survived and the call is refused.
    if (target)
        throw EToolRefusal(Format(DesignerErrors::NotDeleted.English, name, type));
    // A page that was deleted together with the component has an empty Page and is skipped.
    for (const auto& state : shown)
        if (state.Page)
            ShowAgain(state);
    // Reached only after the deletion is confirmed, so a refused call does not get this far.
    editor->MarkModified();
    auto answer = TJson::Object({{"success", true}, {"deleted", name}, {"type", type}});
    // The root pointer can still be used here, because deleting the root was refused above. The
    // key is left out when nothing else went.
    if (const auto removed = NamesRemovedWith(before, OwnedComponentNames(*designRoot), name); !removed.empty())
        answer.Add("removedWith", TJson::ArrayOf(removed));
    return JsonResult(answer);
}

TMcpToolResult DeleteComponent(const TDeleteComponentArgs& AArgs)
{
    // Held until the main thread has answered, as the lambda below runs within this scope.
    const TIdeLock lock;
    const auto name = TrimmedNonBlankArg(AArgs.ComponentName);
    const auto file = DesignerNameArg(AArgs.File);
    return AnswerOnMainThread([&] { return DeleteBody(file, name); });
}

} // namespace

void RegisterDeleteComponentTool(TToolRegistry& ARegistry)
{
    const TToolFamily family(ARegistry, DesignerErrorText);
    ARegistry.Add({.Name = "designer_delete_component",
                   .Description = Description,
                   .Annotations = {.Destructive = true, .Idempotent = true},
                   .ReturnType = mrtJson},
                  DeleteComponent, {.RefuseIfDialogOpen = true});
}

} // namespace Kelm::Mcp
