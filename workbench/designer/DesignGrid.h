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

/// Where a new component goes that is given no place: the middle of its container, on the grid, as one dropped there
/// without aiming. Where another one already lies at that corner the new one moves a step of the grid right and down,
/// until it finds a free corner, so that none hides another; past the container's edge the steps go on from its top
/// left corner. AOthers are the corners of the components already in the container.
TPoint DefaultPlace(TSize AContainer, TSize AComponent, const std::vector<TPoint>& AOthers);

} // namespace Kelm::Workbench
