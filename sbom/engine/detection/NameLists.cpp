/*
 * Sorts name lists and cuts them short for display.
 */
#include "sbom/engine/detection/NameLists.h"

#include "platform/runtime/Unicode.h"

#include <algorithm>
#include <fmt/format.h>

namespace Kelm::Sbom {

void SortOrdinal(TStringArray& ANames)
{
    std::ranges::sort(ANames, [](const auto& left, const auto& right) { return CompareOrdinal(left, right) < 0; });
}

std::string ShortenedList(const TStringArray& ANames, size_t ALimit)
{
    if (ANames.size() <= ALimit)
        return Join(ANames, ", ");
    // Five names with a limit of 2 give "a, b, ... (3 more)". The early return above keeps the
    // subtraction from wrapping below zero.
    const TStringArray shown(ANames.begin(), ANames.begin() + static_cast<std::ptrdiff_t>(ALimit));
    return fmt::format("{}, ... ({} more)", Join(shown, ", "), ANames.size() - ALimit);
}

} // namespace Kelm::Sbom
