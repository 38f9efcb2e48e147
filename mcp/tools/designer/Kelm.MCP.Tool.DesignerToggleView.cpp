/*
 * Brings the designer or the source editor of an open module to the front for an agent. ToggleView
 * checks the requested view and runs ShowView on the main thread, which returns a finished answer
 * or, after asking the IDE to swap a text view back into a form, nothing. In the latter case
 * ToggleView makes a second main-thread call that looks for the form editor and words its answer
 * from what it finds.
 */
#include "mcp/core/dispatch/Kelm.MCP.Tool.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Actions.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Modules.h"
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"
#include "mcp/tools/designer/Kelm.MCP.Designer.Access.h"
#include "mcp/tools/designer/Kelm.MCP.Designer.Wordings.h"
#include "platform/os/Path.h"

namespace Kelm::Mcp {
namespace {

constexpr char Description[] =
    "Switches between Form Designer and Code Editor for the file given by the \"file\" parameter. Pass \"form\" to "
    "show the designer, \"code\" to show the source editor. A form that shows its DFM text view (View as Text) is "
    "switched back to the designer by \"form\"; the answer is read back from the IDE.";

struct TToggleViewArgs
{
    TPathArg File{"file", "Full path or unit name of the target file (must be open in the IDE). Required.", Required};
    TArg<std::string> View{"view", "Target view: \"form\" for designer, \"code\" for source editor", Required};
};

/// The answer, or nothing when the form's text view was swapped and the answer must be read back.
std::optional<TMcpToolResult> ShowView(const std::string& AFile, const std::string& AView)
{
    const auto module = FindOpenModule(AFile);
    if (AView == "code") {
        const auto source = FindSourceEditor(module);
        if (!source)
            return TextErrorResult(DesignerErrors::NoSourceEditor.English);
        source->Show();
        return TMcpToolResult("Switched to code view: " + ExtractFileName(source->GetFileName()));
    }
    if (const auto form = FormEditorOf(module)) {
        form->Show();
        return TMcpToolResult("Switched to form view: " + ExtractFileName(form->GetFileName()));
    }
    // With no form editor there may still be the DFM shown as text; just this path needs the swap.
    const auto text = FormTextEditorOf(module);
    if (!text)
        return TextErrorResult(DesignerErrors::NoFormEditor.English);
    // The action is given by name alone, without a module, so the text view is brought to the
    // front first.
    text->Show();
    if (!ExecuteIdeAction("ViewSwapSourceFormCommand"))
        return TextErrorResult(DesignerErrors::NoSwapFromText.English);
    return std::nullopt;
}

TMcpToolResult ToggleView(const TToggleViewArgs& AArgs)
{
    const auto file = DesignerNameArg(AArgs.File);
    // ShowView takes every word but "code" as a request for the form, so lower-casing and the
    // check below must come before it: "Code" passes, "source" is refused.
    const auto view = LowerCase(ArgString(AArgs.View));
    if (view != "form" && view != "code")
        return TextErrorResult(DesignerErrors::ViewValues.English);
    // A refusal from ShowView counts as an answer too and ends the call here.
    if (auto answer = SyncOnMainThread([&] { return ShowView(file, view); }))
        return *answer;
    // The swap has run its course by the time the main thread takes this call.
    return SyncOnMainThread([&]() -> TMcpToolResult {
        try {
            const auto editor = FindFormEditor(file, false);
            return {"Switched the form back from its text view to the designer: " +
                    ExtractFileName(editor->GetModule()->GetFileName())};
        } catch (const EToolRefusal& refusal) {
            // The IDE keeps the text view of a text that does not read: another switch would meet the same text.
            if (!FormEditorOf(FindOpenModule(file)))
                return TextErrorResult(DesignerErrors::ToggledTextDoesNotRead.English);
            // Reached when a form editor exists after all but FindFormEditor refused it; its
            // reason goes into the message.
            return TextErrorResult(Format(DesignerErrors::SwitchedButUnread.English, refusal.what()));
        }
    });
}

} // namespace

void RegisterToggleViewTool(TToolRegistry& ARegistry)
{
    const TToolFamily family(ARegistry, DesignerErrorText);
    ARegistry.Add({.Name = "designer_toggle_view", .Description = Description, .ReturnType = mrtString}, ToggleView);
}

} // namespace Kelm::Mcp
