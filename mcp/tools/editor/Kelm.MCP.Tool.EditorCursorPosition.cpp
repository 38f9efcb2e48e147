/*
 * Two tools that read and move the cursor in the editor of a named file. Both resolve the file
 * through NamedView within the work they hand to the main thread, and only the setting tool asks
 * for the editor to be shown. After a move the position is read back from the view, and the answer
 * is built from that.
 */
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"
#include "mcp/tools/editor/Kelm.MCP.Editor.Tools.Shared.h"

namespace Kelm::Mcp {
namespace {

struct TGetCursorArgs
{
    TPathArg File = EditorFileArg();
};

struct TSetCursorArgs
{
    TPathArg File = EditorFileArg();
    TArg<int> Line{"line", "Line number (1-based)", Required};
    TArg<int> Col{"col", "Column number (1-based). Pass 0 for column 1.", Required};
};

TRef<IOTAEditView> NamedView(const TArg<std::string>& AFile, bool AShow)
{
    return RequireEditView(FindFileSourceEditor(ArgString(AFile), AShow), EditorErrors::NoActiveView.English);
}

/// The editor keeps the cursor inside the text, so a position past the end of a line or of the file is
/// answered with where the cursor came to stand, not with the one asked for.
std::string CursorSetText(int ALine, int ACol, TOTAEditPos AReached)
{
    auto text = fmt::format("Cursor set to line {}, col {}", AReached.Line, AReached.Col);
    if (AReached.Line != ALine || AReached.Col != ACol)
        text += fmt::format(" - line {}, col {} lies past the end of the file or of its line, so the cursor "
                            "stands at the nearest position",
                            ALine, ACol);
    return text;
}

TMcpToolResult GetCursor(const TGetCursorArgs& AArgs)
{
    return SyncToolOnMainThread([&] {
        const auto view = NamedView(AArgs.File, false);
        const auto cursor = view->GetCursorPos();
        // Without a buffer the position is still returned, with an empty file name.
        const auto buffer = view->GetBuffer();
        return JsonResult(TJson::Object(
            {{"line", cursor.Line}, {"col", cursor.Col}, {"fileName", buffer ? buffer->GetFileName() : ""}}));
    });
}

TMcpToolResult SetCursor(const TSetCursorArgs& AArgs)
{
    const int line = ArgIntRequired(AArgs.Line, 1);
    // Column 0 becomes 1 before the move, so that CursorSetText compares the reached column with 1
    // and does not report a difference.
    const int col = std::max(1, ArgIntRequired(AArgs.Col, 0));
    const auto reached = SyncToolOnMainThread([&] {
        const auto view = NamedView(AArgs.File, true);
        // The position takes the column first, the reverse of the order CursorSetText uses.
        view->SetCursorPos({col, line});
        view->MoveViewToCursor();
        view->Paint();
        return view->GetCursorPos();
    });
    return {CursorSetText(line, col, reached)};
}

} // namespace

void RegisterCursorTools(TToolRegistry& ARegistry)
{
    const TToolFamily family(ARegistry, EditorErrorText);
    ARegistry.Add(
        {.Name = "editor_get_cursor_position",
         .Description =
             "Returns the current cursor position (line, column) and file name of the file given by the \"file\" "
             "parameter",
         .Annotations = {.ReadOnly = true},
         .ReturnType = mrtJson},
        GetCursor);
    ARegistry.Add(
        {.Name = "editor_set_cursor_position",
         .Description = "Sets the cursor to a specific line and column in the file given by the \"file\" parameter",
         .Annotations = {.Idempotent = true}},
        SetCursor);
}

} // namespace Kelm::Mcp
