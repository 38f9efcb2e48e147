#include "platform/ui/core/FormLineBreaks.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Kelm {

namespace {

struct TLine
{
    std::string_view Text;
    /// "\r\n", "\n", or nothing for a last line without a break.
    std::string_view Break;
};

std::vector<TLine> LinesOf(std::string_view AText)
{
    std::vector<TLine> lines;
    while (!AText.empty()) {
        const auto end = AText.find('\n');
        if (end == AText.npos) {
            lines.push_back({AText, {}});
            break;
        }
        const size_t cr = end > 0 && AText[end - 1] == '\r' ? 1 : 0;
        lines.push_back({AText.substr(0, end - cr), AText.substr(end - cr, cr + 1)});
        AText.remove_prefix(end + 1);
    }
    return lines;
}

/// Beyond this many pairs of lines between the first and the last one that differ, those in between are paired by
/// their place alone.
constexpr size_t MostPairs = size_t{1} << 22;

/// For each line of ANew, the line of AOld that it keeps, or none (-1).
std::vector<std::ptrdiff_t> KeptLines(const std::vector<TLine>& AOld, const std::vector<TLine>& ANew)
{
    std::vector<std::ptrdiff_t> kept(ANew.size(), -1);
    const auto same = [&](size_t AOldLine, size_t ANewLine) { return AOld[AOldLine].Text == ANew[ANewLine].Text; };
    size_t head = 0;
    for (; head < AOld.size() && head < ANew.size() && same(head, head); ++head)
        kept[head] = static_cast<std::ptrdiff_t>(head);
    size_t tail = 0;
    for (;
         head + tail < AOld.size() && head + tail < ANew.size() && same(AOld.size() - 1 - tail, ANew.size() - 1 - tail);
         ++tail)
        kept[ANew.size() - 1 - tail] = static_cast<std::ptrdiff_t>(AOld.size() - 1 - tail);
    const auto olds = AOld.size() - head - tail;
    const auto news = ANew.size() - head - tail;
    if (olds == 0 || news == 0 || olds * news > MostPairs)
        return kept;
    // common[i * (news + 1) + j]: how many lines the rest of the old lines from i and of the new from j share.
    std::vector<std::uint32_t> common((olds + 1) * (news + 1));
    const auto at = [&](size_t i, size_t j) -> std::uint32_t& { return common[i * (news + 1) + j]; };
    for (size_t i = olds; i-- > 0;)
        for (size_t j = news; j-- > 0;)
            at(i, j) = same(head + i, head + j) ? at(i + 1, j + 1) + 1 : std::max(at(i + 1, j), at(i, j + 1));
    for (size_t i = 0, j = 0; i < olds && j < news;) {
        if (same(head + i, head + j))
            kept[head + j++] = static_cast<std::ptrdiff_t>(head + i++);
        else if (at(i + 1, j) >= at(i, j + 1))
            ++i;
        else
            ++j;
    }
    return kept;
}

} // namespace

bool HasMixedLineBreaks(std::string_view AText)
{
    const auto lines = LinesOf(AText);
    return std::ranges::any_of(
        lines, [&](const TLine& ALine) { return !ALine.Break.empty() && ALine.Break != lines.front().Break; });
}

std::string WithLineBreaksOf(std::string_view AText, std::string_view AOriginal)
{
    const auto olds = LinesOf(AOriginal);
    const auto lines = LinesOf(AText);
    const auto kept = KeptLines(olds, lines);
    std::vector<bool> keeps(olds.size());
    for (const auto old : kept)
        if (old >= 0)
            keeps[static_cast<size_t>(old)] = true;
    std::string text;
    text.reserve(AText.size());
    // The old line that a new one stands in place of: the next after the last kept one that is not kept itself.
    size_t next = 0;
    for (size_t j = 0; j < lines.size(); ++j) {
        auto lineBreak = lines[j].Break;
        if (kept[j] >= 0)
            next = static_cast<size_t>(kept[j]);
        const auto& old = next < olds.size() && (kept[j] >= 0 || !keeps[next]) ? &olds[next] : nullptr;
        if (!lineBreak.empty() && old && !old->Break.empty())
            lineBreak = old->Break;
        next += old ? 1 : 0;
        text += lines[j].Text;
        text += lineBreak;
    }
    return text;
}

} // namespace Kelm
