// The stored names of an enumeration's values, as a table read both ways. Any thread.
#pragma once

#include "platform/runtime/Text.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

namespace Kelm {

template <typename TEnum>
using TEnumName = std::pair<TEnum, std::string_view>;

/// A value without a row of its own has the name of the first row, the default.
template <typename TEnum, std::size_t N>
constexpr std::string_view EnumName(const TEnumName<TEnum> (&ATable)[N], TEnum AValue)
{
    for (const auto& [value, name] : ATable)
        if (value == AValue)
            return name;
    return ATable[0].second;
}

/// Names match ignoring case.
template <typename TEnum, std::size_t N>
std::optional<TEnum> EnumFromName(const TEnumName<TEnum> (&ATable)[N], std::string_view AName)
{
    for (const auto& [value, name] : ATable)
        if (SameText(AName, name))
            return value;
    return std::nullopt;
}

} // namespace Kelm
