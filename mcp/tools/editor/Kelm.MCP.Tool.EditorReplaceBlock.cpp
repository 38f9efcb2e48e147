/*
 * Replaces whole lines in an open file, addressed by their content, or the entire content if that
 * is asked for explicitly. Both ways end in the same routine: a whole-file replace is expressed as
 * one match that covers the buffer. That routine applies the edits, converts the buffer to CRLF,
 * reads it back and compares it with the bytes loaded at the start. The new line positions are
 * calculated from line counts alone, and the answer warns when that calculation disagrees with the
 * measured change.
 */
#include "common/ide/Kelm.OTAHelper.h"
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"
#include "mcp/tools/editor/Kelm.MCP.Editor.BlockEdit.h"
#include "mcp/tools/editor/Kelm.MCP.Editor.Tools.Shared.h"
#include "platform/runtime/Encoding.h"

namespace Kelm::Mcp {
namespace {

constexpr char Description[] =
    "Replaces a block of source lines in a file open in the IDE. The block is identified by its CONTENT "
    "(oldText), not by line numbers - so the edit stays correct even if earlier edits shifted the file. "
    "oldText must match a consecutive run of whole lines; ONE trailing line break of oldText is ignored, "
    "every further one - and a leading one - stands for an empty line (\"end.\\n\\n\" is end. plus the empty "
    "line after it, \"\\n\" alone one empty line), and line endings are aligned to the file automatically "
    "(send LF or CRLF). newText replaces those lines; like oldText it describes whole lines, so ONE trailing "
    "line break of newText is ignored - add a second one to leave an empty line behind the block (\"\\n\" "
    "alone replaces the block with one empty line). Its line endings are always written as CRLF (send LF or "
    "CRLF). If the file carries LF or CR line endings, the WHOLE file is converted to CRLF along with the "
    "edit - lineEndingsConverted in the response says how many. That conversion replaces the buffer as a "
    "whole and clears the IDE undo history of the file (undoHistoryCleared: true). An empty newText deletes "
    "the block. AMBIGUITY IS AN ERROR: if oldText occurs more than once and neither occurrence nor nearLine "
    "is given, nothing is changed and the response lists every match with its line number - extend oldText "
    "with surrounding context, or pick one explicitly. If oldText is not found, nothing is changed and the "
    "response says where its first line does occur, so you can see whether indentation or a changed line "
    "caused the miss. Returns the matched and the resulting line numbers plus lineDelta (measured on the "
    "buffer before and after the edit), so follow-up edits stay oriented; changed:false says the buffer is "
    "the same as before (newText equals the matched lines). Preferred over text_replace for files open in "
    "the IDE. Use editor_save_current_file after modifications. The target file MUST be given via the "
    "\"file\" parameter; the edit is applied to that file regardless of which editor is in the foreground.";
constexpr char FileHelp[] =
    "Full path or unit name of the target file (must be open in the IDE). Required - the edit targets THIS "
    "file regardless of the active editor, so a user switching the foreground file cannot misdirect the edit.";
constexpr char OldTextHelp[] =
    "The exact block to replace - one or more consecutive whole lines, copied from the current file content. "
    "Required unless wholeFile=true.";
constexpr char NewTextHelp[] =
    "Replacement lines. One trailing line break is ignored (a second one leaves an empty line behind the "
    "block); line endings are always written as CRLF. Empty string deletes the block.";
constexpr char OccurrenceHelp[] =
    "Which match to use when oldText is not unique: a 1-based number, or \"all\" for every match. Omit to "
    "require a unique match.";
constexpr char MatchModeHelp[] =
    "\"exact\" (default) compares lines byte for byte. \"ignore-indent\" compares them without leading "
    "whitespace and applies the indentation found at the match site to newText.";
constexpr char WholeFileHelp[] =
    "Set to true to replace the ENTIRE file content with newText. oldText is then not used. Must be "
    "requested explicitly - it is never the effect of a missing parameter.";
constexpr char UnchangedNote[] =
    "newText equals the matched lines - the buffer is unchanged. One trailing line break of oldText and "
    "newText is ignored; a second one stands for an empty line.";

struct TReplaceArgs
{
    TPathArg File{"file", FileHelp, Required};
    // Not marked as required, because a whole-file replace does without it; ReplaceBlock enforces
    // it in the other case.
    TArg<std::string> OldText{"oldText", OldTextHelp};
    TArg<std::string> NewText{"newText", NewTextHelp, Required};
    TArg<TJson> Occurrence{"occurrence", OccurrenceHelp};
    TArg<int> NearLine{"nearLine", OldTextNearLineHelp};
    TArg<std::string> MatchMode{"matchMode", MatchModeHelp};
    TArg<bool> WholeFile{"wholeFile", WholeFileHelp};
};

// Starts behind the byte-order mark and stops before the final line break, so both survive the
// replace. For a mark followed by "a\r\n" the positions are 3, 4 and 6. Indent is not set here, so
// no indentation is taken from the file.
TAnchorMatch WholeFileMatch(std::string_view ABuffer)
{
    return {.StartPos = Utf8BomLength(ABuffer),
            .EndPos = LengthWithoutEol(ABuffer),
            .EndPosWithBreak = ABuffer.size(),
            .EndLine = Utf8LineCount(ABuffer)};
}

// Positions in all edits refer to the buffer before any of them is applied; they are not corrected
// for earlier edits in the list.
TTextEdits ReplacementEdits(const TAnchorMatches& AMatches, std::string_view ANewText)
{
    // Empty text needs a real deletion. An ordinary edit stops at EndPos, in front of the line
    // break, and would leave an empty line where the block was.
    if (ANewText.empty())
        return DeletionEdits(AMatches);
    TTextEdits edits;
    // The edit ends at EndPos, so the break behind the block stays in the file. A match from byte
    // 10 to 25 becomes an edit at 10 with length 15.
    for (const auto& match : AMatches)
        edits.push_back({match.StartPos, match.EndPos - match.StartPos, IndentLines(ANewText, match.Indent)});
    return edits;
}

/// Where the new blocks should lie, going by line counts alone.
struct TPlacement
{
    TJson Replacements = TJson::Array();
    // Sum of the line shifts caused by the blocks placed so far; after the last block it is the
    // expected change for the whole file.
    int LineDelta = 0;
};

TPlacement PlaceBlocks(const TAnchorMatches& AMatches, int ANewLineCount)
{
    TPlacement placement;
    for (const auto& match : AMatches) {
        const int start = match.StartLine + placement.LineDelta;
        placement.Replacements.Append(TJson::Object({{"matchedStartLine", match.StartLine},
                                                     {"matchedEndLine", match.EndLine},
                                                     {"newStartLine", start},
                                                     {"newEndLine", start + ANewLineCount - 1}}));
        // Added only after the block is placed, since a block's own growth moves the following
        // blocks and not its own start.
        placement.LineDelta += ANewLineCount - (match.EndLine - match.StartLine + 1);
    }
    return placement;
}

// AMatches must hold at least one match and must come from the bytes in ABuffer. Those bytes also
// serve as the state before the edit for the comparison below.
TMcpToolResult Replace(const TGuardedBuffer& ABuffer, const TAnchorMatches& AMatches, std::string_view ANewText)
{
    const auto& [editor, before] = ABuffer;
    ApplySourceEdits(*editor, ReplacementEdits(AMatches, ANewText));
    // Runs after the edits, because converting first would shift the byte offsets stored in the
    // matches.
    const auto converted = ConvertBufferToCrlf(editor);
    // Read after the conversion, so changed also covers line endings: putting the same text into
    // an LF file still counts as a change once its endings have become CRLF.
    const auto after = ReadEditorUtf8(editor);
    const bool changed = after != before;
    // Measured on the real buffers, independent of the calculation in PlaceBlocks.
    const int lineDelta = Utf8LineCount(after) - Utf8LineCount(before);
    const int totalLines = FinishBlockEdit(editor, AMatches.front().StartLine);
    auto placement = PlaceBlocks(AMatches, TextLineCount(ANewText));

    auto answer = TJson::Object({{"file", editor->GetFileName()}, {"replaced", AMatches.size()}, {"changed", changed}});
    if (!changed)
        answer.Add("note", UnchangedNote);
    answer.Add("lineDelta", lineDelta).Add("totalLines", totalLines);
    // Measured and calculated shift can drift apart, and then the new line numbers in the answer
    // cannot be relied on. The edit itself stands, so this is a warning and not an error.
    if (lineDelta != placement.LineDelta)
        answer.Add("warning", fmt::format("The buffer changed by {} line(s), but newStartLine/newEndLine were computed "
                                          "for {} - re-read the file before relying on them.",
                                          lineDelta, placement.LineDelta));
    AddWriteNotes(answer, editor, converted, ANewText);
    return JsonResult(answer.Add("replacements", std::move(placement.Replacements)));
}

TMcpToolResult ReplaceWholeFile(const TGuardedBuffer& ABuffer, std::string_view ANewText)
{
    // The buffer keeps its byte-order mark, and text that came from editor_get_unit_source would bring a second one.
    const bool hasMark = Utf8BomLength(ABuffer.Bytes) > 0;
    // The mark is taken off the new text only if the buffer has its own. Without one in the
    // buffer, a mark in the text is written as part of it.
    return Replace(ABuffer, {WholeFileMatch(ABuffer.Bytes)}, hasMark ? WithoutUtf8Bom(ANewText) : ANewText);
}

TMcpToolResult ReplaceBlock(const TReplaceArgs& AArgs)
{
    const TIdeLock lock;
    const auto file = FileArg(AArgs.File);
    const auto oldText = ArgString(AArgs.OldText);
    // Empty is allowed here and means deletion, so this does not go through NonEmptyArg as the
    // text of an insert does.
    const auto newText = ArgString(AArgs.NewText);
    const bool wholeFile = ArgBool(AArgs.WholeFile);
    // A missing oldText and an empty one are treated alike. Neither may slide into replacing the
    // whole file; that needs wholeFile=true.
    if (!wholeFile && oldText.empty())
        return ErrorResult(Format(EditorErrors::OldTextRequired));
    // Parsed for a whole-file replace too, although the result is used only when a block is
    // searched.
    const auto options = ParseAnchorOptions(AArgs.Occurrence, AArgs.MatchMode, AArgs.NearLine);
    return SyncToolOnMainThread([&] {
        const auto buffer = LoadGuardedBuffer(file);
        return wholeFile
                   ? ReplaceWholeFile(buffer, newText)
                   : Replace(buffer, SelectOldBlocks(buffer.Bytes, oldText, options, EditorErrors::NothingChanged),
                             newText);
    });
}

} // namespace

void RegisterReplaceBlockTool(TToolRegistry& ARegistry)
{
    const TToolFamily family(ARegistry, EditorErrorText);
    // The dialog check belongs to the registration; the handler itself does not test for it.
    ARegistry.Add({.Name = "editor_replace_block", .Description = Description, .ReturnType = mrtJson}, ReplaceBlock,
                  {.RefuseIfDialogOpen = true});
}

} // namespace Kelm::Mcp
