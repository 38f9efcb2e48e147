#pragma once

#include "platform/runtime/Text.h"

#include <array>
#include <compare>

namespace Kelm {

/// A 128-bit identifier. `TGuid{"{6F1C2A84-4B3D-4E9A-9C1E-2D7B5A0F3E11}"}` is checked at compile time.
class TGuid
{
public:
    constexpr TGuid() = default;
    explicit consteval TGuid(std::string_view AText) : FBytes(Parse(AText).value().FBytes) {}

    /// A random (version 4) identifier.
    static TGuid New();

    /// Reads the text with or without braces, in either case.
    static constexpr std::optional<TGuid> Parse(std::string_view AText)
    {
        if (AText.starts_with('{') && AText.ends_with('}'))
            AText = AText.substr(1, AText.size() - 2);
        if (AText.size() != Layout.size())
            return std::nullopt;
        TGuid guid;
        for (size_t i = 0, digit = 0; i < Layout.size(); ++i) {
            if (Layout[i] == '-' ? AText[i] != '-' : !IsHexDigit(AText[i]))
                return std::nullopt;
            if (Layout[i] != '-') {
                auto& byte = guid.FBytes[digit++ / 2];
                byte = static_cast<uint8_t>(byte * 16 + HexDigitValue(AText[i]));
            }
        }
        return guid;
    }

    /// Upper case, in braces.
    std::string ToString() const;
    /// Upper case, 36 characters.
    std::string ToBareString() const;

    auto operator<=>(const TGuid&) const = default;

private:
    static constexpr std::string_view Layout = "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx";

    std::array<uint8_t, 16> FBytes{};
};

} // namespace Kelm
