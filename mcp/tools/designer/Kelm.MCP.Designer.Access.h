// What the designer tools share: the form editor and component that a call names, and the form's designer. Each
// look-up that fails throws EToolRefusal with the tool's sentence. Main thread only, but for AnswerOnMainThread and the
// arguments, which belong to the call's worker thread.
#pragma once

#include "mcp/core/dispatch/Kelm.MCP.Tools.ArgDecl.h"
#include "mcp/core/dispatch/Kelm.MCP.Tools.HandOver.h"
#include "mcp/core/dispatch/Kelm.MCP.Tools.Results.h"
#include "mcp/core/dispatch/Kelm.MCP.Tools.TextArgs.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Modules.h"
#include "platform/ide/Designer.h"
#include "platform/ui/core/Component.h"

#include <string_view>
#include <vector>

namespace Kelm {
class TPageControl;
class TTabSheet;
class TWinControl;
} // namespace Kelm

namespace Kelm::Mcp {

/// The text without a leading "Error: ", which a tool that answers "Error: " + its message adds again.
std::string WithoutErrorPrefix(std::string_view AText);

/// FindFormEditor with its refusal freed of the "Error: " prefix.
TRef<IOTAFormEditor> FormEditorOrRefusal(const std::string& AFile, bool AShow);

/// The component of that name (blank: the root) as a live object; a refusal names it as given, after APrefix.
TComponent& DesignerComponent(const IOTAFormEditor& AEditor, const std::string& AName, std::string_view APrefix = {});

/// The designer behind the form editor: "INTAFormEditor not available", "Form designer (IDesigner) not available".
TRef<IDesigner> RequireDesigner(IOTAFormEditor& AEditor);
/// The same, or empty.
TRef<IDesigner> FindDesigner(IOTAFormEditor& AEditor);
/// Tells the designer, if there is one, and the editor that the form has changed.
void MarkFormChanged(IOTAFormEditor& AEditor);

/// A page control and the page that it shows, which selecting a component on another page turns.
struct TPageState
{
    TComponentRef<TPageControl> Control;
    TComponentRef<TTabSheet> Page;
};

/// The page controls that hold AParent, nearest first, each with the page it shows.
std::vector<TPageState> PagesShownAround(TWinControl* AParent);
/// Shows the recorded page again where the page control shows another; false where there was nothing to do.
bool ShowAgain(const TPageState& AState);

/// Runs the body on the main thread. Whatever it throws, a refusal too, is answered as "Error: " and its message, in
/// the form in which the tool answers.
template <typename TBody>
TMcpToolResult AnswerOnMainThread(TBody ABody)
{
    try {
        return SyncOnMainThread(std::move(ABody));
    } catch (const std::exception& error) {
        NoteCaughtError(error);
        return ErrorResult("Error: " + WithoutErrorPrefix(error.what()));
    }
}

/// "file", required: the form's unit, described as the tool says it (most also say what the call does to THIS form).
TPathArg FormFileArg(std::string_view ADescription =
                         "Full path or unit name of the form's .pas (must be open in the designer). Required.");
/// "componentName", optional: blank names the root.
TNameArg ComponentNameArg();
/// How every designer tool reads "file" and "componentName": trimmed, since neither a unit nor a component is named
/// with blanks around its name.
std::string DesignerNameArg(const TArg<std::string>& AArg);

} // namespace Kelm::Mcp
