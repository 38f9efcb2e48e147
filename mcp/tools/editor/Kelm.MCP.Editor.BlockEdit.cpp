/*
 * Supplies the steps around a block edit. `LoadGuardedBuffer` comes first and yields the bytes
 * that positions refer to, `SelectOldBlocks` finds the blocks in them, and `DeletionEdits` turns
 * blocks into removals. `FinishBlockEdit` belongs after the write.
 */
#include "mcp/tools/editor/Kelm.MCP.Editor.BlockEdit.h"

#include "mcp/core/dispatch/Kelm.MCP.Tools.Results.h"
#include "mcp/core/ide/Kelm.MCP.Ide.FileGuards.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Modules.h"
#include "mcp/tools/editor/Kelm.MCP.Editor.ReadGuard.h"
#include "mcp/tools/editor/Kelm.MCP.Editor.Wordings.h"

#include <fmt/format.h>

namespace Kelm::Mcp {

TGuardedBuffer LoadGuardedBuffer(const std::string& AFile)
{
    const auto editor = FindEditableSourceEditor(AFile);
    // The bytes checked here are the very ones returned, so the edit is worked out on text that
    // the agent has seen.
    auto bytes = ReadEditorUtf8(editor);
    if (const auto refusal = CheckBufferRead(CurrentReader(), editor->GetFileName(), bytes))
        throw EToolRefusal("Error: " + *refusal);
    return {editor, std::move(bytes)};
}

int FinishBlockEdit(const TRef<IOTASourceEditor>& AEditor, int ALineToShow)
{
    // The buffer is read again because the edit changed it. Without the new fingerprint the
    // agent's next edit would be refused as changed since its read.
    RecordBufferRead(CurrentReader(), AEditor->GetFileName(), ReadEditorUtf8(AEditor));
    ShowEditorLine(ALineToShow);
    return AEditor->GetLinesInBuffer();
}

TAnchorMatches SelectOldBlocks(std::string_view ABuffer, std::string_view AOldText, const TAnchorOptions& AOptions,
                               const Loc::TWording& ANotFound)
{
    if (!AOptions.AllOccurrences)
        return {PickAnchorMatch(ABuffer, AOldText, "oldText", AOptions)};
    auto matches = FindAnchorMatches(ABuffer, AOldText, AOptions.MatchMode);
    if (matches.empty())
        throw EToolRefusal(std::string(ANotFound.English));
    return matches;
}

TTextEdits DeletionEdits(const TAnchorMatches& AMatches)
{
    TTextEdits edits;
    for (const auto& match : AMatches) {
        // A block without a break of its own takes the one before it, unless the previous block has taken that.
        const bool hasBreak = match.EndPosWithBreak > match.EndPos;
        const size_t start = hasBreak ? match.StartPos : match.PrevBreakPos.value_or(match.StartPos);
        // Relies on ascending matches. In "x\r\nx" with both lines selected, the first edit covers
        // bytes 0 to 3; the second would start at the break at 1, but is moved to 3, so the edits
        // do not overlap. With only the last line selected it starts at 1 and leaves "x".
        const size_t from = std::max(start, edits.empty() ? 0 : edits.back().End());
        edits.push_back({from, match.EndPosWithBreak - from});
    }
    return edits;
}

void AddWriteNotes(TJson& AAnswer, const TRef<IOTASourceEditor>& AEditor, size_t AConvertedBreaks,
                   std::string_view ANewText)
{
    AAnswer.Add("lineEndingsConverted", AConvertedBreaks).Add("undoHistoryCleared", AConvertedBreaks > 0);
    if (const auto warning = EncodingWarningText(DiskFileBomState(AEditor), ANewText); !warning.empty())
        AAnswer.Add("encodingWarning", warning);
}

} // namespace Kelm::Mcp
