/*
 * Replaces the whole DFM text of a form and can put the former text back. SetDfmText checks and
 * escapes the new text, pushes the form's current text on the snapshot stack, and then writes;
 * RestoreDfm peeks at the top snapshot, writes it, and drops it once the write has succeeded. The
 * stack behind DfmSnapshots() is the state both tools share, and the code here touches it on the
 * main thread. WriteFormText is called outside those main-thread steps and gets the file name, so
 * no editor reference is carried from one step to the next.
 */
#include "mcp/core/dispatch/Kelm.MCP.Tool.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Modules.h"
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"
#include "mcp/tools/designer/Kelm.MCP.Designer.Access.h"
#include "mcp/tools/designer/Kelm.MCP.Designer.DfmText.h"
#include "mcp/tools/designer/Kelm.MCP.Designer.FormTextWrite.h"
#include "mcp/tools/designer/Kelm.MCP.Designer.Snapshots.h"
#include "mcp/tools/designer/Kelm.MCP.Designer.Wordings.h"
#include "platform/os/Path.h"
#include "platform/ui/core/FormDocument.h"

namespace Kelm::Mcp {
namespace {

constexpr char SetDescription[] =
    "LAST RESORT - not the way to edit a form. Replaces the ENTIRE DFM source of the form given by the \"file\" "
    "parameter via IOTAEditWriter. Change forms with the single-purpose tools instead: designer_add_component (adds "
    "the DFM entry AND the published field in the .pas in one step), designer_set_property (also for the form itself "
    "- pass an empty componentName), designer_set_event, designer_delete_component. Those keep the .pas and the .dfm "
    "in sync for you; this tool does not. Writing the text yourself makes YOU liable for that sync, and a mismatch - "
    "a component in the DFM without its published field - opens the modal \"remove component?\" prompt, which blocks "
    "saving and closing the form until a human answers it. Legitimate uses are narrow: restoring a DFM text you "
    "captured earlier, or a bulk rewrite where the .pas is already correct. It is NOT the shortcut for \"many "
    "properties at once\" - call designer_set_property repeatedly. A snapshot is taken before writing and can be put "
    "back with designer_restore_dfm. Validates that the DFM starts with \"object\" or \"inherited\". Characters "
    "beyond ASCII inside a string value are written as #<code point>, the notation the IDE itself uses "
    "(designer_get_dfm_text returns them that way); outside a string value they are rejected. The answer compares "
    "the components of the new text with the form as the designer held it: names it adds (\"addedComponents\") or "
    "drops (\"removedComponents\") are listed and explained in \"warning\" - the text is written anyway. Destructive "
    "operation.";

constexpr char RestoreDescription[] =
    "Restores the DFM of the form given by the \"file\" parameter from the last snapshot created by "
    "designer_set_dfm_text. Works as an undo/rollback. Multiple snapshots are stacked (LIFO). It only ever undoes a "
    "designer_set_dfm_text call - changes made with designer_add_component, designer_set_property, designer_set_event "
    "or designer_delete_component leave no snapshot behind, so there is nothing to roll back for them. Restoring "
    "writes the whole DFM back and therefore carries the same risk as writing it: if the .pas has moved on since the "
    "snapshot, the two fall out of sync and the modal \"remove component?\" prompt blocks saving and closing the "
    "form. Destructive operation.";

struct TSetDfmArgs
{
    TPathArg File = FormFileArg("Full path or unit name of the form's .pas (must be open in the designer). Required - "
                                "the DFM of THIS form is replaced regardless of which editor is active.");
    TArg<std::string> DfmText{"dfmText", "The complete DFM source text to write", Required};
};

struct TRestoreDfmArgs
{
    TPathArg File = FormFileArg("Full path or unit name of the form's .pas (must be open in the designer). Required - "
                                "the DFM of THIS form is restored regardless of which editor is active.");
};

// What both tools need to know of a form before writing. ModuleName is the key of the snapshot
// stack: it comes from the module itself, so a form addressed once by path and once by unit name
// finds the same snapshots.
struct TCurrentForm
{
    std::string ModuleName;
    std::string DfmText;
};

/// On the main thread: the form must show in the designer.
TCurrentForm ReadCurrentForm(const std::string& AFile)
{
    const auto editor = FindFormEditor(AFile, true);
    return {editor->GetModule()->GetFileName(), ReadFormText(*editor)};
}

/// A text that does not read as a form would leave the form in its text view, out of the designer's reach: it is
/// refused before anything is written, saying where the reading stopped, in both languages.
void RequireReadableForm(const std::string& AText)
{
    try {
        // The form that is read is thrown away; the call matters for its exception. The qualifier
        // picks the parser of the outer namespace, not the function of the same name that takes an
        // editor.
        Kelm::ReadFormText(AText);
    } catch (const EConvertError& error) {
        const auto& wording = DesignerErrors::DfmDoesNotRead;
        // An error without a German message lends its plain text to the German wording too, so
        // that neither language ends with an empty reason.
        const auto german = error.GermanMessage.empty() ? std::string(error.what()) : error.GermanMessage;
        throw Exception(Format(wording.English, error.what()),
                        Format(RuntimePattern(Loc::TextIn(true, wording.Key, wording.English)), german));
    }
}

TMcpToolResult Answer(TJson AAnswer, const std::string& AViewWarning)
{
    // The field is present only when there is something to warn about; the text of the form has
    // been written in either case.
    if (!AViewWarning.empty())
        AAnswer.Add("viewWarning", AViewWarning);
    return {AAnswer.Format(2)};
}

TMcpToolResult SetDfmText(const TSetDfmArgs& AArgs)
{
    // Held to the end of the method, because the work falls into separate steps: the snapshot on
    // the main thread, then the write. The same holds for RestoreDfm.
    const TIdeLock lock;
    const auto text = ArgString(AArgs.DfmText);
    const auto file = DesignerNameArg(AArgs.File);
    if (text.empty())
        return TextErrorResult(DesignerErrors::DfmTextRequired.English);
    // Trimming serves this check alone, and leading blanks stay in the text that is written. The
    // blank after each keyword is part of the test, so "objects" does not pass. A text of nothing
    // but blanks is not empty above, but fails here.
    const auto start = TrimView(text);
    if (!StartsWithText(start, "object ") && !StartsWithText(start, "inherited "))
        return TextErrorResult(DesignerErrors::DfmStart.English);
    // Escaping comes before the trial reading, so that the text which is checked is exactly the
    // text that is written.
    const auto escaped = EscapeDfmText(text);
    RequireReadableForm(escaped);

    // Reading the form, pushing its text and counting happen in one visit to the main thread, so
    // the snapshot and the count in the answer belong together. This must precede the write, after
    // which the old text can no longer be read from the form.
    const auto [form, count] = SyncOnMainThread([&] {
        auto current = ReadCurrentForm(file);
        DfmSnapshots().Push(current.ModuleName, current.DfmText);
        return std::pair(current, DfmSnapshots().CountFor(current.ModuleName));
    });
    // The snapshot stays when a later step fails: the form may have changed all the same.
    const auto written = WriteFormText(file, escaped);
    if (!written.Error.empty())
        return TextErrorResult(written.Error);

    auto answer = TJson::Object({{"written", true}, {"module", form.ModuleName}, {"snapshotCount", count}});
    // The comparison needs the text read before the write, since the form now holds the new one.
    // It changes the answer's wording, not the outcome.
    const auto warning = ComponentChangeWarning(answer, form.DfmText, text);
    answer.Add("warning", warning.empty() ? "DFM replaced. Use designer_restore_dfm to undo."
                                          : "DFM replaced. " + warning + " Use designer_restore_dfm to undo.");
    return Answer(std::move(answer), written.ViewWarning);
}

// Takes back one write per call and pushes no snapshot of its own. After two writes on a fresh
// stack snapshotCount is 2; the first restore brings back the text from before the second write
// and reports remainingSnapshots 1, and the next one reports 0.
TMcpToolResult RestoreDfm(const TRestoreDfmArgs& AArgs)
{
    const TIdeLock lock;
    const auto file = DesignerNameArg(AArgs.File);
    const auto [moduleName, snapshot] = SyncOnMainThread([&] {
        // Like every form tool it takes a form that the designer shows: a text view may hold what a person types.
        auto unit = ReadCurrentForm(file).ModuleName;
        // Peek leaves the snapshot on the stack; Drop below removes it after a successful write.
        auto text = DfmSnapshots().Peek(unit);
        if (!text)
            throw EToolRefusal("Error: " + Format(DesignerErrors::NoSnapshot.English, ExtractFileName(unit)));
        return std::pair(std::move(unit), std::move(*text));
    });
    const auto written = WriteFormText(file, EscapeDfmText(snapshot));
    // A restore that did not take place keeps its snapshot, so that it can be tried again.
    if (!written.Error.empty())
        return TextErrorResult(written.Error);
    // Uses the module name found in the first step, so the snapshot that is dropped belongs to the
    // same form as the one that was written.
    const auto remaining = SyncOnMainThread([&] {
        DfmSnapshots().Drop(moduleName);
        return DfmSnapshots().CountFor(moduleName);
    });
    return Answer(TJson::Object({{"restored", true}, {"module", moduleName}, {"remainingSnapshots", remaining}}),
                  written.ViewWarning);
}

} // namespace

void RegisterSetDfmTextTools(TToolRegistry& ARegistry)
{
    const TToolFamily family(ARegistry, DesignerErrorText);
    ARegistry.Add({.Name = "designer_set_dfm_text",
                   .Description = SetDescription,
                   .Annotations = {.ReadOnly = false, .Destructive = true, .Idempotent = true},
                   .ReturnType = mrtString},
                  SetDfmText, {.RefuseIfDialogOpen = true});
    ARegistry.Add({.Name = "designer_restore_dfm",
                   .Description = RestoreDescription,
                   .Annotations = {.ReadOnly = false, .Destructive = true, .Idempotent = true},
                   .ReturnType = mrtString},
                  RestoreDfm, {.RefuseIfDialogOpen = true});
}

} // namespace Kelm::Mcp
