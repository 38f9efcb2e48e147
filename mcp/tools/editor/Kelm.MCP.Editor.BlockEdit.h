// What the three block edit tools share. Main thread only.
#pragma once

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "mcp/tools/editor/Kelm.MCP.Editor.Anchor.h"
#include "mcp/tools/editor/Kelm.MCP.Editor.Buffer.h"
#include "platform/runtime/TextEdits.h"

namespace Kelm {
class TJson;
}

namespace Kelm::Mcp {

inline constexpr char OldTextNearLineHelp[] =
    "Disambiguation hint: pick the match closest to this line number. Only used when oldText is not unique "
    "and occurrence is omitted.";

struct TGuardedBuffer
{
    TRef<IOTASourceEditor> Editor;
    /// As they were before the edit.
    std::string Bytes;
};

/// Brings the file to the front. Throws `EToolRefusal` unless the calling agent has read the buffer as it is now.
TGuardedBuffer LoadGuardedBuffer(const std::string& AFile);
/// Lets the agent go on editing without a new read, and centres the line. Returns the buffer's line count.
int FinishBlockEdit(const TRef<IOTASourceEditor>& AEditor, int ALineToShow);

/// The matches of "oldText" that the options select; at least one, else the refusal ANotFound, which has no
/// placeholder.
TAnchorMatches SelectOldBlocks(std::string_view ABuffer, std::string_view AOldText, const TAnchorOptions& AOptions,
                               const Loc::TWording& ANotFound);
/// The edits that remove the blocks without leaving empty lines behind.
TTextEdits DeletionEdits(const TAnchorMatches& AMatches);

/// Tells what writing the new text did to the file's line breaks, and what it may do to its encoding.
void AddWriteNotes(TJson& AAnswer, const TRef<IOTASourceEditor>& AEditor, size_t AConvertedBreaks,
                   std::string_view ANewText);

} // namespace Kelm::Mcp
