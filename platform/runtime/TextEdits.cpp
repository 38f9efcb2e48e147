/*
 * Builds an edited copy of a text in one pass, and finds the single edit between two texts by
 * comparing them from both ends.
 */
#include "platform/runtime/TextEdits.h"

#include <algorithm>

namespace Kelm {

std::string ApplyEdits(std::string_view AText, const TTextEdits& AEdits)
{
    std::string result;
    std::size_t copied = 0;
    for (const auto& edit : AEdits) {
        // An offset below `copied` would wrap this count.
        result.append(AText.substr(copied, edit.Offset - copied));
        result.append(edit.Text);
        copied = edit.Offset + edit.Length;
    }
    result.append(AText.substr(std::min(copied, AText.size())));
    return result;
}

TTextEdit EditBetween(std::string_view AOld, std::string_view ANew)
{
    const auto head = static_cast<std::size_t>(std::ranges::mismatch(AOld, ANew).in1 - AOld.begin());
    AOld.remove_prefix(head);
    ANew.remove_prefix(head);
    // The common head is already cut off, so the tail cannot overlap it: "aa" to "aaa" inserts "a"
    // at 2.
    const auto tail = static_cast<std::size_t>(
        std::mismatch(AOld.rbegin(), AOld.rend(), ANew.rbegin(), ANew.rend()).first - AOld.rbegin());
    return {head, AOld.size() - tail, std::string(ANew.substr(0, ANew.size() - tail))};
}

} // namespace Kelm
