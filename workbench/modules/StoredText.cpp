#include "workbench/modules/StoredText.h"

#include "workbench/core/Texts.h"

namespace Kelm::Workbench {

TStoredText ReadStoredText(std::string_view ABytes)
{
    // A UTF-8 buffer keeps the file's bytes, stray ones too, so that a save leaves every line as it was but the edited.
    const auto form = DetectTextForm(ABytes);
    if (form.Encoding == encUtf8)
        return {std::string(ABytes), {}};
    const std::string_view mark = form.MarkLength > 0 ? BomOf(form.Encoding) : "";
    const auto content = ABytes.substr(mark.size());
    auto text = Decode(content, form.Encoding);
    const bool lossy = Encode(text, form.Encoding) != content;
    return {std::move(text), {form.Encoding, mark, lossy}};
}

std::string StoredBytes(std::string_view AText, TStoredForm& AForm, const std::string& APath)
{
    if (AForm.Lossy)
        throw TrError<EInvalidOpException>(
            "%s cannot be saved: some of its bytes are no %s text (an unpaired surrogate or an odd last byte), and "
            "writing the text would change lines that nobody edited. Nothing was written.",
            "%s kann nicht gespeichert werden: Einige seiner Bytes sind kein %s-Text (ein einzelnes Surrogat oder ein "
            "ungerades letztes Byte), und das Schreiben des Textes würde Zeilen ändern, die niemand bearbeitet hat. "
            "Nichts wurde geschrieben.",
            APath, EncodingName(AForm.Encoding));
    // A mark that the text gained at its start, say from a whole text pasted over it, stands for the file's own mark.
    if (AForm.Encoding == encUtf8)
        return std::string(AForm.Mark).append(AForm.Mark.empty() ? AText : WithoutUtf8Bom(AText));
    if (AForm.Encoding != encAnsi)
        return std::string(AForm.Mark) + Encode(WithoutUtf8Bom(AText), AForm.Encoding);
    if (auto bytes = EncodeStrict(AText, encAnsi))
        return std::move(*bytes);
    AForm = {encUtf8, Utf8Bom};
    return StoredBytes(AText, AForm, APath);
}

} // namespace Kelm::Workbench
