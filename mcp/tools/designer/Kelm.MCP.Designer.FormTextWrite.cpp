#include "mcp/tools/designer/Kelm.MCP.Designer.FormTextWrite.h"

#include "mcp/core/dispatch/Kelm.MCP.IdeLock.h"
#include "mcp/core/dispatch/Kelm.MCP.Tool.h"
#include "mcp/core/dispatch/Kelm.MCP.Tools.Waiter.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Actions.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Modules.h"
#include "mcp/core/text/Kelm.MCP.TextFiles.h"
#include "platform/ide/EditView.h"
#include "platform/ide/IdeServices.h"
#include "platform/os/Path.h"
#include "platform/runtime/TimeLimits.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <memory>

namespace Kelm::Mcp {

namespace {

constexpr char SwapAction[] = "ViewSwapSourceFormCommand";

/// The step's error, or nothing when it succeeded.
struct TStepOutcome
{
    std::optional<std::string> Error;
    bool Withdrawn = false;
};

TStepOutcome WaitForStep(IToolWaiter& AWaiter, std::string_view AStepName, std::string_view AAdvice)
{
    const auto& limit = TimeLimits::Mcp::FormTextStep;
    if (!AWaiter.WaitFor(limit.Value()) && AWaiter.HoldUntilSignaled({HoldIdeLockBeyondCall()}))
        return {fmt::format("the IDE did not complete {} within {} s. The step was withdrawn: if it had not started "
                            "yet, it is skipped; if it had, it still completes, and the IDE stays reserved for other "
                            "calls until then. {}",
                            AStepName, limit.SecondsText(), AAdvice),
                true};
    try {
        if (const auto result = AWaiter.GetResult(); result.IsError)
            return {result.Text};
        return {};
    } catch (const std::exception& failure) {
        return {failure.what()};
    }
}

TMcpToolResult Failure(std::string AText)
{
    return {std::move(AText), true};
}

/// The buffer in front must be the form's text: the swap has put it there.
TMcpToolResult ReplaceFormText(const std::string& AFormFile, const std::string& AText)
{
    const auto module = FindOpenModule(AFormFile);
    const auto services = IdeService<IOTAEditorServices>();
    if (!services)
        return Failure("IOTAEditorServices not available");
    const auto view = services->GetTopView();
    if (!view)
        return Failure("No editor view after toggle");
    const auto buffer = view->GetBuffer();
    const auto shown = buffer ? buffer->GetFileName() : std::string();
    if (!HasExtension(shown, ".dfm"))
        return Failure("Editor not showing DFM (showing: " + ExtractFileName(shown) + ")");
    const auto editor = FormTextEditorOf(module);
    if (!editor)
        return Failure("DFM source editor not found");
    auto writer = editor->CreateUndoableWriter();
    if (!writer)
        return Failure("Could not create editor writer");
    writer->DeleteTo(std::numeric_limits<int32_t>::max());
    writer->Insert(NormalizeLineBreaks(AText));
    writer = nullptr; // the change takes effect as the writer goes
    return {};
}

/// The form's text view must be in front: so the swap cannot hit another file's form.
TMcpToolResult SwitchBack(const std::string& AFormFile)
{
    try {
        const auto expected = ChangeFileExt(ExtractFileName(AFormFile), ".dfm");
        const auto front = TopEditorFileName();
        if (!SameText(front, expected))
            return Failure(fmt::format("the text view of {} is not in front (in front: \"{}\")", expected, front) +
                           ", so nothing was switched - switch back with designer_toggle_view view=form");
        if (!ExecuteIdeAction(SwapAction))
            return Failure("the IDE action ViewSwapSourceFormCommand is not available, the form stays in its text "
                           "view - switch back with designer_toggle_view view=form");
        // The IDE keeps the text view when the text does not read, and says why in the message view.
        if (!FormEditorOf(FindOpenModule(AFormFile)))
            return Failure("the form still shows its text view after the switch back: its text does not read as a "
                           "form (the message view says where) - correct it, then switch back with "
                           "designer_toggle_view view=form");
        return {};
    } catch (const std::exception& failure) {
        return Failure(std::string("switching back to the form designer failed: ") + failure.what() +
                       " - switch back with designer_toggle_view view=form");
    }
}

} // namespace

std::string TopEditorFileName()
{
    const auto services = IdeService<IOTAEditorServices>();
    const auto view = services ? services->GetTopView() : nullptr;
    const auto buffer = view ? view->GetBuffer() : nullptr;
    return buffer ? ExtractFileName(buffer->GetFileName()) : std::string();
}

std::string SwitchBackToDesigner(const std::string& AFormFile)
{
    const auto waiter = PostToolWork([AFormFile] { return SwitchBack(AFormFile); }, {.SkipIfAbandoned = true});
    return WaitForStep(*waiter, "switching back to the form designer",
                       "Once the IDE is free again, switch back with designer_toggle_view view=form if the form still "
                       "shows its text view.")
        .Error.value_or("");
}

TFormTextWrite WriteFormText(const std::string& AFile, const std::string& AText)
{
    const auto resolved = std::make_shared<std::string>();
    const auto swap = PostToolWork(
        [AFile, resolved]() -> TMcpToolResult {
            const auto editor = FindFormEditor(AFile, true);
            *resolved = editor->GetModule()->GetFileName();
            if (!ExecuteIdeAction(SwapAction))
                return Failure("the IDE action ViewSwapSourceFormCommand (switch between form and text view) is not "
                               "available - the form was not switched to its text view, nothing was written");
            return {};
        },
        {.SkipIfAbandoned = true});
    if (auto outcome = WaitForStep(*swap, "switching the form to its text view",
                                   "Nothing was written. If the switch still happens, the form shows its text view - "
                                   "switch back with designer_toggle_view.");
        outcome.Error)
        return {*outcome.Error, {}};

    const auto write =
        PostToolWork([resolved, AText] { return ReplaceFormText(*resolved, AText); }, {.SkipIfAbandoned = true});
    auto written = WaitForStep(*write, "writing the DFM text",
                               "Once the IDE is free again, check the form with designer_get_dfm_text before "
                               "retrying. The form shows its text view; switch back with designer_toggle_view "
                               "view=form.");
    if (!written.Error) {
        const auto back = SwitchBackToDesigner(*resolved);
        return {{}, back.empty() ? std::string() : "The DFM was written, but " + back};
    }
    if (written.Withdrawn)
        return {*written.Error, {}};
    const auto back = SwitchBackToDesigner(*resolved);
    return {*written.Error + (back.empty() ? " - the form was switched back to the designer." : " - and " + back), {}};
}

} // namespace Kelm::Mcp
