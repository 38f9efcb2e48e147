#include "workbench/modules/StoredText.h"

namespace Kelm::Workbench {

TStoredText ReadStoredText(std::string_view ABytes)
{
    // A UTF-8 buffer keeps the file's bytes, stray ones too, so that a save leaves every line as it was but the edited.
    const auto form = DetectTextForm(ABytes);
    if (form.Encoding == encUtf8)
        return {std::string(ABytes), {}};
    const std::string_view mark = form.MarkLength > 0 ? BomOf(form.Encoding) : "";
    return {Decode(ABytes.substr(mark.size()), form.Encoding), {form.Encoding, mark}};
}

std::string StoredBytes(std::string_view AText, TStoredForm& AForm)
{
    // A mark that the text gained at its start, say from a whole text pasted over it, stands for the file's own mark.
    if (AForm.Encoding == encUtf8)
        return std::string(AForm.Mark).append(AForm.Mark.empty() ? AText : WithoutUtf8Bom(AText));
    if (AForm.Encoding != encAnsi)
        return std::string(AForm.Mark) + Encode(WithoutUtf8Bom(AText), AForm.Encoding);
    if (auto bytes = EncodeStrict(AText, encAnsi))
        return std::move(*bytes);
    AForm = {encUtf8, Utf8Bom};
    return StoredBytes(AText, AForm);
}

} // namespace Kelm::Workbench
