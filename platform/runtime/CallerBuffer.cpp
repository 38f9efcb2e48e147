#include "platform/runtime/CallerBuffer.h"

#include "platform/runtime/Unicode.h"

#include <algorithm>

namespace Kelm {

TCopyOutcome CopyToCallerBuffer(std::string_view AText, char16_t* ABuffer, std::int32_t ACapacity)
{
    // The text is widened straight into the buffer, never whole beside it: a validation result can be hundreds of
    // megabytes. What does not fit is only counted.
    const size_t room = ABuffer && ACapacity > 0 ? static_cast<size_t>(ACapacity) - 1 : 0;
    size_t units = 0;
    const auto put = [&](char16_t AUnit) {
        if (units < room)
            ABuffer[units] = AUnit;
        ++units;
    };
    for (size_t offset = 0; offset < AText.size();) {
        // Runs of ASCII, most of any JSON we hand over, are widened without decoding.
        const auto ascii = std::find_if(AText.begin() + static_cast<std::ptrdiff_t>(offset), AText.end(),
                                        [](char AByte) { return AByte & 0x80; });
        const auto run = static_cast<size_t>(ascii - AText.begin()) - offset;
        if (units < room)
            std::copy_n(AText.begin() + static_cast<std::ptrdiff_t>(offset), std::min(run, room - units),
                        ABuffer + units);
        units += run;
        offset += run;
        if (offset == AText.size())
            break;
        if (const char32_t codePoint = NextCodePoint(AText, offset); codePoint <= 0xFFFF) {
            put(static_cast<char16_t>(codePoint));
        } else {
            put(static_cast<char16_t>(0xD800 + ((codePoint - 0x10000) >> 10)));
            put(static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF)));
        }
    }
    if (ABuffer && ACapacity > 0)
        ABuffer[std::min(units, room)] = u'\0';
    return {static_cast<std::int32_t>(units), !ABuffer || units < static_cast<size_t>(std::max(ACapacity, 0))};
}

} // namespace Kelm
