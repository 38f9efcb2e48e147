/*
 * Finds a place for a component that comes without one. A scan along the grid looks for a gap
 * first; only when there is none does a cascade start from the middle and step past corners
 * already taken. Both work on the rectangles passed in and keep no state.
 */
#include "workbench/designer/DesignGrid.h"

#include <algorithm>
#include <optional>

namespace Kelm::Workbench {
namespace {

/// The grid line at or after the value.
int GridLineFrom(int AValue)
{
    // Integer division cuts towards zero, which already rounds a negative value up: -13 gives -8.
    // A positive one needs the 7 added first: 13 becomes 20 and gives 16.
    return AValue <= 0 ? AValue / DesignGridSize * DesignGridSize
                       : (AValue + DesignGridSize - 1) / DesignGridSize * DesignGridSize;
}

/// What lies where the component would cover, a step of the grid around it included; null when nothing does.
const TRect* FirstInTheWay(const TRect& AWanted, const std::vector<TRect>& AOthers)
{
    const auto apart = AWanted.Inflated(DesignGridSize, DesignGridSize);
    const auto found = std::ranges::find_if(AOthers, [&](const TRect& AOther) { return apart.Intersects(AOther); });
    // The result points into AOthers and is valid only as long as that vector is unchanged.
    return found == AOthers.end() ? nullptr : &*found;
}

std::optional<TPoint> FirstFreeCorner(TSize AContainer, TSize AComponent, const std::vector<TRect>& AOthers)
{
    // In a container 100 wide, right is 92, so a component 28 wide is last tried at x = 64.
    const int right = AContainer.Width - DesignGridSize, bottom = AContainer.Height - DesignGridSize;
    for (int y = DesignGridSize; y + AComponent.Height <= bottom; y += DesignGridSize)
        for (int x = DesignGridSize; x + AComponent.Width <= right;) {
            const auto* other = FirstInTheWay(TRect::At({x, y}, AComponent), AOthers);
            if (!other)
                return TPoint{x, y};
            // Jumps past the obstacle instead of trying each column: a right edge at 50 leads to
            // 58 and so to x = 64. The maximum makes x grow in every round, without which the loop
            // might not end.
            x = std::max(x + DesignGridSize, GridLineFrom(other->Right + DesignGridSize));
        }
    return std::nullopt;
}

TPoint Cascade(TSize AContainer, TSize AComponent, const std::vector<TRect>& AOthers)
{
    // The sort and the binary search must use this same order.
    const auto byRow = [](TPoint A, TPoint B) { return std::pair(A.Y, A.X) < std::pair(B.Y, B.X); };
    std::vector<TPoint> taken;
    for (const auto& other : AOthers)
        taken.push_back(other.TopLeft());
    std::ranges::sort(taken, byRow);
    const auto middle = [](int AOuter, int AInner) { return std::max(0, SnapToGrid((AOuter - AInner) / 2)); };
    // With widths 100 and 28, the middle 36 snaps to 40. A component larger than its container
    // starts at 0 instead of a negative place.
    TPoint place{middle(AContainer.Width, AComponent.Width), middle(AContainer.Height, AComponent.Height)};
    // Each taken corner can push the place on once at most.
    for (std::size_t step = 0; step < taken.size() && std::ranges::binary_search(taken, place, byRow); ++step) {
        place = place + TPoint{DesignGridSize, DesignGridSize};
        if (place.X + AComponent.Width > AContainer.Width || place.Y + AComponent.Height > AContainer.Height)
            place = {};
    }
    return place;
}

} // namespace

TPoint DefaultPlace(TSize AContainer, TSize AComponent, const std::vector<TRect>& AOthers)
{
    if (const auto free = FirstFreeCorner(AContainer, AComponent, AOthers))
        return *free;
    return Cascade(AContainer, AComponent, AOthers);
}

} // namespace Kelm::Workbench
