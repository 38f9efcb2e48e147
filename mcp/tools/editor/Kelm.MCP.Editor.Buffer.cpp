/*
 * Reads a source editor's buffer, converts its lone line breaks to CR LF, and judges from the file
 * on disk whether saving new text may lose characters. A conversion replaces the whole content,
 * then reads it back to see what the IDE really took. The encoding warning combines the state from
 * `DiskFileBomState` with the new text.
 */
#include "mcp/tools/editor/Kelm.MCP.Editor.Buffer.h"

#include "mcp/tools/editor/Kelm.MCP.Editor.Wordings.h"

#include "common/ide/Kelm.OTAHelper.h"
#include "mcp/core/text/Kelm.MCP.TextFiles.h"
#include "mcp/tools/editor/Kelm.MCP.Editor.Lines.h"
#include "platform/ide/EditView.h"
#include "platform/ide/Module.h"
#include "platform/os/FileReader.h"
#include "platform/runtime/Encoding.h"
#include "platform/runtime/Exceptions.h"

#include <fmt/format.h>

namespace Kelm::Mcp {
namespace {

constexpr char NoBomWarning[] =
    "The file has no UTF-8 BOM, and the new text contains characters above U+007F. The IDE may save such a "
    "file in its ANSI code page instead of UTF-8, without asking. Check the file after saving "
    "(file_encoding).";
constexpr char UnknownEncodingWarning[] =
    "The encoding of the file is unknown (it is not on disk or cannot be read), and the new text contains "
    "characters above U+007F. If the IDE saves it without a UTF-8 BOM, it may use its ANSI code page instead "
    "of UTF-8. Check the file after saving (file_encoding).";

void ReplaceBufferContent(IOTASourceEditor& AEditor, IOTAEditorContent& AContent, std::string ABytes)
{
    const auto view = AEditor.GetEditView(0);
    // The cursor must be fetched before the content is replaced, since it is put back afterwards.
    // A buffer without a view has none to keep.
    const auto cursor = view ? view->GetCursorPos() : TOTAEditPos();
    AContent.SetContent(std::move(ABytes));
    AEditor.MarkModified();
    if (const auto module = AEditor.GetModule())
        module->MarkModified();
    if (view)
        view->SetCursorPos(cursor);
}

} // namespace

std::string ReadEditorUtf8(const TRef<IOTASourceEditor>& AEditor)
{
    return AEditor ? ReadSourceEditorText(*AEditor) : std::string();
}

size_t ConvertBufferToCrlf(const TRef<IOTASourceEditor>& AEditor)
{
    const auto before = ReadEditorUtf8(AEditor);
    const auto loneBreaks = CountBareLineBreaks(before);
    // Leaving here spares the buffer a needless write, which would clear its undo history and mark
    // it as modified.
    if (loneBreaks == 0)
        return 0;
    const auto content = Supports<IOTAEditorContent>(AEditor);
    if (!content)
        throw Exception(Format(EditorErrors::NoEditorContent));
    ReplaceBufferContent(*AEditor, *content, NormalizeLineBreaks(before));

    // Converting a break changes its bytes but not the number of lines: "a\nb\r\n" has 2 lines
    // before and after. A different count means that breaks were lost or doubled, and a remaining
    // lone break that the text was not taken as given.
    const auto after = ReadEditorUtf8(AEditor);
    const int linesBefore = Utf8LineCount(before);
    const int linesAfter = Utf8LineCount(after);
    const auto breaksLeft = CountBareLineBreaks(after);
    if (linesAfter == linesBefore && breaksLeft == 0)
        return loneBreaks;
    // The old bytes go back in before the throw, so the caller's failed edit does not leave a
    // half-converted buffer.
    ReplaceBufferContent(*AEditor, *content, before);
    throw Exception(Format(EditorErrors::CrlfFailed, linesBefore, linesAfter, int64_t(breaksLeft)));
}

TBomState DiskFileBomState(const TRef<IOTASourceEditor>& AEditor)
{
    if (!AEditor)
        return bomUnknown;
    try {
        // The length of the UTF-8 mark, 3 bytes, is enough to recognise the 2 bytes of a UTF-16
        // mark too.
        const auto head = TFileReader(AEditor->GetFileName()).ReadAt(0, std::string_view(Utf8Bom).size());
        const auto marked = DetectBom(head);
        if (!marked)
            return bomAbsent;
        return *marked == encUtf8 ? bomPresent : bomOtherMark;
    } catch (const Exception&) {
        // A file that cannot be read, such as one not yet saved, is no error here; it only gets
        // the more cautious warning.
        return bomUnknown;
    }
}

// ASCII text never warns, because its bytes are the same in UTF-8 and in the ANSI code pages.
std::string EncodingWarningText(TBomState AState, std::string_view ANewText)
{
    // A file with the mark of another encoding is saved in that encoding, never in the ANSI code page.
    if (AState == bomPresent || AState == bomOtherMark || IsAscii(ANewText))
        return "";
    return AState == bomAbsent ? NoBomWarning : UnknownEncodingWarning;
}

} // namespace Kelm::Mcp
