// What counts as one identifier of the language. Any thread.
#pragma once

#include "platform/runtime/Text.h"

#include <string>
#include <string_view>

namespace Kelm {

/// Identifier bytes that do not begin with a digit; a character beyond ASCII counts as a letter.
constexpr bool IsIdentifier(std::string_view AText)
{
    if (AText.empty() || IsAsciiDigit(AText.front()))
        return false;
    for (const char byte : AText)
        if (!IsIdentifierByte(byte))
            return false;
    return true;
}

/// The text with "_" for every byte that cannot be part of an identifier, and before a leading digit.
inline std::string IdentifierFrom(std::string_view AText)
{
    std::string identifier = AText.empty() || IsAsciiDigit(AText.front()) ? "_" : "";
    for (const char byte : AText)
        identifier += IsIdentifierByte(byte) ? byte : '_';
    return identifier;
}

} // namespace Kelm
