#include "platform/ui/core/BinaryForm.h"

#include "platform/runtime/Encoding.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Text.h"
#include "platform/runtime/Unicode.h"

#include <fmt/format.h>

#include <cstring>

namespace Kelm {

namespace {

constexpr std::string_view Signature = "TPF0";
constexpr int MaxDepth = 200;

/// The byte before each value. The numbers are part of the format.
enum TValueType : uint8_t {
    vaNull,
    vaList,
    vaInt8,
    vaInt16,
    vaInt32,
    vaExtended,
    vaString,
    vaIdent,
    vaFalse,
    vaTrue,
    vaBinary,
    vaSet,
    vaLString,
    vaNil,
    vaCollection,
    vaSingle,
    vaCurrency,
    vaDate,
    vaWString,
    vaInt64,
    vaUtf8String,
    vaDouble
};

/// The low bits of an object's optional prefix byte.
enum TObjectFlag : uint8_t { ofInherited = 1, ofChildPosition = 2, ofInline = 4 };

/// A Pascal literal: printable ASCII in quotes, everything else as #code.
std::string QuoteLiteral(std::string_view AText)
{
    std::string literal;
    bool quoted = false;
    for (char16_t unit : ToUtf16(AText)) {
        const bool plain = unit >= ' ' && unit < 0x7F && unit != '\'';
        if (std::exchange(quoted, plain) != plain)
            literal += '\'';
        literal += plain ? std::string(1, static_cast<char>(unit)) : fmt::format("#{}", static_cast<int>(unit));
    }
    return AText.empty() ? "''" : quoted ? literal + '\'' : literal;
}

class TBinaryFormReader
{
public:
    explicit TBinaryFormReader(std::string_view ABytes) : FRest(ABytes) {}

    std::string ReadObject(int ALevel)
    {
        const uint8_t flags = (Peek() & 0xF0) == 0xF0 ? Read<uint8_t>() & 0x0F : 0;
        const auto position = flags & ofChildPosition ? " [" + ReadValue(ALevel) + "]" : "";
        const auto className = ShortString();
        const auto name = ShortString();
        auto text = fmt::format("{} {}{}{}{}",
                                flags & ofInherited ? "inherited"
                                : flags & ofInline  ? "inline"
                                                    : "object",
                                name, name.empty() ? "" : ": ", className, position);
        text += ReadProperties(ALevel + 1);
        while (!SkipEndOfList())
            text += NewLine(ALevel + 1) + ReadObject(Deeper(ALevel));
        return text + NewLine(ALevel) + "end";
    }

private:
    std::string ReadProperties(int ALevel)
    {
        std::string text;
        while (!SkipEndOfList()) {
            text += NewLine(ALevel) + ShortString() + " = ";
            text += ReadValue(ALevel);
        }
        return text;
    }

    std::string ReadValue(int ALevel)
    {
        switch (Read<uint8_t>()) {
        case vaNull:
            return "Null";
        case vaNil:
            return "nil";
        case vaFalse:
            return "False";
        case vaTrue:
            return "True";
        case vaIdent:
            return ShortString();
        case vaInt8:
            return std::to_string(Read<int8_t>());
        case vaInt16:
            return std::to_string(Read<int16_t>());
        case vaInt32:
            return std::to_string(Read<int32_t>());
        case vaInt64:
            return std::to_string(Read<int64_t>());
        case vaExtended:
            return fmt::format("{:.18f}", Read<long double>(10));
        case vaDouble:
            return fmt::format("{:.18f}", Read<double>());
        case vaSingle:
            return FloatToStr(Read<float>()) + 's';
        case vaCurrency:
            return std::to_string(Read<int64_t>()) + 'c';
        case vaDate:
            return FloatToStr(Read<double>()) + 'd';
        case vaString:
            return QuoteLiteral(Decode(Take(Read<uint8_t>()), encAnsi));
        case vaLString:
            return QuoteLiteral(Decode(Take(Read<uint32_t>()), encAnsi));
        case vaUtf8String:
            return QuoteLiteral(Take(Read<uint32_t>()));
        case vaWString:
            return QuoteLiteral(Decode(Take(size_t{2} * Read<uint32_t>()), encUtf16LE));
        case vaSet:
            return ReadSet();
        case vaList:
            return ReadList(Deeper(ALevel));
        case vaBinary:
            return ReadBinary(Deeper(ALevel));
        case vaCollection:
            return ReadCollection(Deeper(ALevel));
        default:
            Fail();
        }
    }

    std::string ReadSet()
    {
        TStringArray members;
        while (!SkipEndOfList())
            members.push_back(ShortString());
        return '[' + Join(members, ", ") + ']';
    }

    std::string ReadList(int ALevel)
    {
        std::string text = "(";
        while (!SkipEndOfList())
            text += NewLine(ALevel) + ReadValue(ALevel);
        return text + ')';
    }

    std::string ReadBinary(int ALevel)
    {
        constexpr size_t BytesPerLine = 32;
        const auto bytes = Take(Read<uint32_t>());
        std::string text = "{";
        for (size_t i = 0; i < bytes.size(); i += BytesPerLine)
            text += (bytes.size() < BytesPerLine ? "" : NewLine(ALevel)) +
                    UpperCase(HexEncode(bytes.substr(i, BytesPerLine)));
        return text + '}';
    }

    std::string ReadCollection(int ALevel)
    {
        std::string text = "<";
        while (!SkipEndOfList()) {
            text += NewLine(ALevel) + "item";
            if (Peek() != vaList)
                text += " [" + ReadValue(ALevel) + "]";
            if (Read<uint8_t>() != vaList)
                Fail();
            text += ReadProperties(ALevel + 1) + NewLine(ALevel) + "end";
        }
        return text + '>';
    }

    static std::string NewLine(int ALevel) { return CrLf + std::string(2 * ALevel, ' '); }
    static int Deeper(int ALevel) { return ALevel < MaxDepth ? ALevel + 1 : (Fail(), 0); }
    [[noreturn]] static void Fail() { throw EConvertError("The binary form is damaged"); }

    std::string_view Take(size_t ACount)
    {
        if (ACount > FRest.size())
            Fail();
        return std::exchange(FRest, FRest.substr(ACount)).substr(0, ACount);
    }

    template <typename T>
    T Read(size_t ASize = sizeof(T))
    {
        T value{};
        std::memcpy(&value, Take(ASize).data(), ASize);
        return value;
    }

    uint8_t Peek() const { return TBinaryFormReader(FRest).Read<uint8_t>(); }
    std::string ShortString() { return std::string(Take(Read<uint8_t>())); }
    bool SkipEndOfList() { return Peek() == vaNull && Read<uint8_t>() == vaNull; }

    std::string_view FRest;
};

} // namespace

bool IsBinaryForm(std::string_view ABytes)
{
    return ABytes.starts_with(Signature);
}

std::string ObjectBinaryToText(std::string_view ABytes)
{
    if (!IsBinaryForm(ABytes))
        throw EConvertError("The data is not a binary form");
    return TBinaryFormReader(ABytes.substr(Signature.size())).ReadObject(0) + CrLf;
}

} // namespace Kelm
