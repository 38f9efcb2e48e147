/*
 * Turns a binary form into a tree of TFormObject and back, and puts the resource header of a form
 * file before the binary data or takes it off. Reading and writing mirror each other: an object is
 * an optional prefix byte and child position, its class name, its name, the properties up to a
 * zero byte, then the children up to another. The reader consumes a view from front to back and
 * throws EConvertError at the first damage it meets; the writer appends to one string. The
 * conversions from and to form text pass through the same tree.
 */
#include "platform/ui/core/BinaryForm.h"

#include "platform/runtime/Encoding.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Text.h"
#include "platform/runtime/Unicode.h"
#include "platform/ui/core/FormDocument.h"

#include <fmt/format.h>

#include <cstring>
#include <limits>
#include <utility>

namespace Kelm {

namespace {

using enum TFormValueType;

constexpr std::string_view Signature = "TPF0";
/// A resource of data (type 10 after the 0xFF that says a number follows), and its flags: movable, pure, discardable.
constexpr std::string_view ResourceType{"\xFF\x0A\x00", 3};
constexpr std::string_view ResourceFlags = "\x30\x10";
constexpr size_t ResourceNameLength = 63;
// Bounds the reader's recursion. Children, list values and collection items share the count: the
// root is level 0, and 200 is the deepest level read.
constexpr int MaxDepth = 200;
constexpr size_t ExtendedSize = 10;

/// The low bits of an object's optional prefix byte.
enum TObjectFlag : uint8_t { ofInherited = 1, ofChildPosition = 2, ofInline = 4 };

// Every read takes its bytes off the front of FRest, so the order of the calls is the layout of
// the format. FData stays whole for the offsets in error messages. Both are views, so the data
// must outlive the reader.
class TBinaryFormReader
{
public:
    // AData must begin with the signature, which ReadBinaryForm checks first: it is skipped here
    // without a look, and substr throws std::out_of_range for fewer than four bytes.
    explicit TBinaryFormReader(std::string_view AData) : FData(AData), FRest(AData.substr(Signature.size())) {}

    TFormObject ReadObject(int ALevel)
    {
        TFormObject object;
        // A high nibble of 0xF marks the prefix; any other byte is already the length of the class
        // name and stays unread. 0xF6, for example, gives flags 6: an inline object whose child
        // position follows.
        const uint8_t flags = (Peek() & 0xF0) == 0xF0 ? Read<uint8_t>() & 0x0F : 0;
        object.Kind = flags & ofInherited ? (flags & ofInline ? okInheritedInline : okInherited)
                      : flags & ofInline  ? okInline
                                          : okObject;
        if (flags & ofChildPosition)
            object.ChildPosition = ReadInteger(ALevel);
        object.ClassName = ShortString();
        object.Name = ShortString();
        object.Properties = ReadProperties(ALevel);
        // A child begins with a prefix or with the length of a class name that is not empty, so a
        // zero byte here can only end the list.
        while (!SkipEndOfList())
            object.Children.push_back(ReadObject(Deeper(ALevel)));
        return object;
    }

private:
    std::vector<TFormProperty> ReadProperties(int ALevel)
    {
        std::vector<TFormProperty> properties;
        while (!SkipEndOfList()) {
            auto name = ShortString();
            properties.push_back({std::move(name), ReadValue(ALevel)});
        }
        return properties;
    }

    TFormValue ReadInteger(int ALevel)
    {
        auto value = ReadValue(ALevel);
        if (!value.IsInteger())
            Fail("an integer expected");
        return value;
    }

