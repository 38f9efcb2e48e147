/*
 * Inserts whole lines into an open file, either next to an anchor block or at one end of the file.
 * The request is first reduced to exactly one wanted position, then resolved against the loaded
 * buffer into a byte offset with flags for the line breaks the new block has to bring along. Only
 * then is the buffer edited, converted to CRLF and measured for the answer. Resolving and editing
 * share one main-thread callback, so the offset still fits the buffer it was computed from.
 */
#include "common/ide/Kelm.OTAHelper.h"
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"
#include "mcp/tools/editor/Kelm.MCP.Editor.BlockEdit.h"
#include "mcp/tools/editor/Kelm.MCP.Editor.Tools.Shared.h"
#include "platform/runtime/Encoding.h"

namespace Kelm::Mcp {
namespace {

constexpr char Description[] =
    "Inserts a block of text into a file open in the IDE, positioned relative to an ANCHOR (afterText / "
    "beforeText) rather than to a line number - so the insert stays correct even if earlier edits shifted "
    "the file. Give exactly one of afterText (insert below the anchor block) or beforeText (insert above "
    "it); to append at the very end or prepend at the very beginning of the file, pass atEnd=true or "
    "atStart=true instead. A missing anchor is an error, never \"somewhere\". AMBIGUITY IS AN ERROR: if the "
    "anchor occurs more than once and neither occurrence nor nearLine is given, nothing is inserted and the "
    "response lists every match with its line number. Same if the anchor is not found. ONE trailing line "
    "break of an anchor is ignored, every further one - and a leading one - stands for an empty line. Line "
    "endings are always written as CRLF; if the file carries LF or CR line endings, the WHOLE file is "
    "converted to CRLF along with the insert - lineEndingsConverted in the response says how many. That "
    "conversion replaces the buffer as a whole and clears the IDE undo history of the file "
    "(undoHistoryCleared: true). Use editor_save_current_file after modifications. The target file MUST be "
    "given via the \"file\" parameter; the insert is applied to that file regardless of which editor is in "
    "the foreground.";
constexpr char FileHelp[] =
    "Full path or unit name of the target file (must be open in the IDE). Required - the insert targets THIS "
    "file regardless of the active editor.";
constexpr char TextHelp[] =
    "Text to insert (CRLF or LF for multiple lines - the line endings are always written as CRLF). Like "
    "newText of editor_replace_block it describes whole lines: ONE trailing line break is ignored, a second "
    "one leaves an empty line behind the inserted block.";
constexpr char AfterTextHelp[] =
    "Anchor block; the text is inserted on the line AFTER it. One or more consecutive whole lines, copied "
    "from the current file content.";
constexpr char BeforeTextHelp[] =
    "Anchor block; the text is inserted on the line BEFORE it. One or more consecutive whole lines, copied "
    "from the current file content.";
constexpr char AtEndHelp[] = "Set to true to append at the end of the file (no anchor).";
constexpr char AtStartHelp[] = "Set to true to insert at the beginning of the file, behind a BOM (no anchor).";
constexpr char OccurrenceHelp[] =
    "Which anchor match to use when the anchor is not unique: a 1-based number. Omit to require a unique "
    "match.";
constexpr char NearLineHelp[] =
    "Disambiguation hint: pick the anchor match closest to this line number. Only used when the anchor is "
    "not unique and occurrence is omitted.";
constexpr char MatchModeHelp[] =
    "\"exact\" (default) compares anchor lines byte for byte. \"ignore-indent\" compares them without "
    "leading whitespace and applies the indentation found at the anchor to the inserted text.";

// The position as the caller asked for it. After ParseInsertPosition exactly one of the four
// members is set, which lets FindInsertPlace test them one after another.
struct TInsertPosition
{
    std::string AfterText;
    std::string BeforeText;
    bool AtEnd = false;
    bool AtStart = false;
};

struct TInsertPlace
{
    size_t Offset = 0;
    int Line = 1;
    /// The line before the place has no break yet.
    bool BreakBefore = false;
    // True when the text must be closed off from what follows; only the append at the end of the
    // file turns it off.
    bool BreakAfter = true;
    // Taken from the anchor match; it stays empty for atStart and atEnd, so the text then goes in
    // as given.
    std::string Indent;
};

struct TInsertArgs
{
    TPathArg File{"file", FileHelp, Required};
    TArg<std::string> Text{"text", TextHelp, Required};
    TArg<std::string> AfterText{"afterText", AfterTextHelp};
    TArg<std::string> BeforeText{"beforeText", BeforeTextHelp};
    TArg<bool> AtEnd{"atEnd", AtEndHelp};
    TArg<bool> AtStart{"atStart", AtStartHelp};
    TArg<TJson> Occurrence{"occurrence", OccurrenceHelp};
    TArg<int> NearLine{"nearLine", NearLineHelp};
    TArg<std::string> MatchMode{"matchMode", MatchModeHelp};
};

TInsertPosition ParseInsertPosition(const TInsertArgs& AArgs)
{
    const TInsertPosition position{.AfterText = ArgString(AArgs.AfterText),
                                   .BeforeText = ArgString(AArgs.BeforeText),
                                   .AtEnd = ArgBool(AArgs.AtEnd),
                                   .AtStart = ArgBool(AArgs.AtStart)};
    // Each comparison or flag adds 0 or 1. An empty anchor string and a flag set to false both
    // count as not given, so afterText="" with atEnd=true is valid (sum 1), while afterText="x"
    // with atEnd=true gives 2 and is refused.
    const int given = !position.AfterText.empty() + !position.BeforeText.empty() + position.AtEnd + position.AtStart;
    if (given == 0)
        throw EToolRefusal(Format(EditorErrors::NoInsertPosition));
    if (given > 1)
        throw EToolRefusal(Format(EditorErrors::InsertPositions));
    return position;
}

// AOptions matters only for the two anchor branches; atStart and atEnd need no match and ignore
// it.
TInsertPlace FindInsertPlace(std::string_view ABuffer, const TInsertPosition& APosition, const TAnchorOptions& AOptions)
{
    if (!APosition.BeforeText.empty()) {
        const auto match = PickAnchorMatch(ABuffer, APosition.BeforeText, "beforeText", AOptions);
        // The break flags keep their defaults: the text lands at the start of the anchor's first
        // line, and the break after it pushes the anchor down by the inserted lines.
        return {.Offset = match.StartPos, .Line = match.StartLine, .Indent = match.Indent};
    }
    if (!APosition.AfterText.empty()) {
        const auto match = PickAnchorMatch(ABuffer, APosition.AfterText, "afterText", AOptions);
        // Both end positions are equal when the anchor is the last line and has no line break. The
        // text then needs a break in front, or it would be glued to the anchor. In "a\r\nb" with
        // anchor "b" the offset is 4, the line is 3, and the block becomes break, text, break.
        return {.Offset = match.EndPosWithBreak,
                .Line = match.EndLine + 1,
                .BreakBefore = match.EndPosWithBreak == match.EndPos,
                .Indent = match.Indent};
    }
    // Nothing may go in front of a byte-order mark, so the start of the file means the first byte
    // behind it.
    const size_t bodyStart = Utf8BomLength(ABuffer);
    // A file with no content behind the mark is treated as a start even for atEnd. The append
    // branch below would see a last line without a break and put an empty line in front of the
    // text.
    if (APosition.AtStart || bodyStart == ABuffer.size())
        return {.Offset = bodyStart};
    return {.Offset = ABuffer.size(),
            .Line = Utf8LineCount(ABuffer) + 1,
            .BreakBefore = LengthWithoutEol(ABuffer) == ABuffer.size(),
            .BreakAfter = false};
}

TMcpToolResult Insert(const TRef<IOTASourceEditor>& AEditor, const TInsertPlace& APlace, std::string_view AText)
{
    // Only the text is indented; the added breaks stay outside, so they carry no stray whitespace.
    const auto block =
        (APlace.BreakBefore ? CrLf : "") + IndentLines(AText, APlace.Indent) + (APlace.BreakAfter ? CrLf : "");
    // The length 0 makes this a pure insert that removes no bytes.
    ApplySourceEdits(*AEditor, {{APlace.Offset, 0, block}});
    // Must come after the insert. APlace.Offset was computed on the unconverted bytes, and each LF
    // that turns into CRLF adds one: in "a\nb" the start of "b" moves from 2 to 3. Line numbers
    // are not affected, so APlace.Line can still be used below.
    const auto converted = ConvertBufferToCrlf(AEditor);
    const int totalLines = FinishBlockEdit(AEditor, APlace.Line);
    auto answer = TJson::Object({{"file", AEditor->GetFileName()},
                                 {"insertedAtLine", APlace.Line},
                                 {"insertedLines", TextLineCount(AText)},
                                 {"totalLines", totalLines}});
    AddWriteNotes(answer, AEditor, converted, AText);
    return JsonResult(answer);
}

TMcpToolResult InsertBlock(const TInsertArgs& AArgs)
{
    const TIdeLock lock;
    const auto file = FileArg(AArgs.File);
    const auto text = NonEmptyArg(AArgs.Text);
    const auto position = ParseInsertPosition(AArgs);
    const auto options = ParseAnchorOptions(AArgs.Occurrence, AArgs.MatchMode, AArgs.NearLine);
    // The shared parser also accepts "all", which makes sense for replacing and deleting. An
    // insert needs a single place, so it is turned down here before the main thread is involved.
    if (options.AllOccurrences)
        return ErrorResult(Format(EditorErrors::InsertAll));
    // Everything from loading to editing runs in this one callback. Splitting it would let the
    // buffer change between finding the place and writing to it.
    return SyncToolOnMainThread([&] {
        const auto buffer = LoadGuardedBuffer(file);
        return Insert(buffer.Editor, FindInsertPlace(buffer.Bytes, position, options), text);
    });
}

} // namespace

void RegisterInsertBlockTool(TToolRegistry& ARegistry)
{
    const TToolFamily family(ARegistry, EditorErrorText);
    // No ReadOnly annotation here, unlike the line tools, because the handler writes to the
    // buffer.
    ARegistry.Add({.Name = "editor_insert_block", .Description = Description, .ReturnType = mrtJson}, InsertBlock,
                  {.RefuseIfDialogOpen = true});
}

} // namespace Kelm::Mcp
