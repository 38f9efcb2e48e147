// Bounds-checked reading of little-endian binary formats whose offsets and sizes cannot be trusted.
#pragma once

#include "platform/os/FileReader.h"
#include "platform/os/OsErrorTexts.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Kelm {

static_assert(std::endian::native == std::endian::little);

/// Whether ACount bytes at AOffset lie within ASize bytes; immune to overflow.
constexpr bool FitsWithin(std::uint64_t AOffset, std::uint64_t ACount, std::uint64_t ASize)
{
    return AOffset <= ASize && ACount <= ASize - AOffset;
}

constexpr std::optional<std::string_view> SliceAt(std::string_view ABytes, std::uint64_t AOffset, std::uint64_t ACount)
{
    if (!FitsWithin(AOffset, ACount, ABytes.size()))
        return std::nullopt;
    return ABytes.substr(AOffset, ACount);
}

/// A number or a packed record at any alignment.
template <typename T>
requires std::is_trivially_copyable_v<T> std::optional<T> ValueAt(std::string_view ABytes, std::uint64_t AOffset)
{
    if (!FitsWithin(AOffset, sizeof(T), ABytes.size()))
        return std::nullopt;
    T value;
    std::memcpy(&value, ABytes.data() + AOffset, sizeof(T));
    return value;
}

/// As many whole records as the bytes hold.
template <typename T>
std::vector<T> RecordsIn(std::string_view ABytes)
{
    std::vector<T> records;
    while (const auto record = ValueAt<T>(ABytes, records.size() * sizeof(T)))
        records.push_back(*record);
    return records;
}

/// The text before the next zero byte; nothing when none follows within AMaxLength characters.
constexpr std::optional<std::string_view> TerminatedTextAt(std::string_view ABytes, std::uint64_t AOffset,
                                                           std::size_t AMaxLength)
{
    if (AOffset >= ABytes.size())
        return std::nullopt;
    const auto window = ABytes.substr(AOffset, AMaxLength + 1);
    const auto end = window.find('\0');
    if (end == std::string_view::npos)
        return std::nullopt;
    return window.substr(0, end);
}

constexpr std::uint64_t AlignUp(std::uint64_t AValue, std::uint64_t AAlignment)
{
    return (AValue + AAlignment - 1) / AAlignment * AAlignment;
}

/// Exactly ACount bytes of a program or library file; throws EInvalidImage when the file lacks some.
inline std::string ReadImageBytes(const TFileReader& AFile, std::uint64_t AOffset, std::uint64_t ACount)
{
    auto bytes = FitsWithin(AOffset, ACount, AFile.Size()) ? AFile.ReadAt(AOffset, ACount) : std::string();
    if (bytes.size() != ACount)
        throw EInvalidImage(OsText(OsWordings::ImageEndsEarly));
    return bytes;
}

} // namespace Kelm
