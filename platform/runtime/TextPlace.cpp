#include "platform/runtime/TextPlace.h"

#include "platform/runtime/Unicode.h"

#include <algorithm>

namespace Kelm {

std::size_t LineAtOffset(std::string_view AText, std::size_t AOffset)
{
    return std::ranges::count(AText.substr(0, AOffset), '\n') + 1;
}

std::size_t Utf16ColumnAtOffset(std::string_view AText, std::size_t AOffset)
{
    const auto before = AText.substr(0, AOffset);
    // With no line feed, npos + 1 is the start of the text.
    return Utf16Length(before.substr(before.rfind('\n') + 1)) + 1;
}

} // namespace Kelm
