#include "mcp/tools/editor/Kelm.MCP.Editor.Tools.Shared.h"

namespace Kelm::Mcp {
namespace {

TRef<IOTAEditView> NamedView(bool AShow)
{
    return RequireEditView(FindFileSourceEditor(ArgString("file"), AShow), "Error: No active editor view");
}

TMcpToolResult GetCursor()
{
    return SyncToolOnMainThread([] {
        const auto view = NamedView(false);
        const auto cursor = view->GetCursorPos();
        const auto buffer = view->GetBuffer();
        return JsonResult(TJson::Object(
            {{"line", cursor.Line}, {"col", cursor.Col}, {"fileName", buffer ? buffer->GetFileName() : ""}}));
    });
}

TMcpToolResult SetCursor()
{
    const int line = ArgIntRequired("line", 1);
    const int col = std::max(1, ArgIntRequired("col", 0));
    SyncToolOnMainThread([&] {
        const auto view = NamedView(true);
        view->SetCursorPos({col, line});
        view->MoveViewToCursor();
        view->Paint();
    });
    return {fmt::format("Cursor set to line {}, col {}", line, col)};
}

} // namespace

void RegisterCursorTools(TToolRegistry& ARegistry)
{
    ARegistry.Add(
        {.Name = "editor_get_cursor_position",
         .Description =
             "Returns the current cursor position (line, column) and file name of the file given by the \"file\" "
             "parameter",
         .Params = {FileParam()},
         .ReturnType = mrtJson,
         .ReadOnly = true,
         .Func = GetCursor});
    ARegistry.Add(
        {.Name = "editor_set_cursor_position",
         .Description = "Sets the cursor to a specific line and column in the file given by the \"file\" parameter",
         .Params = {FileParam(), Required("line", mptInteger, "Line number (1-based)"),
                    Required("col", mptInteger, "Column number (1-based). Pass 0 for column 1.")},
         .Idempotent = true,
         .Func = SetCursor});
}

} // namespace Kelm::Mcp
