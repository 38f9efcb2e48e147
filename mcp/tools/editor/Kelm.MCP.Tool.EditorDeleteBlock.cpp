/*
 * Removes whole source lines, found by their text, from a file that is open in the IDE. The
 * handler parses its arguments under the IDE lock and then does the rest in a single main-thread
 * callback: load the buffer, select the matches, apply the edits, build the answer. Keeping
 * loading and editing in one callback matters, because the matches hold byte offsets into the
 * bytes that were just loaded. The registration at the end binds the handler to its tool name and
 * keeps it from running while a dialog is open.
 */
#include "common/ide/Kelm.OTAHelper.h"
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"
#include "mcp/tools/editor/Kelm.MCP.Editor.BlockEdit.h"
#include "mcp/tools/editor/Kelm.MCP.Editor.Tools.Shared.h"

namespace Kelm::Mcp {
namespace {

constexpr char Description[] =
    "Deletes a block of source lines from a file open in the IDE. The block is identified by its CONTENT "
    "(oldText), not by line numbers - so the delete stays correct even if earlier edits shifted the file. "
    "oldText must match a consecutive run of whole lines; the line break of the last deleted line goes with "
    "it, so no empty line is left behind. ONE trailing line break of oldText is ignored, every further one - "
    "and a leading one - stands for an empty line: \"end.\\n\\n\" deletes end. together with the empty line "
    "after it, \"\\n\" alone deletes one empty line (pass nearLine when the file has several). AMBIGUITY IS "
    "AN ERROR: if oldText occurs more than once and neither occurrence nor nearLine is given, nothing is "
    "deleted and the response lists every match with its line number. Same if oldText is not found. "
    "Preferred over file_write for files open in the IDE. Use editor_save_current_file after modifications. "
    "The target file MUST be given via the \"file\" parameter; the delete is applied to that file regardless "
    "of which editor is in the foreground.";
constexpr char FileHelp[] =
    "Full path or unit name of the target file (must be open in the IDE). Required - the delete targets THIS "
    "file regardless of the active editor.";
constexpr char OldTextHelp[] =
    "The exact block to delete - one or more consecutive whole lines, copied from the current file content.";
constexpr char OccurrenceHelp[] =
    "Which match to delete when oldText is not unique: a 1-based number, or \"all\" for every match. Omit to "
    "require a unique match.";
constexpr char MatchModeHelp[] =
    R"("exact" (default) compares lines byte for byte. "ignore-indent" compares them without leading whitespace.)";

struct TDeleteArgs
{
    TPathArg File{"file", FileHelp, Required};
    TArg<std::string> OldText{"oldText", OldTextHelp, Required};
    // Kept as raw JSON because the value may be a number or the string "all"; ParseAnchorOptions
    // sorts out which.
    TArg<TJson> Occurrence{"occurrence", OccurrenceHelp};
    TArg<int> NearLine{"nearLine", OldTextNearLineHelp};
    TArg<std::string> MatchMode{"matchMode", MatchModeHelp};
};

TMcpToolResult Delete(const TRef<IOTASourceEditor>& AEditor, const TAnchorMatches& AMatches)
{
    ApplySourceEdits(*AEditor, DeletionEdits(AMatches));
    // The start line of the first match is still valid here, because removing that block and the
    // ones below it shifts only what follows.
    const int totalLines = FinishBlockEdit(AEditor, AMatches.front().StartLine);
    const auto blocks = TJson::ArrayOf(AMatches, [](const TAnchorMatch& AMatch) {
        return TJson::Object({{"startLine", AMatch.StartLine}, {"endLine", AMatch.EndLine}});
    });
    return JsonResult(TJson::Object({{"file", AEditor->GetFileName()},
                                     {"deleted", AMatches.size()},
                                     {"totalLines", totalLines},
                                     {"blocks", blocks}}));
}

TMcpToolResult DeleteBlock(const TDeleteArgs& AArgs)
{
    // Held until the function returns, so it also spans the main-thread call below.
    const TIdeLock lock;
    const auto file = FileArg(AArgs.File);
    const auto oldText = NonEmptyArg(AArgs.OldText);
    const auto options = ParseAnchorOptions(AArgs.Occurrence, AArgs.MatchMode, AArgs.NearLine);
    // The lambda captures locals by reference. That works because the call hands back the lambda's
    // result and so cannot return before it has run.
    return SyncToolOnMainThread([&] {
        const auto buffer = LoadGuardedBuffer(file);
        return Delete(buffer.Editor, SelectOldBlocks(buffer.Bytes, oldText, options, EditorErrors::NothingDeleted));
    });
}

} // namespace

void RegisterDeleteBlockTool(TToolRegistry& ARegistry)
{
    // A named local, so it lives to the end of the function and covers the Add call.
    const TToolFamily family(ARegistry, EditorErrorText);
    ARegistry.Add({.Name = "editor_delete_block",
                   .Description = Description,
                   .Annotations = {.Destructive = true},
                   .ReturnType = mrtJson},
                  DeleteBlock, {.RefuseIfDialogOpen = true});
}

} // namespace Kelm::Mcp
