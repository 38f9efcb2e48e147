/*
 * Selects one component of a form by name, or the form's root when the name is empty.
 * SelectComponent reads the arguments on the calling thread and hands SelectBody to the main
 * thread, where the editor is found, the component looked up and the selection made. An unknown
 * name and a selection that fails each come back as an error result with its own wording.
 */
#include "mcp/core/dispatch/Kelm.MCP.Tool.h"
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"
#include "mcp/tools/designer/Kelm.MCP.Designer.Access.h"
#include "mcp/tools/designer/Kelm.MCP.Designer.Wordings.h"
#include "platform/ui/core/Component.h"

namespace Kelm::Mcp {
namespace {

struct TSelectComponentArgs
{
    TPathArg File = FormFileArg();
    TNameArg ComponentName{"componentName", "Name of the component to select (e.g. \"Button1\"). "
                                            "Empty/omitted = the form/datamodule/frame root itself."};
};

TMcpToolResult SelectBody(const std::string& AFile, const std::string& AName)
{
    const auto editor = FindFormEditor(AFile, true);
    const auto component = FindDesignerComponent(*editor, AName);
    if (!component)
        return TextErrorResult(Format(DesignerErrors::ComponentNotFound.English, AName));
    // The answer names the component as the object itself does, so an empty request still reports
    // the root's name; without a handle the requested name stays.
    auto name = AName;
    if (const auto* object = component->GetComponentHandle())
        name = object->Name();
    if (!component->Select(false))
        return TextErrorResult(Format(DesignerErrors::CouldNotSelect.English, name));
    return TMcpToolResult("Selected: " + name);
}

TMcpToolResult SelectComponent(const TSelectComponentArgs& AArgs)
{
    const auto name = DesignerNameArg(AArgs.ComponentName);
    const auto file = DesignerNameArg(AArgs.File);
    return AnswerOnMainThread([&] { return SelectBody(file, name); });
}

} // namespace

void RegisterSelectComponentTool(TToolRegistry& ARegistry)
{
    const TToolFamily family(ARegistry, DesignerErrorText);
    ARegistry.Add({.Name = "designer_select_component",
                   .Description = "Selects a component by name in the form given by the \"file\" parameter",
                   .Annotations = {.Idempotent = true},
                   .ReturnType = mrtString},
                  SelectComponent);
}

} // namespace Kelm::Mcp
