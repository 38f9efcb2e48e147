/*
 * Takes the IDE through three steps to replace a form's text: show the text view, rewrite the
 * buffer, swap back. PostToolWork hands each step to the main thread, and WaitForStep turns its
 * result, exception or lateness into one error text on the calling thread. One action swaps in
 * both directions, so what is in front matters before each use of it. A write that failed is still
 * followed by the swap back, but after a withdrawn step nothing more is posted.
 */
#include "mcp/tools/designer/Kelm.MCP.Designer.FormTextWrite.h"

#include "mcp/core/dispatch/Kelm.MCP.IdeLock.h"
#include "mcp/core/dispatch/Kelm.MCP.Tool.h"
#include "mcp/core/dispatch/Kelm.MCP.Tools.Waiter.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Actions.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Modules.h"
#include "mcp/core/text/Kelm.MCP.TextFiles.h"
#include "mcp/tools/designer/Kelm.MCP.Designer.Wordings.h"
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
    // Set for a step that was late. It may still be running, so no other step should be posted
    // behind it.
    bool Withdrawn = false;
};

TStepOutcome WaitForStep(IToolWaiter& AWaiter, std::string_view AStepName, std::string_view AAdvice)
{
    const auto& limit = TimeLimits::Mcp::FormTextStep;
    // The step is given up only when both calls say so. Where HoldUntilSignaled returns false, the
    // result is read below like that of a step that was in time.
    if (!AWaiter.WaitFor(limit.Value()) && AWaiter.HoldUntilSignaled({HoldIdeLockBeyondCall()}))
        return {Format(DesignerErrors::StepWithdrawn.English, AStepName, limit.SecondsText(), AAdvice), true};
    // An exception out of GetResult becomes the step's error as well, so WriteFormText has one
    // kind of failure to handle.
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
        return Failure(std::string(DesignerErrors::NoEditorServices.English));
    const auto view = services->GetTopView();
    if (!view)
        return Failure(std::string(DesignerErrors::NoViewAfterToggle.English));
    const auto buffer = view->GetBuffer();
    const auto shown = buffer ? buffer->GetFileName() : std::string();
    // Catches a source view still in front after the swap. Without a buffer the name is empty and
    // fails the same test.
    if (!HasExtension(shown, ".dfm"))
        return Failure(Format(DesignerErrors::NotShowingDfm.English, ExtractFileName(shown)));
    const auto editor = FormTextEditorOf(module);
    if (!editor)
        return Failure(std::string(DesignerErrors::NoDfmEditor.English));
    auto writer = editor->CreateUndoableWriter();
    if (!writer)
        return Failure(std::string(DesignerErrors::NoWriter.English));
    // The largest position lies beyond the end of the text, so the whole of it goes, whatever its
    // length.
    writer->DeleteTo(std::numeric_limits<int32_t>::max());
    writer->Insert(NormalizeLineBreaks(AText));
    writer = nullptr; // the change takes effect as the writer goes
    return {};
}

/// The form's text view must be in front: so the swap cannot hit another file's form.
TMcpToolResult SwitchBack(const std::string& AFormFile)
{
    try {
        // For the unit C:\Forms\Main.pas the buffer in front must be Main.dfm. Folders are not
        // compared, as TopEditorFileName gives none.
        const auto expected = ChangeFileExt(ExtractFileName(AFormFile), ".dfm");
        const auto front = TopEditorFileName();
        if (!SameText(front, expected))
            return Failure(Format(DesignerErrors::TextNotInFront.English, expected, front));
        if (!ExecuteIdeAction(SwapAction))
            return Failure(std::string(DesignerErrors::NoSwapBack.English));
        // The IDE keeps the text view when the text does not read, and says why in the message view.
        if (!FormEditorOf(FindOpenModule(AFormFile)))
            return Failure(std::string(DesignerErrors::TextDoesNotRead.English));
        return {};
    } catch (const std::exception& failure) {
        return Failure(Format(DesignerErrors::SwitchBackFailed.English, failure.what()));
    }
}

} // namespace

std::string TopEditorFileName()
{
    // Each link may be missing; the ones after it are then null and the name is empty, which
    // SwitchBack reports as the wrong view in front.
    const auto services = IdeService<IOTAEditorServices>();
    const auto view = services ? services->GetTopView() : nullptr;
    const auto buffer = view ? view->GetBuffer() : nullptr;
    return buffer ? ExtractFileName(buffer->GetFileName()) : std::string();
}

std::string SwitchBackToDesigner(const std::string& AFormFile)
{
    // The file name is copied into the step, since a withdrawn step can outlive this call.
    const auto waiter = PostToolWork([AFormFile] { return SwitchBack(AFormFile); }, {.SkipIfAbandoned = true});
    return WaitForStep(*waiter, DesignerErrors::StepSwitchBack.English, DesignerErrors::AdviceSwitchBack.English)
        .Error.value_or("");
}

TFormTextWrite WriteFormText(const std::string& AFile, const std::string& AText)
{
    // Shared with the steps, as a withdrawn one can still run after this function has returned.
    // The first step stores the module's own file name, since AFile may be a mere unit name; the
    // others use it only once that step has succeeded.
    const auto resolved = std::make_shared<std::string>();
    const auto swap = PostToolWork(
        [AFile, resolved]() -> TMcpToolResult {
            // The form is brought up first, so that the swap leads to its text and not away from
            // it.
            const auto editor = FindFormEditor(AFile, true);
            *resolved = editor->GetModule()->GetFileName();
            if (!ExecuteIdeAction(SwapAction))
                return Failure(std::string(DesignerErrors::NoSwapToText.English));
            return {};
        },
        {.SkipIfAbandoned = true});
    // No swap back here: the step failed before the view changed, or it was withdrawn and may yet
    // run.
    if (auto outcome = WaitForStep(*swap, DesignerErrors::StepToText.English, DesignerErrors::AdviceToText.English);
        outcome.Error)
        return {*outcome.Error, {}};

    const auto write =
        PostToolWork([resolved, AText] { return ReplaceFormText(*resolved, AText); }, {.SkipIfAbandoned = true});
    auto written = WaitForStep(*write, DesignerErrors::StepWrite.English, DesignerErrors::AdviceWrite.English);
    if (!written.Error) {
        // The text is in place by now, so a failed swap back is only a warning; as an error it
        // would make the write look undone.
        const auto back = SwitchBackToDesigner(*resolved);
        return {{}, back.empty() ? std::string() : "The DFM was written, but " + back};
    }
    // The write may still be under way, and a swap posted now would change the view behind it.
    if (written.Withdrawn)
        return {*written.Error, {}};
    const auto back = SwitchBackToDesigner(*resolved);
    return {back.empty() ? Format(DesignerErrors::SwitchedBack.English, *written.Error)
                         : Format(DesignerErrors::AndThen.English, *written.Error, back),
            {}};
}

} // namespace Kelm::Mcp
