/*
 * Keeps the texts with the largest advance sums in a bounded heap as they are added, and measures
 * them whole only when the width is asked for.
 */
#include "platform/ui/WidestText.h"

#include <algorithm>

namespace Kelm {
namespace {

/// Orders the heap with the smallest sum on top.
constexpr auto LargerSum = [](const auto& ALeft, const auto& ARight) { return ALeft.Sum > ARight.Sum; };

} // namespace

// At least one candidate is kept, since Add reads the front of the heap once it is full.
TWidestText::TWidestText(const TFont& AFont, int AMeasured) : FMeasured(std::max(AMeasured, 1))
{
    FCanvas.Font = AFont;
    FCandidates.reserve(FMeasured);
}

void TWidestText::Add(std::string_view AText)
{
    const int sum = FCanvas.AdvanceSum(AText);
    if (FCandidates.size() < FMeasured) {
        FCandidates.push_back({sum, std::string(AText)});
        std::ranges::push_heap(FCandidates, LargerSum);
        return;
    }
    if (sum <= FCandidates.front().Sum) {
        FWidestLeftOut = std::max(FWidestLeftOut, sum);
        return;
    }
    // The smallest candidate moves to the back, where its string is overwritten, and its sum joins
    // those left out.
    std::ranges::pop_heap(FCandidates, LargerSum);
    auto& replaced = FCandidates.back();
    FWidestLeftOut = std::max(FWidestLeftOut, replaced.Sum);
    replaced.Sum = sum;
    replaced.Text.assign(AText);
    std::ranges::push_heap(FCandidates, LargerSum);
}

int TWidestText::Width() const
{
    int widest = FWidestLeftOut;
    for (const auto& candidate : FCandidates)
        widest = std::max(widest, FCanvas.TextWidth(candidate.Text));
    return widest;
}

} // namespace Kelm
