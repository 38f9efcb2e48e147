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

TMcpToolResult GetCursor(const TGetCursorArgs& AArgs)
{
    return SyncToolOnMainThread([&] {
        const auto view = NamedView(AArgs.File, false);
        const auto cursor = view->GetCursorPos();
        const auto buffer = view->GetBuffer();
        return JsonResult(TJson::Object(
            {{"line", cursor.Line}, {"col", cursor.Col}, {"fileName", buffer ? buffer->GetFileName() : ""}}));
    });
}

TMcpToolResult SetCursor(const TSetCursorArgs& AArgs)
{
    const int line = ArgIntRequired(AArgs.Line, 1);
    const int col = std::max(1, ArgIntRequired(AArgs.Col, 0));
    SyncToolOnMainThread([&] {
        const auto view = NamedView(AArgs.File, true);
        view->SetCursorPos({col, line});
        view->MoveViewToCursor();
        view->Paint();
    });
    return {fmt::format("Cursor set to line {}, col {}", line, col)};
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
