#include "platform/runtime/JsonAscii.h"

#include "platform/runtime/Json.h"
#include "platform/runtime/Unicode.h"

#include <fmt/format.h>

namespace Kelm {

std::string ToAsciiJson(const TJson& AValue)
{
    // Such characters occur inside strings only, so the finished text can be escaped as a whole.
    std::string text;
    for (const char16_t unit : ToUtf16(AValue.ToString())) {
        if (unit < 0x80)
            text += static_cast<char>(unit);
        else
            text += fmt::format("\\u{:04X}", static_cast<unsigned>(unit));
    }
    return text;
}

} // namespace Kelm
