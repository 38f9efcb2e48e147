// Handing text to a caller across a flat export, as UTF-16 in a buffer that the caller owns. Any thread.
#pragma once

#include <cstdint>
#include <string_view>

namespace Kelm {

struct TCopyOutcome
{
    std::int32_t Length = 0; ///< Of the whole text, in characters, without terminator.
    bool IsComplete = true;  ///< Also when the caller gave no buffer.
};

/// Copies as much as fits and always terminates it, unless the buffer is null or has no room at all.
TCopyOutcome CopyToCallerBuffer(std::string_view AText, char16_t* ABuffer, std::int32_t ACapacity);

} // namespace Kelm
