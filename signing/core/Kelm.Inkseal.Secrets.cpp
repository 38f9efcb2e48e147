/*
 * Turns a text into Base64 of a protected blob and back, with UTF-16LE bytes as the form that is
 * protected. Both directions must keep to that byte order, or stored values no longer read back.
 */
#include "signing/core/Kelm.Inkseal.Secrets.h"

#include "platform/os/DataProtection.h"
#include "platform/runtime/Encoding.h"
#include "platform/runtime/ScopeGuard.h"
#include "platform/runtime/Text.h"
#include "platform/runtime/Unicode.h"

namespace Kelm::Inkseal {
namespace {

// Low byte first: "A" becomes 41 00.
std::string Utf16LeBytes(std::string_view AText)
{
    std::string bytes;
    for (const char16_t unit : ToUtf16(AText)) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

std::string FromUtf16LeBytes(std::string_view ABytes)
{
    std::u16string units;
    // A lone last byte is ignored, as it makes no whole unit.
    for (std::size_t at = 0; at + 1 < ABytes.size(); at += 2)
        units += static_cast<char16_t>(static_cast<unsigned char>(ABytes[at]) |
                                       static_cast<unsigned char>(ABytes[at + 1]) << 8);
    auto text = ToUtf8(units);
    std::fill(units.begin(), units.end(), u'\0');
    return text;
}

} // namespace

void WipeString(std::string& AText)
{
    WipeBytes(AText);
}

std::string ProtectStringOrThrow(std::string_view AText, std::string_view ADescription)
{
    if (AText.empty())
        return {};
    auto plain = Utf16LeBytes(AText);
    // Runs on every way out, also when ProtectData throws.
    const TScopeGuard wipe([&] { WipeString(plain); });
    return Base64Encode(ProtectData(plain, ADescription));
}

// Empty means either an empty text or a failure; ProtectStringOrThrow keeps the two apart.
std::string ProtectString(std::string_view AText, std::string_view ADescription)
{
    try {
        return ProtectStringOrThrow(AText, ADescription);
    } catch (const std::exception&) {
        return {};
    }
}

// Blank input, bad Base64 and a blob that cannot be unprotected all give an empty text.
std::string UnprotectString(std::string_view AText)
{
    const auto text = Trim(AText);
    if (text.empty())
        return {};
    try {
        const auto blob = Base64Decode(text);
        if (!blob || blob->empty())
            return {};
        auto plain = UnprotectData(*blob);
        if (!plain)
            return {};
        const TScopeGuard wipe([&] { WipeString(*plain); });
        return FromUtf16LeBytes(*plain);
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace Kelm::Inkseal
