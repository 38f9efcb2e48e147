// How the IDE's interfaces hand out the items they count: by an index from 0, and nothing for any other index. Any
// thread that may read the list.
#pragma once

#include <cstddef>
#include <iterator>
#include <type_traits>

namespace Kelm::Workbench {

/// The item at the index, or an empty one (a null reference) outside the list.
template <typename TItems>
auto ItemAt(const TItems& AItems, int AIndex) -> std::remove_cvref_t<decltype(AItems[0])>
{
    if (AIndex < 0 || AIndex >= std::ssize(AItems))
        return {};
    return AItems[static_cast<std::size_t>(AIndex)];
}

} // namespace Kelm::Workbench
