// What the soaks count between their rounds: the first half of the rounds fills caches and the heap's arenas, and from
// the last round of that half on, memory may grow only a little.
#pragma once

#include <vector>

namespace Kelm::Bench {

inline constexpr double AllowedGrowthMiB = 2;

/// The last round of the first half, which the last round is compared with.
template <typename T>
const T& WarmRound(const std::vector<T>& ARounds)
{
    return ARounds[ARounds.size() / 2 - 1];
}

} // namespace Kelm::Bench
