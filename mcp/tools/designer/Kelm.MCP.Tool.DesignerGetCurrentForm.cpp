/*
 * Describes the form of the module that is current in the IDE, so it takes no file argument. On
 * the main thread it goes from the current module to its form editor and on to the root component,
 * and refuses with a separate message at the first step that yields nothing.
 */
#include "mcp/core/dispatch/Kelm.MCP.Tool.h"
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"
#include "mcp/tools/designer/Kelm.MCP.Designer.Access.h"
#include "mcp/tools/designer/Kelm.MCP.Designer.Wordings.h"
#include "platform/ui/core/Component.h"

namespace Kelm::Mcp {
namespace {

TJson CurrentForm()
{
    const auto module = RequireModuleServices()->CurrentModule();
    if (!module)
        throw EToolRefusal(std::string(DesignerErrors::NoModule.English));
    const auto form = FormEditorOf(module);
    if (!form)
        throw EToolRefusal(std::string(DesignerErrors::NoFormDesigner.English));
    const auto root = form->GetRootComponent();
    if (!root)
        throw EToolRefusal(std::string(DesignerErrors::NoRoot.English));
    // A root without an accessible object is not refused: type and file name are still answered,
    // with an empty form name and a count of 0.
    const auto* object = root->GetComponentHandle();
    // The count covers the components the root owns directly, visual or not, but not the root
    // itself.
    return TJson::Object({{"formName", object ? object->Name() : ""},
                          {"formType", root->GetComponentType()},
                          {"fileName", module->GetFileName()},
                          {"componentCount", object ? static_cast<int>(object->Components().size()) : 0}});
}

TMcpToolResult GetCurrentForm()
{
    return AnswerOnMainThread([] { return JsonResult(CurrentForm()); });
}

} // namespace

void RegisterGetCurrentFormTool(TToolRegistry& ARegistry)
{
    const TToolFamily family(ARegistry, DesignerErrorText);
    ARegistry.Add({.Name = "designer_get_current_form",
                   .Description = "Returns information about the currently active form designer (form name, file "
                                  "name, component count)",
                   .Annotations = {.ReadOnly = true},
                   .ReturnType = mrtJson},
                  GetCurrentForm);
}

} // namespace Kelm::Mcp