    TFormValue ReadValue(int ALevel)
    {
        // Kept for the default case: by then the type byte is consumed, and Offset() would point
        // behind it.
        const auto at = Offset();
        TFormValue value;
        value.Type = static_cast<TFormValueType>(Read<uint8_t>());
        switch (value.Type) {
        case Null:
        case Nil:
        case False:
        case True:
            break;
        case Ident:
            value.Text = ShortString();
            break;
        case Int8:
            value.Integer = Read<int8_t>();
            break;
        case Int16:
            value.Integer = Read<int16_t>();
            break;
        case Int32:
            value.Integer = Read<int32_t>();
            break;
        case Int64:
        // Currency stays the stored 64-bit integer, unscaled, so writing it back rounds nothing.
        case Currency:
            value.Integer = Read<int64_t>();
            break;
        case Extended:
            value.Float = Read<long double>(ExtendedSize);
            break;
        case Double:
        case Date:
            value.Float = Read<double>();
            break;
        case Single:
            value.Float = Read<float>();
            break;
        case String:
            value.Text = Decode(Take(Read<uint8_t>()), encAnsi);
            break;
        case LString:
            value.Text = Decode(Take(Read<uint32_t>()), encAnsi);
            break;
        case Utf8String:
            value.Text = Decode(Take(Read<uint32_t>()), encUtf8);
            break;
        case WString:
            // The count is in UTF-16 units. Multiplying as size_t keeps a count of 0x80000000 from
            // wrapping to 0 bytes where size_t has 64 bits.
            value.Text = Decode(Take(size_t{2} * Read<uint32_t>()), encUtf16LE);
            break;
        case Binary:
            value.Text = std::string(Take(Read<uint32_t>()));
            break;
        case Set:
            while (!SkipEndOfList())
                value.Names.push_back(ShortString());
            break;
        case List:
            while (!SkipEndOfList())
                value.Values.push_back(ReadValue(Deeper(ALevel)));
            break;
        case Collection:
            while (!SkipEndOfList())
                value.Items.push_back(ReadItem(Deeper(ALevel)));
            break;
        default:
            FailAt(at, "an unknown type of value");
        }
        return value;
    }

    // An item is an optional integer index, the List byte, then properties up to their end mark.
    // The first byte tells whether there is an index, as no integer type shares the List byte.
    TFormItem ReadItem(int ALevel)
    {
        TFormItem item;
        if (Peek() != static_cast<uint8_t>(List))
            item.Index = ReadInteger(ALevel);
        if (Read<uint8_t>() != static_cast<uint8_t>(List))
            Fail("a collection item expected");
        item.Properties = ReadProperties(ALevel);
        return item;
    }

    size_t Offset() const { return FData.size() - FRest.size(); }
    // The comma with 0 gives both branches of the conditional the type int, since Fail returns
    // nothing.
    int Deeper(int ALevel) const { return ALevel < MaxDepth ? ALevel + 1 : (Fail("nested too deeply"), 0); }
    [[noreturn]] void Fail(std::string_view AWhat) const { FailAt(Offset(), AWhat); }
    [[noreturn]] static void FailAt(size_t AOffset, std::string_view AWhat)
    {
        throw EConvertError(fmt::format("The binary form is damaged at offset {}: {}", AOffset, AWhat));
    }

    // Cuts ACount bytes off the front: with "ABCDE" left, Take(2) returns "AB" and leaves "CDE".
    // The count is checked first, so a damaged length raises an error before anything is copied.
    std::string_view Take(size_t ACount)
    {
        if (ACount > FRest.size())
            Fail("the data ends too early");
        return std::exchange(FRest, FRest.substr(ACount)).substr(0, ACount);
    }

    // Uses memcpy because the data may lie unaligned, and keeps the host's byte order. Where ASize
    // is less than sizeof(T), the other bytes of the zeroed value stay 0, as for an Extended in a
    // wider long double.
    template <typename T>
    T Read(size_t ASize = sizeof(T))
    {
        T value{};
        std::memcpy(&value, Take(ASize).data(), ASize);
        return value;
    }

    uint8_t Peek()
    {
        if (FRest.empty())
            Fail("the data ends too early");
        return static_cast<uint8_t>(FRest.front());
    }

    std::string ShortString() { return std::string(Take(Read<uint8_t>())); }
    // Consumes the byte only if it is the end mark; any other stays for the next read. The second
    // test holds whenever it is reached and is there to take the byte. Data that stops without an
    // end mark fails in Peek, so the loops on this end.
    bool SkipEndOfList() { return Peek() == static_cast<uint8_t>(Null) && Read<uint8_t>() == 0; }

