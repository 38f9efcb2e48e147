// A quick hash that comes out the same in every run, for hash tables and change checks; no protection against
// chosen collisions. Any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace Kelm {

/// FNV-1a, 64 bits, over the bytes that AByteOf makes of the text's own.
template <typename TByteOf = std::identity>
constexpr std::uint64_t Fnv1a(std::string_view ABytes, TByteOf AByteOf = {})
{
    std::uint64_t hash = 0xCBF29CE484222325;
    for (const char byte : ABytes)
        hash = (hash ^ static_cast<unsigned char>(AByteOf(byte))) * 0x100000001B3;
    return hash;
}

} // namespace Kelm
