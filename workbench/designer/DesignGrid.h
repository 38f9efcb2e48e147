// The form designer's grid, to which new and dragged components snap. Any thread.
#pragma once

namespace Kelm::Workbench {

inline constexpr int DesignGridSize = 8;

/// The nearest line of the grid, for a position as for a distance; a half rounds away from zero, alike on both sides.
constexpr int SnapToGrid(int AValue)
{
    constexpr int half = DesignGridSize / 2;
    return AValue >= 0 ? (AValue + half) / DesignGridSize * DesignGridSize : -SnapToGrid(-AValue);
}

} // namespace Kelm::Workbench
