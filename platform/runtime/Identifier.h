// What counts as one identifier of the language. Any thread.
#pragma once

#include "platform/runtime/Text.h"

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

} // namespace Kelm
