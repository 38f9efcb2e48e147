// Opening a file can take long or raise a dialog, so the open is posted and may outlive the call.
#include "mcp/core/dispatch/Kelm.MCP.Refusals.Wordings.h"
#include "mcp/core/ide/Kelm.MCP.Ide.FileGuards.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Projects.h"
#include "mcp/core/text/Kelm.MCP.TextFiles.h"
#include "mcp/core/windows/Kelm.MCP.Window.Wait.h"
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"
#include "mcp/tools/editor/Kelm.MCP.Editor.Tools.Shared.h"
#include "platform/os/Files.h"
#include "platform/runtime/Failure.h"
#include "platform/runtime/TimeLimits.h"
#include "platform/runtime/Unicode.h"

namespace Kelm::Mcp {
namespace {

// Ties the "30 s" written out in the text below to the real limit: a new default stops the build
// until the text is adapted.
static_assert(TimeLimits::Mcp::FileOpen.Default() == std::chrono::seconds(30), "Description names this limit");
constexpr char Description[] =
    "Opens a file in the Delphi IDE editor and brings it to focus. Supports any file type the IDE can open "
    "(.pas, .dfm, .dpr, .md, etc.). Returns the path that was opened - no content: opening a file does NOT "
    "count as reading it for the editing tools. To edit a file that is not open: editor_open_file, then "
    "editor_get_lines_range, then edit. Reserves the IDE while it runs: a concurrent call that needs the IDE "
    "answers busy, so open several files one after another. The answer comes within 30 s. If the IDE's main "
    "thread is busy longer, the open is not cancelled: it continues and keeps the IDE reserved until it "
    "ends, the answer says so, and the outcome is written to the Kelm tab of the IDE message window. If a "
    "dialog comes up while opening, the call returns at once with the dialog (text, buttons, handle) instead "
    "of hanging; nothing is answered for you.";

struct TOpenArgs
{
    TPathArg FileName{"fileName", "Full path of the file to open, or a path relative to the active project directory.",
                      RequiredWordedByTool};
};

/// The IDE's message, and whether the file is open now if that can be read.
std::string OpenFailureText(const std::string& AMessage, const std::string& APath)
{
    // Stays empty if the lookup itself throws, which gives three wordings: open, not open, and
    // neither claimed.
    std::optional<bool> isOpen;
    CatchFailure([&] { isOpen = RequireModuleServices()->FindModule(APath) != nullptr; });
    if (!isOpen)
        return Format(RefusalWordings::AnyError, AMessage);
    return *isOpen ? Format(EditorErrors::RaisedOpen, AMessage) : Format(EditorErrors::RaisedNotOpen, AMessage);
}

// Runs as posted work and may end after the call has been answered, so it reports failures as
// results and must not rely on anything that belongs to OpenFile's frame.
TMcpToolResult DoOpenFile(const std::string& AFileName)
{
    const auto path = ResolveProjectPath(AFileName);
    // The name as given is added only if resolving changed it: "none.pas" yields the full path and
    // "resolved from", while a full path is not repeated.
    if (auto error = NoFileError(path); !error.empty())
        return ErrorResult(UnicodeSameText(path, AFileName) ? error
                                                            : Format(EditorErrors::ResolvedFrom, error, AFileName));
    // In an editor its bytes would be within reach of every editor tool.
    if (auto refusal = SecretFileRefusal(path); !refusal.empty())
        return ErrorResult(refusal);
    const auto actions = RequireIdeService<IOTAActionServices>(EditorErrors::ActionServices);
    try {
        // The IDE can fail in two ways, by returning false or by throwing, and both become an
        // error result.
        if (!actions->OpenFile(path))
            return ErrorResult(Format(EditorErrors::CouldNotOpen, path));
        // The file is open by now, so a missing service or module costs only the focus and not the
        // success. If Show throws, the handler below can still say that the file did open.
        const auto modules = IdeService<IOTAModuleServices>();
        if (const auto module = modules ? modules->FindModule(path) : nullptr)
            module->Show();
        return {Format(EditorErrors::Opened, path)};
    } catch (const std::exception& error) {
        return ErrorResult(OpenFailureText(error.what(), path));
    }
}

TMcpToolResult OpenDialogResult(const std::string& AFileName, const TDialogInfo& ADialog)
{
    TStringArray buttons;
    // Only buttons that can be pressed are offered to the caller.
    for (const auto& button : ADialog.Buttons)
        if (button.Enabled)
            buttons.push_back(button.Caption);
    // Brings its own leading blank and full stop, so that the message also reads well for a dialog
    // without text.
    const auto text = ADialog.Texts.empty() ? "" : " Text: \"" + Join(ADialog.Texts, " ") + "\".";
    return ErrorResult(Format(EditorErrors::OpenDialog, AFileName, ADialog.WindowClass, ADialog.Title, text,
                              Join(buttons, ", "), std::to_string(ADialog.Handle)));
}

TMcpToolResult OpenFile(const TOpenArgs& AArgs)
{
    // Released when this function returns, although the open may still be going on; Exclusive on
    // the posted work is there to keep the IDE reserved beyond that.
    const TIdeLock lock;
    const auto file = NonBlankArg(AArgs.FileName, EditorErrors::FileNameRequired.English);
    // The name is captured by value because the work can outlive this call, and a reference would
    // then dangle.
    const auto waiter =
        PostToolWork([file] { return DoOpenFile(file); }, {.Exclusive = true, .OnLateResult = LogLateResult});
    const auto wait = WaitForToolWork(*waiter, TimeLimits::Mcp::FileOpen.Value());
    if (wait.Outcome == woDialog)
        return OpenDialogResult(file, wait.Dialog);
    // Nothing is cancelled on a time-out: the work runs on, and LogLateResult takes its outcome.
    // The limit is named from its current value, which may differ from the default.
    if (wait.Outcome == woTimedOut)
        return ErrorResult(Format(EditorErrors::OpenStillRunning, file, TimeLimits::Mcp::FileOpen.SecondsText()));
    // Reached only when the wait ended with neither a dialog nor a time-out, so the result is
    // there to be fetched.
    return waiter->GetResult();
}

} // namespace

void RegisterOpenFileTool(TToolRegistry& ARegistry)
{
    const TToolFamily family(ARegistry, EditorErrorText);
    // Idempotent, since opening a file that is already open just brings it to the front again.
    ARegistry.Add({.Name = "editor_open_file", .Description = Description, .Annotations = {.Idempotent = true}},
                  OpenFile, {.RefuseIfDialogOpen = true});
}

} // namespace Kelm::Mcp
