// Private to the JSON units.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace Kelm {

/// The offset of the first quote, backslash, control character or non-ASCII byte from AOffset on; else the text's size.
/// Strings make up most of a document and seldom hold one, so this looks at eight bytes at a time.
inline size_t SkipPlainAscii(std::string_view AText, size_t AOffset)
{
    static_assert(std::endian::native == std::endian::little);
    constexpr uint64_t Each = 0x0101010101010101;
    // A subtraction sets the top bit of a byte that was too small; its borrow disturbs only later bytes.
    const auto special = [](uint64_t AWord) {
        return (AWord | (AWord - Each * ' ') | ((AWord ^ Each * '"') - Each) | ((AWord ^ Each * '\\') - Each)) &
               Each * 0x80;
    };
    for (uint64_t word; AOffset + sizeof word <= AText.size(); AOffset += sizeof word) {
        std::memcpy(&word, AText.data() + AOffset, sizeof word);
        if (const uint64_t found = special(word))
            return AOffset + std::countr_zero(found) / 8;
    }
    while (AOffset < AText.size() && !(special(static_cast<unsigned char>(AText[AOffset])) & 0x80))
        ++AOffset;
    return AOffset;
}

} // namespace Kelm
