#include "workbench/modules/StoredText.h"

namespace Kelm::Workbench {

TStoredText ReadStoredText(std::string_view ABytes)
{
    const auto marked = DetectBom(ABytes);
    if (marked && *marked != encUtf8) {
        const auto mark = BomOf(*marked);
        return {Decode(ABytes.substr(mark.size()), *marked), {*marked, mark}};
    }
    if (marked || IsValidUtf8(ABytes))
        return {std::string(ABytes), {}};
    return {Decode(ABytes, encAnsi), {encAnsi, {}}};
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
