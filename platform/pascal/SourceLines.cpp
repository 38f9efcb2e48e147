/*
 * Finds line bounds around byte offsets. WholeLinesOf uses LineStart to look back from the span,
 * then walks forward over blanks to the line's end.
 */
#include "platform/pascal/SourceLines.h"

#include <algorithm>

namespace Kelm::Pascal {

std::size_t LineStart(std::string_view AText, std::size_t AOffset)
{
    // The search starts one byte before the offset, so a break at the offset still belongs to the
    // line it ends: in "ab\ncd" offset 2 gives 0 and offset 4 gives 3.
    const auto previous = AText.find_last_of("\r\n", AOffset == 0 ? 0 : AOffset - 1);
    return AOffset == 0 || previous == std::string_view::npos ? 0 : previous + 1;
}

std::optional<TSpan> WholeLinesOf(std::string_view AText, TSpan ASpan)
{
    const auto start = LineStart(AText, ASpan.Begin);
    if (!std::ranges::all_of(AText.substr(start, ASpan.Begin - start), IsInlineBlank))
        return std::nullopt;
    auto end = ASpan.End;
    while (end < AText.size() && IsInlineBlank(AText[end]))
        ++end;
    // The end of the text serves as a line end too.
    if (end < AText.size() && AText[end] != '\r' && AText[end] != '\n')
        return std::nullopt;
    if (end < AText.size() && AText[end] == '\r')
        ++end;
    if (end < AText.size() && AText[end] == '\n')
        ++end;
    return TSpan{start, end};
}

} // namespace Kelm::Pascal
