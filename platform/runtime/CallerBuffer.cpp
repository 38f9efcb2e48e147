#include "platform/runtime/CallerBuffer.h"

#include "platform/runtime/Unicode.h"

namespace Kelm {

TCopyOutcome CopyToCallerBuffer(std::string_view AText, char16_t* ABuffer, std::int32_t ACapacity)
{
    const auto text = ToUtf16(AText);
    const auto length = static_cast<std::int32_t>(text.size());
    if (ABuffer && ACapacity > 0)
        ABuffer[text.copy(ABuffer, static_cast<std::size_t>(ACapacity) - 1)] = u'\0';
    return {length, !ABuffer || length < ACapacity};
}

} // namespace Kelm
