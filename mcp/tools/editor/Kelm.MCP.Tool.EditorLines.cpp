/*
 * Answers read-only questions about a file open in the IDE: its size, its text, what its view
 * shows and the markers on a line. Each handler goes to the main thread for its IDE calls. The
 * range reader brings back only the file name and the buffer text, and does the splitting,
 * decoding and JSON work after leaving it. It also records what was read, which the editing tools
 * ask for before they agree to write. Lines that are not valid UTF-8 are still returned, but
 * listed separately.
 */
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"
#include "mcp/tools/editor/Kelm.MCP.Editor.Buffer.h"
#include "mcp/tools/editor/Kelm.MCP.Editor.Lines.h"
#include "mcp/tools/editor/Kelm.MCP.Editor.ReadGuard.h"
#include "mcp/tools/editor/Kelm.MCP.Editor.Tools.Shared.h"
#include "platform/ide/CodeEditor.h"
#include "platform/runtime/Encoding.h"

namespace Kelm::Mcp {
namespace {

constexpr char LinesRangeDescription[] =
    "Returns source lines from startLine to endLine (1-based, inclusive) of the file given by the \"file\" "
    "parameter, as a JSON array. Reads from the IDE buffer, so it reflects unsaved changes - unlike "
    "file_read/text_search, which read from disk. Prefer this for files open in the IDE. The array is "
    "explicitly anchored: lines[i] is line (startLine + i), so you never have to count lines yourself. The "
    "response also carries totalLines. Both line parameters are optional: omit startLine to read from the "
    "beginning, omit endLine to read to the end of the file. To change what you read here, pass the lines "
    "back as oldText to editor_replace_block - that keeps the edit correct even if the file shifts in "
    "between. This call also REGISTERS the file as read for this session: the editing tools refuse to write "
    "a file this session has not read, or that changed since it was read.";
constexpr char InvalidUtf8Note[] =
    "These lines contain bytes that are not valid UTF-8; they are shown as U+FFFD, which never matches the "
    "byte in the file. Anchor edits on other lines, or replace the whole file (wholeFile=true).";

// Pairs a JSON member name with its IDE flag. GetLineState loops over this table, so a new row is
// enough to add a member to the answer, and renaming an entry changes what callers receive.
constexpr std::pair<const char*, TCodeEditorLineFlag> LineFlagMembers[] = {
    {"hasBreakpoint", lfBreakpoint},
    {"hasError", lfError},
    {"isExecutionPoint", lfExecutionPoint},
    {"isCompiled", lfCompiled},
    {"isHighlighted", lfHighlighted},
    {"hasInvalidBreakpoint", lfInvalidBreakpoint},
    {"hasDisabledBreakpoint", lfDisabledBreakpoint}};

struct TFileArgs
{
    TPathArg File = EditorFileArg();
};

struct TRangeArgs
{
    TPathArg File = EditorFileArg();
    // Leaving it out and passing 0 mean the same; GetLinesRange raises both to 1.
    TArg<int> StartLine{"startLine",
                        "Start line number (1-based). Pass 0 or omit to start from the beginning of the file."};
    TArg<int> EndLine{"endLine",
                      "End line number (1-based, inclusive). Pass 0 or omit to read to the end of the file."};
};

struct TLineStateArgs
{
    TPathArg File = EditorFileArg();
    TArg<int> Line{"line", "Logical line number (1-based)", Required};
};

// Returns the bare number as text, which is why its registration names no JSON return type.
TMcpToolResult GetLineCount(const TFileArgs& AArgs)
{
    return {std::to_string(
        SyncToolOnMainThread([&] { return FindFileSourceEditor(ArgString(AArgs.File))->GetLinesInBuffer(); }))};
}

/// An AEnd of 0 is the last line.
TJson LinesRangeJson(const std::string& AFileName, std::string_view ABuffer, int AStart, int AEnd)
{
    // The spans refer to positions in ABuffer, so ABuffer must stay unchanged while they are in
    // use.
    const auto spans = Utf8LineSpans(ABuffer);
    const auto total = static_cast<int>(spans.size());
    // Anything below 1 means the last line, and a value past the end is cut back: with 100 lines,
    // 0 and 500 both give 100.
    const int end = AEnd < 1 ? total : std::min(AEnd, total);
    auto lines = TJson::Array();
    auto invalid = TJson::Array();
    // AStart must be at least 1, because number - 1 is used as an index; the caller ensures that.
    // A start behind the end skips the loop and leaves the array empty instead of failing.
    for (int number = AStart; number <= end; ++number) {
        const auto text = spans[static_cast<size_t>(number - 1)].TextIn(ABuffer);
        lines.Append(Decode(text, encUtf8));
        // Tested on the raw bytes, as the decoded text already shows replacement characters and no
        // longer tells which lines were damaged.
        if (!IsValidUtf8(text))
            invalid.Append(number);
    }
    auto answer = TJson::Object({{"file", AFileName}, {"startLine", AStart}, {"totalLines", total}});
    // Keeps endLine - startLine + 1 equal to the number of lines returned, also for an empty
    // result. With 10 lines and startLine 50, end is 10 but endLine is reported as 49, which gives
    // a count of 0.
    answer.Add("lines", std::move(lines)).Add("endLine", std::max(end, AStart - 1));
    // Both members appear only when there is something to report, so their absence means that the
    // returned lines decoded without loss. Lines outside the range are not examined.
    if (invalid.Count() > 0)
        answer.Add("invalidUtf8Lines", std::move(invalid)).Add("invalidUtf8Note", InvalidUtf8Note);
    return answer;
}

TMcpToolResult GetLinesRange(const TRangeArgs& AArgs)
{
    // Lifts 0 to 1, which LinesRangeJson needs for its indexing.
    const int start = std::max(1, ArgInt(AArgs.StartLine, 0, 0));
    const int end = ArgInt(AArgs.EndLine, 0, 0);
    // The file argument is evaluated in the capture, so before the switch to the main thread. The
    // callback returns the name and the text rather than the editor, so no editor interface is
    // touched after it ends.
    const auto [fileName, buffer] = SyncToolOnMainThread([file = FileArg(AArgs.File)] {
        const auto editor = FindFileSourceEditor(file);
        return std::pair(editor->GetFileName(), ReadEditorUtf8(editor));
    });
    // Registers the whole buffer, even if only a few lines were asked for, and registers the same
    // bytes from which the answer is built. Reading the buffer a second time for this could record
    // a state the caller never saw.
    RecordBufferRead(CurrentReader(), fileName, buffer);
    return JsonResult(LinesRangeJson(fileName, buffer, start, end));
}

TMcpToolResult GetVisibleRange(const TFileArgs& AArgs)
{
    return SyncToolOnMainThread([&] {
        const auto editor = FindFileSourceEditor(ArgString(AArgs.File));
        // A file can be open without a view to show it; the request is then refused with
        // NoEditView, since there are no visible rows to report.
        const auto view = RequireEditView(editor, NoEditView);
        return JsonResult(TJson::Object({{"topLine", view->GetTopRow()},
                                         {"bottomLine", view->GetBottomRow()},
                                         {"totalLines", editor->GetLinesInBuffer()},
                                         {"fileName", editor->GetFileName()}}));
    });
}

// Has to run on the main thread; GetLineState takes care of that. Each missing link, from the
// services to the view, the editor state and the line, ends in a refusal, so a returned value is
// always a real line state.
TCodeEditorLineState ReadLineState(const std::string& AFile, int ALine)
{
    const auto editor = FindFileSourceEditor(AFile);
    const auto services = RequireIdeService<INTACodeEditorServices>(EditorErrors::CodeEditorServices);
    const auto state = services->GetEditorState(*RequireEditView(editor, Format(EditorErrors::NoViewForFile, AFile)));
    if (!state)
        throw EToolRefusal(Format(EditorErrors::NoEditorState));
    // An empty result falls through to the refusal below, which names the line.
    if (auto line = state->GetLineState(ALine))
        return std::move(*line);
    throw EToolRefusal(Format(EditorErrors::LineNotAccessible, ALine));
}

TMcpToolResult GetLineState(const TLineStateArgs& AArgs)
{
    const int line = ArgIntRequired(AArgs.Line, 1);
    const auto state = SyncToolOnMainThread([&] { return ReadLineState(ArgString(AArgs.File), line); });
    auto answer = TJson::Object(
        {{"line", line}, {"logicalLine", state.LogicalLine}, {"text", state.Text}, {"isElided", state.IsElided}});
    // Adds one boolean for each table row, so a flag that is not set shows up as false instead of
    // being left out.
    for (const auto& [name, flag] : LineFlagMembers)
        answer.Add(name, state.Flags.test(flag));
    return JsonResult(answer);
}

} // namespace

// None of these tools sets RefuseIfDialogOpen, unlike the block editing tools.
void RegisterLineTools(TToolRegistry& ARegistry)
{
    const TToolFamily family(ARegistry, EditorErrorText);
    ARegistry.Add({.Name = "editor_get_line_count",
                   .Description = "Returns the total number of lines in the file given by the \"file\" parameter",
                   .Annotations = {.ReadOnly = true}},
                  GetLineCount);
    ARegistry.Add({.Name = "editor_get_lines_range",
                   .Description = LinesRangeDescription,
                   .Annotations = {.ReadOnly = true},
                   .ReturnType = mrtJson},
                  GetLinesRange);
    ARegistry.Add({.Name = "editor_get_visible_range",
                   .Description =
                       "Returns the currently visible line range in the file given by the \"file\" parameter (topLine, "
                       "bottomLine, totalLines)",
                   .Annotations = {.ReadOnly = true},
                   .ReturnType = mrtJson},
                  GetVisibleRange);
    ARegistry.Add(
        {.Name = "editor_get_line_state",
         .Description =
             "Returns the state of a specific line (breakpoint, error, execution point, compiled status) in the file "
             "given by the \"file\" parameter",
         .Annotations = {.ReadOnly = true},
         .ReturnType = mrtJson},
        GetLineState);
}

} // namespace Kelm::Mcp
