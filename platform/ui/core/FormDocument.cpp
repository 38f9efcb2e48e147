/*
 * Reads a stored form in one of three formats into a tree and writes it back in the format that
 * the document names. ReadForm tells the format from the start of the data; for text it also
 * records a TFormTextLayout, from which WriteForm takes the encoding, byte order mark, indent and
 * line breaks. The other functions build values in a type that fits them, search the tree, or drop
 * references and spellings from it.
 */
#include "platform/ui/core/FormDocument.h"

#include "platform/runtime/Encoding.h"
#include "platform/runtime/Text.h"
#include "platform/ui/core/BinaryForm.h"
#include "platform/ui/core/FormLineBreaks.h"

#include <algorithm>
#include <limits>

namespace Kelm {

TFormValue TFormValue::OfInteger(std::int64_t AValue)
{
    const auto fits = [AValue]<typename T>(T) {
        return AValue >= std::numeric_limits<T>::min() && AValue <= std::numeric_limits<T>::max();
    };
    TFormValue value;
    // Takes the narrowest type that holds the value: 127 is Int8, 128 is Int16, 40000 is Int32.
    value.Type = fits(std::int8_t{})    ? TFormValueType::Int8
                 : fits(std::int16_t{}) ? TFormValueType::Int16
                 : fits(std::int32_t{}) ? TFormValueType::Int32
                                        : TFormValueType::Int64;
    value.Integer = AValue;
    return value;
}

TFormValue TFormValue::OfBoolean(bool AValue)
{
    TFormValue value;
    value.Type = AValue ? TFormValueType::True : TFormValueType::False;
    return value;
}

TFormValue TFormValue::OfString(std::string AText)
{
    TFormValue value;
    // Text beyond ASCII is WString at any length. ASCII text is String up to 255 bytes and LString
    // from 256.
    value.Type = !IsAscii(AText)      ? TFormValueType::WString
                 : AText.size() < 256 ? TFormValueType::String
                                      : TFormValueType::LString;
    value.Text = std::move(AText);
    return value;
}

TFormValue TFormValue::OfIdent(std::string AName)
{
    TFormValue value;
    value.Type = TFormValueType::Ident;
    value.Text = std::move(AName);
    return value;
}

bool TFormValue::IsInteger() const
{
    using enum TFormValueType;
    return Type == Int8 || Type == Int16 || Type == Int32 || Type == Int64;
}

bool TFormValue::IsString() const
{
    using enum TFormValueType;
    return Type == String || Type == LString || Type == WString || Type == Utf8String;
}

bool TFormValue::IsFloat() const
{
    using enum TFormValueType;
    return Type == Extended || Type == Double || Type == Single || Type == Date;
}

const TFormProperty* TFormObject::FindProperty(std::string_view AName) const
{
    const auto found =
        std::ranges::find_if(Properties, [AName](const auto& AProperty) { return SameText(AProperty.Name, AName); });
    return found == Properties.end() ? nullptr : &*found;
}

void DropReferencesTo(std::vector<TFormProperty>& AProperties, std::string_view AName)
{
    // Matches the whole identifier or its part before a dot: for Image1, both Image1 and
    // Image1.Picture go, while Image10 stays. The size test comes first so that the index is in
    // range.
    std::erase_if(AProperties, [AName](const TFormProperty& AProperty) {
        const auto& value = AProperty.Value;
        return value.Type == TFormValueType::Ident &&
               (SameText(value.Text, AName) || (value.Text.size() > AName.size() && value.Text[AName.size()] == '.' &&
                                                SameText(std::string_view(value.Text).substr(0, AName.size()), AName)));
    });
}

const TFormObject* TFormObject::FindChild(std::string_view AName) const
{
    const auto found =
        std::ranges::find_if(Children, [AName](const auto& AChild) { return SameText(AChild.Name, AName); });
    return found == Children.end() ? nullptr : &*found;
}

namespace {

void ForgetSpelling(TFormValue& AValue)
{
    // Floats and Currency keep their spelling. Other values lose it, also those nested in Values
    // and Items.
    if (!AValue.IsFloat() && AValue.Type != TFormValueType::Currency)
        AValue.Spelling.clear();
    for (auto& value : AValue.Values)
        ForgetSpelling(value);
    for (auto& item : AValue.Items)
        for (auto& property : item.Properties)
            ForgetSpelling(property.Value);
}

void ForgetSpelling(TFormObject& AObject)
{
    for (auto& property : AObject.Properties)
        ForgetSpelling(property.Value);
    for (auto& child : AObject.Children)
        ForgetSpelling(child);
}

} // namespace

TFormObject WithWritersSpelling(TFormObject AObject)
{
    ForgetSpelling(AObject);
    return AObject;
}

namespace {

std::string_view LeadingBlanks(std::string_view ALine)
{
    return ALine.substr(0, std::min(ALine.find_first_not_of(" \t"), ALine.size()));
}

bool IsRepeatOf(std::string_view ABlanks, std::string_view AUnit)
{
    // An empty unit would make the remainder divide by zero, so it is settled first: only a line
    // without blanks fits it. A line without blanks fits any other unit too, as zero repeats.
    if (AUnit.empty() || ABlanks.size() % AUnit.size() != 0)
        return ABlanks.empty();
    for (std::size_t at = 0; at < ABlanks.size(); at += AUnit.size())
        if (ABlanks.substr(at, AUnit.size()) != AUnit)
            return false;
    return true;
}

/// The blanks before the first line below the header that holds text, which stands one level deep, where most lines
/// that hold text are indented by whole repeats of them; else the IDE's two, so that one odd line changes no other.
std::string IndentOf(std::string_view AText)
{
    auto lines = SplitLineViews(AText);
    std::erase_if(lines, [](std::string_view ALine) { return Trim(ALine).empty(); });
    if (lines.size() < 2 || SameText(Trim(lines[1]), "end"))
        return "  ";
    const auto unit = LeadingBlanks(lines[1]);
    const auto repeats = std::ranges::count_if(lines.begin() + 1, lines.end(), [unit](std::string_view ALine) {
        return IsRepeatOf(LeadingBlanks(ALine), unit);
    });
    // The header is not counted, and a tie is not enough: of five lines that hold text, four stand
    // below the header and three of them must fit.
    return 2 * repeats > static_cast<std::ptrdiff_t>(lines.size() - 1) ? std::string(unit) : "  ";
}

} // namespace

TFormTextLayout TFormTextLayout::Of(std::string_view AText)
{
    TFormTextLayout layout;
    const auto text = WithoutUtf8Bom(AText);
    layout.Utf8Bom = text.size() != AText.size();
    // Bytes that are not valid UTF-8 are taken for ANSI. Pure ASCII is valid UTF-8, so it does not
    // set the flag.
    layout.Ansi = !IsValidUtf8(text);
    // The first line feed decides, and text without one keeps the default break.
    if (const auto end = text.find('\n'); end != text.npos && (end == 0 || text[end - 1] != '\r'))
        layout.LineBreak = "\n";
    const auto last = text.find_last_not_of(" \t");
    // Spaces and tabs after the last break are ignored, and text that is empty or holds nothing
    // else counts as ending with a break.
    layout.EndsWithLineBreak = last == text.npos || text[last] == '\n';
    layout.Indent = IndentOf(text);
    if (HasMixedLineBreaks(text))
        layout.MixedText = text;
    return layout;
}

TFormDocument ReadForm(std::string_view AData)
{
    if (AData.starts_with("TPF0"))
        return {ffBinary, ReadBinaryForm(AData), {}};
    if (const auto binary = WithoutResourceHeader(AData))
        return {ffResource, ReadBinaryForm(*binary), {}};
    // The layout is taken from the data with its mark still on, since Of finds the mark by
    // comparing sizes.
    return {ffText, ReadFormText(WithoutUtf8Bom(AData)), TFormTextLayout::Of(AData)};
}

std::string WriteForm(const TFormDocument& ADocument)
{
    if (ADocument.Format == ffBinary)
        return WriteBinaryForm(ADocument.Root);
    if (ADocument.Format == ffResource)
        return WithResourceHeader(ADocument.Root.ClassName, WriteBinaryForm(ADocument.Root));
    const auto& layout = ADocument.Layout;
    auto text = WriteFormText(ADocument.Root, layout);
    // What a save adds is ASCII, and what it keeps came from the same encoding.
    if (layout.Ansi)
        text = EncodeStrict(text, encAnsi).value_or(std::move(text));
    // Comes after the encoding, because MixedText holds the bytes as they were read, without the
    // mark.
    if (!layout.MixedText.empty())
        text = WithLineBreaksOf(text, layout.MixedText);
    return (layout.Utf8Bom && !layout.Ansi ? Utf8Bom : "") + text;
}

} // namespace Kelm