    std::string_view FData;
    std::string_view FRest;
};

class TBinaryFormWriter
{
public:
    std::string Write(const TFormObject& AObject)
    {
        FData = Signature;
        WriteObject(AObject);
        // A member is not moved implicitly on return; without the move the whole form would be
        // copied.
        return std::move(FData);
    }

private:
    // A "TEdit" named "Edit1" without flags, properties or children takes 14 bytes: 5 and the
    // class name, 5 and the name, then one end mark for the properties and one for the children.
    void WriteObject(const TFormObject& AObject)
    {
        const uint8_t flags = (IsInherited(AObject.Kind) ? ofInherited : 0) | (IsInline(AObject.Kind) ? ofInline : 0) |
                              (AObject.ChildPosition ? ofChildPosition : 0);
        // A class name of 240 bytes or more would begin like the prefix, and an empty one like the end of the
        // parent's children, so these always get one.
        if (flags || AObject.ClassName.empty() || AObject.ClassName.size() >= 0xF0)
            Put<uint8_t>(0xF0 | flags);
        if (AObject.ChildPosition)
            WriteInteger(*AObject.ChildPosition);
        ShortString(AObject.ClassName);
        ShortString(AObject.Name);
        WriteProperties(AObject.Properties);
        for (const auto& child : AObject.Children)
            WriteObject(child);
        EndOfList();
    }

    void WriteProperties(const std::vector<TFormProperty>& AProperties)
    {
        for (const auto& property : AProperties) {
            ShortString(property.Name);
            WriteValue(property.Value);
        }
        EndOfList();
    }

    void WriteValue(const TFormValue& AValue)
    {
        // Integers and strings leave before the type byte is put, since their writers may choose
        // another type than the stored one.
        if (AValue.IsInteger())
            return WriteInteger(AValue);
        if (AValue.IsString())
            return WriteString(AValue);
        Put(AValue.Type);
        switch (AValue.Type) {
        case Ident:
            return ShortString(AValue.Text);
        case Currency:
            return Put(AValue.Integer);
        case Extended:
            FData.append(reinterpret_cast<const char*>(&AValue.Float), ExtendedSize);
            return;
        case Double:
        case Date:
            return Put(static_cast<double>(AValue.Float));
        case Single:
            return Put(static_cast<float>(AValue.Float));
        case Binary:
            Put(static_cast<uint32_t>(AValue.Text.size()));
            FData += AValue.Text;
            return;
        case Set:
            for (const auto& name : AValue.Names)
                ShortString(name);
            return EndOfList();
        case List:
            for (const auto& value : AValue.Values)
                WriteValue(value);
            return EndOfList();
        case Collection:
            for (const auto& item : AValue.Items)
                WriteItem(item);
            return EndOfList();
        // Null, Nil, False and True are complete with their type byte.
        default:
            return;
        }
    }

    void WriteItem(const TFormItem& AItem)
    {
        if (AItem.Index)
            WriteInteger(*AItem.Index);
        Put(List);
        WriteProperties(AItem.Properties);
    }

    /// A value read from text carries no size, and one changed in place may have outgrown the stored one.
    void WriteInteger(const TFormValue& AValue)
    {
        // The argument only carries the type to test; for int8_t the range is -128 to 127.
        const auto holds = [&AValue]<typename T>(T) {
            return AValue.Integer >= std::numeric_limits<T>::min() && AValue.Integer <= std::numeric_limits<T>::max();
        };
        // The stored type is kept while the value fits, so 5 read as Int32 still takes four bytes.
        // 300 marked Int8 does not fit and gets the type that OfInteger chooses.
        const bool fits = AValue.Type == Int64 || (AValue.Type == Int32 && holds(int32_t{})) ||
                          (AValue.Type == Int16 && holds(int16_t{})) || (AValue.Type == Int8 && holds(int8_t{}));
        const auto type = fits ? AValue.Type : TFormValue::OfInteger(AValue.Integer).Type;
        Put(type);
        switch (type) {
        case Int8:
            return Put(static_cast<int8_t>(AValue.Integer));
        case Int16:
            return Put(static_cast<int16_t>(AValue.Integer));
        case Int32:
            return Put(static_cast<int32_t>(AValue.Integer));
        default:
            return Put(AValue.Integer);
        }
    }

