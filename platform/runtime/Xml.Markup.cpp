/*
 * Converts between the spelling of XML in a file and plain text, and keeps apart the two spellings
 * of an empty element. Unescaping resolves references while it copies; escaping goes through one
 * routine that text and attribute values call with different sets of special characters. After a
 * parse, the marking pass walks the tree and looks up each childless element in the source text by
 * its offset. Printing then writes the stored values without escaping them again.
 */
#include "platform/runtime/Xml.Markup.h"

#include "platform/runtime/Text.h"
#include "platform/runtime/Unicode.h"

#include <fmt/format.h>

namespace Kelm {

namespace {

constexpr std::pair<std::string_view, char> Entities[] = {
    {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};

std::optional<char32_t> ResolveEntity(std::string_view AName)
{
    for (const auto& [name, character] : Entities)
        if (name == AName)
            return character;
    if (!AName.starts_with('#'))
        return std::nullopt;
    // The leading zero lets one number parser read both forms: "#65" becomes "065" and "#x41"
    // becomes "0x41", both 65. It also keeps a sign from being accepted, as "#-5" becomes "0-5".
    const auto code = TryStrToInt('0' + std::string(AName.substr(1)));
    // An empty optional compares less than 0, so unreadable numbers and the character 0 both end
    // as no match.
    return code > 0 ? std::optional<char32_t>(*code) : std::nullopt;
}

std::string Escape(std::string_view AText, std::string_view ASpecial)
{
    std::string markup;
    for (char character : AText) {
        if (IsBlank(character) && std::string_view(" \t\r\n").find(character) == std::string_view::npos)
            throw EXmlError(fmt::format("XML cannot hold the character U+{:04X}", static_cast<int>(character)));
        if (ASpecial.find(character) == ASpecial.npos) {
            markup += character;
            continue;
        }
        // Special characters without a named entity become numeric references: a tab in an
        // attribute value is written as "&#9;".
        const auto* entity = std::ranges::find(Entities, character, [](const auto& AEntity) { return AEntity.second; });
        markup += entity != std::end(Entities) ? fmt::format("&{};", entity->first)
                                               : fmt::format("&#{};", static_cast<int>(character));
    }
    return markup;
}

bool IsNameStart(char AChar)
{
    return IsAsciiLetter(AChar) || AChar == '_' || AChar == ':' || static_cast<unsigned char>(AChar) >= 0x80;
}

bool IsNamePart(char AChar)
{
    return IsNameStart(AChar) || IsAsciiDigit(AChar) || AChar == '-' || AChar == '.';
}

} // namespace

std::string UnescapeXml(std::string_view AMarkup)
{
    constexpr size_t LongestEntity = 12;
    std::string text;
    for (size_t i = 0; i < AMarkup.size(); ++i) {
        const size_t end = AMarkup[i] == '&' ? AMarkup.substr(i, LongestEntity).find(';') : AMarkup.npos;
        // The offset in end counts from the ampersand: for "&lt;" it is 3, so the name has 2
        // characters. Moving on by it skips the whole reference, and "&amp;lt;" yields "&lt;"
        // without being resolved twice.
        if (const auto character = end == AMarkup.npos ? std::nullopt : ResolveEntity(AMarkup.substr(i + 1, end - 1))) {
            AppendUtf8(text, *character);
            i += end;
        } else {
            text += AMarkup[i];
        }
    }
    return text;
}

std::string EscapeXmlText(std::string_view AText)
{
    return Escape(AText, "&<>");
}

std::string EscapeXmlAttribute(std::string_view AText)
{
    // A parser turns literal tabs and line breaks in an attribute value into blanks, so they are
    // written as references. Apostrophes stay, which requires double quotes around the value.
    return Escape(AText, "&<>\"\t\r\n");
}

std::string CheckedXmlName(std::string_view AName)
{
    if (AName.empty() || !IsNameStart(AName.front()) || !std::ranges::all_of(AName, IsNamePart))
        throw EXmlError(fmt::format("\"{}\" is not a valid XML name", AName));
    return std::string(AName);
}

bool IsSpellingMark(pugi::xml_node ANode)
{
    return ANode.type() == pugi::node_pcdata && *ANode.value() == '\0';
}

namespace {

/// Whether the start tag at the offset of its name ends in "/>". A ">" may stand inside a quoted attribute value.
bool IsSelfClosed(std::string_view AText, size_t ANameOffset)
{
    char quote = 0;
    for (size_t i = ANameOffset; i < AText.size(); ++i) {
        const char character = AText[i];
        if (quote)
            quote = character == quote ? 0 : quote;
        else if (character == '"' || character == '\'')
            quote = character;
        else if (character == '>')
            return i > 0 && AText[i - 1] == '/';
    }
    // A tag without an end counts as self-closed, so it gets no mark.
    return true;
}

void MarkOpenEmptyElementsBelow(pugi::xml_node ANode, std::string_view AText)
{
    for (auto child : ANode.children()) {
        if (child.type() != pugi::node_element)
            continue;
        if (!child.first_child()) {
            // Offsets index the parsed text, so AText must be exactly that text. A negative offset
            // means that pugixml knows none.
            if (const auto offset = child.offset_debug(); offset >= 0 && !IsSelfClosed(AText, size_t(offset)))
                child.append_child(pugi::node_pcdata);
        } else {
            MarkOpenEmptyElementsBelow(child, AText);
        }
    }
}

} // namespace

void MarkOpenEmptyElements(pugi::xml_node ADocument, std::string_view AText)
{
    MarkOpenEmptyElementsBelow(ADocument, AText);
}

std::string MarkupOf(pugi::xml_node ANode)
{
    struct : pugi::xml_writer
    {
        void write(const void* AData, size_t ASize) override { Markup.append(static_cast<const char*>(AData), ASize); }
        std::string Markup;
    } writer;
    // Stored values are already spelled as markup; escaping here would turn "&amp;" into
    // "&amp;amp;".
    ANode.print(writer, "", pugi::format_raw | pugi::format_no_escapes, pugi::encoding_utf8);
    return std::move(writer.Markup);
}

} // namespace Kelm
