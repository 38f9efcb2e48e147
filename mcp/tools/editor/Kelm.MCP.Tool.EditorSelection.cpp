// These tools work where a person has put the cursor, so they neither check nor record a read of the buffer.
#include "common/ide/Kelm.OTAHelper.h"
#include "mcp/core/text/Kelm.MCP.TextFiles.h"
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"
#include "mcp/tools/editor/Kelm.MCP.Editor.Buffer.h"
#include "mcp/tools/editor/Kelm.MCP.Editor.Tools.Shared.h"
#include "platform/runtime/Unicode.h"

namespace Kelm::Mcp {
namespace {

constexpr char InsertTextDescription[] =
    "Inserts text at the current cursor position of the file given by the \"file\" parameter. Re-Targeted: "
    "the file is brought to the foreground first, so a user switching the active editor cannot misdirect the "
    "insert. Line endings are always written as CRLF; if the file carries LF or CR line endings, the WHOLE "
    "file is converted to CRLF along with the insert (the response says how many, and that clears the IDE "
    "undo history of the file). Position-based, unlike editor_insert_block: it works on the cursor - "
    "typically the user's - so it neither requires a prior read of the file nor checks one. Prefer "
    "editor_insert_block, which is anchored to content.";
constexpr char ReplaceSelectionDescription[] =
    "Replaces the currently selected text with new text in the file given by the \"file\" parameter. "
    "Re-Targeted + brought to the foreground first, so a user switching the active editor cannot misdirect "
    "the replace. A selection must exist in that file. Line endings are always written as CRLF; if the file "
    "carries LF or CR line endings, the WHOLE file is converted to CRLF along with the replace (the response "
    "says how many, and that clears the IDE undo history of the file). Works on the selection - typically "
    "the user's - so it neither requires a prior read of the file nor checks one; to change text you have "
    "read, use editor_replace_block.";

struct TGetSelectionArgs
{
    TPathArg File = EditorFileArg();
};

struct TInsertTextArgs
{
    TPathArg File = EditorFileArg();
    TArg<std::string> Text{"text", "The text to insert at cursor position (line endings are written as CRLF)",
                           Required};
};

struct TReplaceSelectionArgs
{
    TPathArg File = EditorFileArg();
    TArg<std::string> Text{"text", "The replacement text (line endings are written as CRLF)", Required};
};

size_t OffsetOf(const IOTAEditView& AView, TOTAEditPos APosition)
{
    return AView.CharPosToPos({APosition.Col - 1, APosition.Line});
}

// The last step of both writing tools: replaces the bytes from AStart up to, but not including,
// AEnd. Equal offsets make it a pure insert. The caller must have computed the offsets on the
// buffer as it stands now.
TMcpToolResult WriteText(const TArg<std::string>& AText, const TRef<IOTASourceEditor>& AEditor, size_t AStart,
                         size_t AEnd, std::string_view AVerb)
{
    const auto text = NormalizeLineBreaks(ArgString(AText));
    // Has to precede the conversion to CRLF, which moves everything behind a converted break: in
    // "a\nb" the b is at offset 2, in "a\r\nb" at offset 3.
    ApplySourceEdits(*AEditor, {{AStart, AEnd - AStart, text}});
    // Counts UTF-16 units after the line breaks were normalized, so a lone "\n" is reported as 2
    // characters, and so is an emoji.
    auto answer = fmt::format("{} {} characters", AVerb, Utf16Length(text));
    if (const auto converted = ConvertBufferToCrlf(AEditor))
        answer += fmt::format(
            " - {} line break(s) of the file converted to CRLF (IDE undo history of the file cleared)", converted);
    // Judged by the file's mark on disk and the new text alone, not by characters the file already
    // held.
    if (const auto warning = EncodingWarningText(DiskFileBomState(AEditor), text); !warning.empty())
        answer += " - WARNING: " + warning;
    return {answer};
}

// A file without a selection is no error here, unlike in ReplaceSelection: the text is empty and
// all four positions are 0, which cannot be mistaken for a real place because lines start at 1.
TMcpToolResult GetSelection(const TGetSelectionArgs& AArgs)
{
    // The block leaves the main thread by value, so the JSON can be built without the view.
    const auto block = SyncToolOnMainThread([&] {
        const auto view = RequireEditView(FindFileSourceEditor(ArgString(AArgs.File)), NoEditView);
        return view->GetBlock().value_or(TOTAEditBlock{.Start = {0, 0}, .End = {0, 0}});
    });
    return JsonResult(TJson::Object({{"text", block.Text},
                                     {"startLine", block.Start.Line},
                                     {"startCol", block.Start.Col},
                                     {"endLine", block.End.Line},
                                     {"endCol", block.End.Col}}));
}

TMcpToolResult InsertText(const TInsertTextArgs& AArgs)
{
    return WithIde([&] {
        const auto editor = FindEditableSourceEditor(ArgString(AArgs.File));
        const auto view = RequireEditView(editor, NoEditView);
        // Cursor and write belong in the same WithIde call; an offset kept for a later one could
        // be stale by then.
        const size_t cursor = OffsetOf(*view, view->GetCursorPos());
        return WriteText(AArgs.Text, editor, cursor, cursor, "Inserted");
    });
}

TMcpToolResult ReplaceSelection(const TReplaceSelectionArgs& AArgs)
{
    return WithIde([&] {
        const auto editor = FindEditableSourceEditor(ArgString(AArgs.File));
        const auto view = RequireEditView(editor, NoEditView);
        const auto block = view->GetBlock();
        if (!block)
            return ErrorResult(Format(EditorErrors::NoSelection));
        const size_t start = OffsetOf(*view, block->Start);
        // Compared with start before the two are subtracted: both are unsigned, so an end that
        // lies before the start would wrap round to a huge length.
        const size_t end = OffsetOf(*view, block->End);
        // Between the corners of a column selection, say, lies more than what is selected.
        if (end < start || Decode(editor->CreateReader()->GetText(start, end - start), encUtf8) != block->Text)
            return ErrorResult(Format(EditorErrors::SplitSelection));
        return WriteText(AArgs.Text, editor, start, end, "Replaced selection with");
    });
}

} // namespace

void RegisterSelectionTools(TToolRegistry& ARegistry)
{
    const TToolFamily family(ARegistry, EditorErrorText);
    // Carries no RefuseIfDialogOpen, unlike the two tools that write, as it changes nothing in the
    // IDE.
    ARegistry.Add(
        {.Name = "editor_get_selection",
         .Description =
             "Returns the currently selected text in the file given by the \"file\" parameter with position info",
         .Annotations = {.ReadOnly = true},
         .ReturnType = mrtJson},
        GetSelection);
    // Not marked idempotent: a repeated call inserts the text a second time.
    ARegistry.Add({.Name = "editor_insert_text", .Description = InsertTextDescription}, InsertText,
                  {.RefuseIfDialogOpen = true});
    ARegistry.Add({.Name = "editor_replace_selection", .Description = ReplaceSelectionDescription}, ReplaceSelection,
                  {.RefuseIfDialogOpen = true});
}

} // namespace Kelm::Mcp
