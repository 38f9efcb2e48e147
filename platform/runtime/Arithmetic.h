// Integer arithmetic for scaling. Any thread.
#pragma once

#include <cstdint>

namespace Kelm {

/// ANumber * ANumerator / ADenominator without overflow on the way, rounded half away from zero. ADenominator > 0.
constexpr int MulDiv(int ANumber, int ANumerator, int ADenominator)
{
    const auto product = std::int64_t{ANumber} * ANumerator;
    return static_cast<int>((product + (product < 0 ? -ADenominator : ADenominator) / 2) / ADenominator);
}

} // namespace Kelm