    /// ANSI types fall back to UTF-16 for text that Windows-1252 lacks.
    void WriteString(const TFormValue& AValue)
    {
        auto type = AValue.Type;
        std::optional<std::string> bytes;
        if (type == String || type == LString) {
            bytes = EncodeStrict(AValue.Text, encAnsi);
            // A String has a single length byte, so text of 300 encoded bytes becomes an LString
            // with a four-byte length.
            if (bytes && type == String && bytes->size() > 255)
                type = LString;
        }
        // No bytes means either that ANSI cannot hold the text or that it was not tried, so a
        // WString also stays what it is.
        if (!bytes && type != Utf8String)
            type = WString;
        Put(type);
        if (type == String) {
            Put(static_cast<uint8_t>(bytes->size()));
            FData += *bytes;
        } else if (type == LString || type == Utf8String) {
            const auto& text = type == Utf8String ? AValue.Text : *bytes;
            Put(static_cast<uint32_t>(text.size()));
            FData += text;
        } else {
            const auto units = Encode(AValue.Text, encUtf16LE);
            // The reader expects units, not characters: one outside the basic plane encodes to 4
            // bytes and counts as 2.
            Put(static_cast<uint32_t>(units.size() / 2));
            FData += units;
        }
    }

    // The length must fit one byte. Unchecked, a name of 256 bytes would store the length 0, which
    // reads as the end of a list.
    void ShortString(std::string_view AText)
    {
        if (AText.size() > 255)
            throw EConvertError(fmt::format("The name is too long for the binary form: {}", Utf16Left(AText, 64)));
        Put(static_cast<uint8_t>(AText.size()));
        FData += AText;
    }

    void EndOfList() { Put(Null); }

    // The type of the argument decides how many bytes are written, so callers cast to the stored
    // width first.
    template <typename T>
    void Put(T AValue)
    {
        FData.append(reinterpret_cast<const char*>(&AValue), sizeof(T));
    }

    std::string FData;
};

} // namespace

// Reading stops at the end mark of the root's children; bytes behind it are not looked at.
TFormObject ReadBinaryForm(std::string_view AData)
{
    if (!IsBinaryForm(AData))
        throw EConvertError("The data is not a binary form");
    return TBinaryFormReader(AData).ReadObject(0);
}

std::string WriteBinaryForm(const TFormObject& AObject)
{
    return TBinaryFormWriter().Write(AObject);
}

// False for a form still behind its resource header, which WithoutResourceHeader takes off.
bool IsBinaryForm(std::string_view ABytes)
{
    return ABytes.starts_with(Signature);
}

// For the class TForm1 the header takes 16 bytes: 3 for the type, 6 for TFORM1, 1 for the NUL, 2
// for the flags and 4 for the size.
std::string WithResourceHeader(std::string_view AClassName, std::string_view ABinary)
{
    auto bytes = std::string(ResourceType) + UpperCase(AClassName.substr(0, ResourceNameLength));
    bytes += '\0';
    bytes += ResourceFlags;
    const auto size = static_cast<uint32_t>(ABinary.size());
    bytes.append(reinterpret_cast<const char*>(&size), sizeof size);
    return bytes += ABinary;
}

std::optional<std::string_view> WithoutResourceHeader(std::string_view ABytes)
{
    if (!ABytes.starts_with(ResourceType))
        return std::nullopt;
    // As the class library reads it: the name up to its NUL, then the flags and the size, which nothing checks.
    const auto end = ABytes.find('\0', ResourceType.size());
    // A missing NUL gives npos, which exceeds every size, so the test below catches it together
    // with a header cut off in its flags or size.
    const auto stream = end == ABytes.npos ? ABytes.npos : end + 1 + ResourceFlags.size() + sizeof(uint32_t);
    if (stream > ABytes.size())
        throw EConvertError(
            fmt::format("The binary form is damaged at offset {}: its resource header ends too early", ABytes.size()));
    // The result points into ABytes, which must outlive it. It is empty if nothing follows the
    // header.
    return ABytes.substr(stream);
}

std::string ObjectBinaryToText(std::string_view ABytes)
{
    return WriteFormText(ReadBinaryForm(ABytes));
}

std::string ObjectTextToBinary(std::string_view AText)
{
    return WriteBinaryForm(ReadFormText(AText));
}

} // namespace Kelm
