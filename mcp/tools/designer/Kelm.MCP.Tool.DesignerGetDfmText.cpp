/*
 * Returns the text of the named form as a plain string result instead of JSON. The file argument
 * is checked on the calling thread, while finding the editor and reading the text happen on the
 * main thread.
 */
#include "mcp/core/dispatch/Kelm.MCP.Tool.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Modules.h"
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"
#include "mcp/tools/designer/Kelm.MCP.Designer.Access.h"
#include "mcp/tools/designer/Kelm.MCP.Designer.Wordings.h"

namespace Kelm::Mcp {
namespace {

struct TGetDfmArgs
{
    TPathArg File = FormFileArg();
};

TMcpToolResult GetDfmText(const TGetDfmArgs& AArgs)
{
    const auto file = DesignerNameArg(AArgs.File);
    // The return type is written out because a lambda cannot deduce one from a braced list. The
    // editor is held only while the text is read.
    return SyncOnMainThread([&]() -> TMcpToolResult { return {ReadFormText(*FindFormEditor(file, false))}; });
}

} // namespace

void RegisterGetDfmTextTool(TToolRegistry& ARegistry)
{
    const TToolFamily family(ARegistry, DesignerErrorText);
    ARegistry.Add({.Name = "designer_get_dfm_text",
                   .Description = "Returns the DFM source text of the form given by the \"file\" parameter. Works "
                                  "regardless of whether designer or code view is active.",
                   .Annotations = {.ReadOnly = true},
                   .ReturnType = mrtString},
                  GetDfmText);
}

} // namespace Kelm::Mcp
