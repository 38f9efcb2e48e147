#include "workbench/designer/DesignGrid.h"

#include <algorithm>

namespace Kelm::Workbench {

TPoint DefaultPlace(TSize AContainer, TSize AComponent, const std::vector<TPoint>& AOthers)
{
    const auto middle = [](int AOuter, int AInner) { return std::max(0, SnapToGrid((AOuter - AInner) / 2)); };
    const auto byRow = [](TPoint A, TPoint B) { return std::pair(A.Y, A.X) < std::pair(B.Y, B.X); };
    auto taken = AOthers;
    std::ranges::sort(taken, byRow);
    TPoint place{middle(AContainer.Width, AComponent.Width), middle(AContainer.Height, AComponent.Height)};
    // Each taken corner can push the place on once at most.
    for (std::size_t step = 0; step < taken.size() && std::ranges::binary_search(taken, place, byRow); ++step) {
        place = place + TPoint{DesignGridSize, DesignGridSize};
        if (place.X + AComponent.Width > AContainer.Width || place.Y + AComponent.Height > AContainer.Height)
            place = {};
    }
    return place;
}

} // namespace Kelm::Workbench
