// The form designer's grid, to which new and dragged components snap, and the place that it gives a component that
// comes without one. Any thread.
#pragma once

#include "platform/runtime/Geometry.h"

#include <vector>

namespace Kelm::Workbench {

inline constexpr int DesignGridSize = 8;
/// The square that stands for a component that shows nothing.
inline constexpr int DesignIconSize = 28;

/// The nearest line of the grid, for a position as for a distance; a half rounds away from zero, alike on both sides.
constexpr int SnapToGrid(int AValue)
{
    constexpr int half = DesignGridSize / 2;
    return AValue >= 0 ? (AValue + half) / DesignGridSize * DesignGridSize : -SnapToGrid(-AValue);
}

/// Where a new component goes that is given no place: the first corner on the grid, row by row from the top left,
/// where it keeps a step of the grid away from the container's edges and from what AOthers cover, the rectangles of
/// the components already in the container. In a container too full for that, the middle of it, on the grid; where
/// another one lies at that corner already, a step right and down, and so on (past the edge from the top left corner
/// again), so that none hides another completely.
TPoint DefaultPlace(TSize AContainer, TSize AComponent, const std::vector<TRect>& AOthers);

} // namespace Kelm::Workbench
