/*
 * Walks the YAML text with one position and gives out characters, indentation and finished scalar
 * text. Methods that look leave the position alone; those that take, skip or parse move it past
 * what they consumed. Only a block scalar steps back, to the start of the line that ended it.
 * Columns and indentation are derived from the position on demand, and Fail reports it in English
 * and German.
 */
#include "common/yaml/uKvYaml.Reader.h"

#include "common/yaml/uKvYaml.Errors.h"
#include "common/yaml/uKvYaml.Scalars.h"
#include "platform/runtime/Text.h"
#include "platform/runtime/TextPlace.h"
#include "platform/runtime/Unicode.h"

#include <fmt/core.h>

#include <algorithm>

namespace Kelm::Yaml {

namespace {

constexpr auto npos = std::string_view::npos;

// A tab or the end of the text does not count, so callers that accept a final dash or colon test
// for that separately.
bool EndsIndicator(char AChar)
{
    return AChar == ' ' || AChar == '\r' || AChar == '\n';
}

/// The start of the text that the parser stopped at. Its line breaks are written as escapes: a message is one line of
/// a log.
std::string Excerpt(std::string_view AText)
{
    std::string excerpt;
    for (const char next : Utf16Left(AText, 15))
        excerpt += next == '\n' ? "\\n" : next == '\r' ? "\\r" : std::string(1, next);
    return excerpt;
}

} // namespace

bool TkvYamlReader::IsAtIndicator(char AChar) const
{
    return PeekChar() == AChar && EndsIndicator(PeekChar(1));
}

std::size_t TkvYamlReader::LineStart() const
{
    // When the position has moved back before the cached line, the scan starts again from 0.
    // Within the line the cached start still holds, because no LF lies between.
    if (FPos < FLineStart)
        FScannedTo = FLineStart = 0;
    for (; FScannedTo < FPos; ++FScannedTo)
        if (FYaml[FScannedTo] == '\n')
            FLineStart = FScannedTo + 1;
    return FLineStart;
}

int TkvYamlReader::GetCurrentIndent() const
{
    const auto line = FYaml.substr(LineStart());
    // The indentation of the whole line, wherever the position stands in it. Only spaces count,
    // not tabs.
    return static_cast<int>(std::min(line.find_first_not_of(' '), line.size()));
}

char TkvYamlReader::GetChar()
{
    if (IsAtEnd())
        Fail("character", "unexpected end");
    return FYaml[FPos++];
}

bool TkvYamlReader::Take(char AChar)
{
    const bool found = PeekChar() == AChar;
    FPos += found ? 1 : 0;
    return found;
}

std::string_view TkvYamlReader::TakeUntil(std::string_view AStops)
{
    const auto start = FPos;
    FPos = std::min(FYaml.find_first_of(AStops, FPos), FYaml.size());
    return FYaml.substr(start, FPos - start);
}

bool TkvYamlReader::TakeLineBreak()
{
    const bool carriageReturn = Take('\r');
    // Take stands first so that it also runs after a CR; CRLF is then one break, not two.
    return Take('\n') || carriageReturn;
}

void TkvYamlReader::SkipWhitespace()
{
    while (IsInlineBlank(PeekChar()))
        ++FPos;
}

void TkvYamlReader::SkipComment()
{
    if (PeekChar() == '#')
        TakeUntil("\r\n");
}

void TkvYamlReader::SkipWhitespaceAndComments()
{
    do {
        SkipWhitespace();
        SkipComment();
    } while (TakeLineBreak());
}

void TkvYamlReader::SkipDocumentMarker()
{
    // The fourth character shows what follows the marker: "---" before a line break matches, while
    // "--- a" gives "--- " and does not.
    auto line = FYaml.substr(FPos, 4);
    line = line.substr(0, line.find_first_of("\r\n"));
    if (Column() == 0 && (line == "---" || line == "...")) {
        FPos += line.size();
        SkipWhitespaceAndComments();
    }
}

// Gives the index after the closing quote, or the end of the text without one. In 'it''s' the pair
// at 3 and 4 is skipped, the quote at 6 closes, and the result is 7.
std::size_t TkvYamlReader::EndOfQuoted() const
{
    const char quote = PeekChar();
    for (auto i = FPos + 1; i < FYaml.size(); ++i) {
        const bool escapes = quote == '"' ? FYaml[i] == '\\' : FYaml.substr(i, 2) == "''";
        if (escapes)
            ++i;
        else if (FYaml[i] == quote)
            return i + 1;
    }
    return FYaml.size();
}

bool TkvYamlReader::LineHoldsMappingIndicator() const
{
    // Only a leading quote opens a string; the apostrophe of "it's" does not.
    auto at = FYaml.find_first_of(":#\r\n", IsAtQuote() ? EndOfQuoted() : FPos);
    // In "a:b: 1" the colon at 1 is followed by b and passed over; the one at 3 is followed by a
    // space and counts. A # or a line end stops the search.
    for (; at != npos && FYaml[at] == ':'; at = FYaml.find_first_of(":#\r\n", at + 1))
        if (at + 1 == FYaml.size() || EndsIndicator(FYaml[at + 1]))
            return true;
    return false;
}

std::string TkvYamlReader::ParseQuotedString()
{
    const char quote = GetChar();
    std::string text;
    while (!IsAtEnd()) {
        const char next = GetChar();
        // A doubled apostrophe yields one: Take consumes the second and the first is appended. A
        // string without a closing quote runs to the end of the text.
        if (next == quote && !(quote == '\'' && Take('\'')))
            break;
        if (quote == '"' && next == '\\')
            AppendEscape(text);
        else
            text += next;
    }
    return text;
}

void TkvYamlReader::AppendEscape(std::string& AText)
{
    static constexpr std::string_view Letters = "\"/\\bfnrt";
    // Matches Letters place by place: n is at index 5, and so is the line feed. Both must change
    // together.
    static constexpr std::string_view Meanings = "\"/\\\b\f\n\r\t";
    if (IsAtEnd())
        Fail("escape sequence");
    const char letter = GetChar();
    if (const auto known = Letters.find(letter); known != npos) {
        AText += Meanings[known];
    } else if (letter == 'u' || letter == 'x') {
        std::u16string units(1, TakeHexCode(letter == 'u' ? 4 : 2));
        // A run of escapes is converted together, so that surrogate pairs stay whole.
        while (FYaml.substr(FPos, 2) == "\\u") {
            FPos += 2;
            units += TakeHexCode(4);
        }
        AText += ToUtf8(units);
    } else {
        // An unknown escape stays as written, backslash included.
        AText.append({'\\', letter});
    }
}

char16_t TkvYamlReader::TakeHexCode(std::size_t ADigits)
{
    const auto digits = FYaml.substr(FPos, ADigits);
    const auto text = fmt::format("${}", digits);
    const auto code = TryParseInteger(text);
    if (!code)
        RaiseNotAnInteger(text);
    FPos += digits.size();
    return static_cast<char16_t>(*code);
}

TkvYamlReader::TBlockHeader TkvYamlReader::ParseBlockHeader()
{
    TBlockHeader header{.Folded = GetChar() == '>'};
    // Two rounds, because the marks may come in either order: "|2-" and "|-2" give the same
    // header.
    for (int i = 0; i < 2; ++i) {
        if (!header.Chomping && (PeekChar() == '+' || PeekChar() == '-'))
            header.Chomping = GetChar();
        else if (header.Indent == 0 && PeekChar() >= '1' && PeekChar() <= '9')
            header.Indent = GetChar() - '0';
    }
    SkipWhitespace();
    SkipComment();
    if (!TakeLineBreak() && !IsAtEnd())
        Fail("end of block scalar header");
    return header;
}

// Returns one LF for each blank line.
std::string TkvYamlReader::SkipBlankLines(int AIndent)
{
    for (std::string breaks;; breaks += '\n') {
        while (Column() < AIndent && PeekChar() == ' ')
            ++FPos;
        if (!TakeLineBreak())
            return breaks;
    }
}

int TkvYamlReader::DetectBlockIndent(std::string& ALeading)
{
    for (int indent = 0;;) {
        if (Take(' '))
            indent = std::max(indent, Column());
        else if (TakeLineBreak())
            ALeading += '\n';
        else
            return indent;
    }
}

std::string TkvYamlReader::ParseBlockScalar(int AMinIndent)
{
    const auto header = ParseBlockHeader();
    std::string text, leading, pending;
    int indent = std::max(AMinIndent, 1);
    if (header.Indent > 0) {
        // The number counts from the parent's indentation. For "a: |2" at the margin AMinIndent is
        // 1, so the content starts at column 1 + 2 - 1 = 2.
        indent += header.Indent - 1;
        leading = SkipBlankLines(indent);
    } else {
        indent = std::max(indent, DetectBlockIndent(leading));
    }

    const auto atContent = [&] { return !IsAtEnd() && Column() == indent; };
    while (atContent()) {
        const bool foldable = header.Folded && !IsInlineBlank(PeekChar());
        text.append(leading).append(TakeUntil("\r\n"));
        pending = TakeLineBreak() ? "\n" : "";
        leading = SkipBlankLines(indent);
        if (!atContent())
            break;
        // Folding joins two lines with a space unless an empty line lies between them or one of
        // them starts with a blank. The lines a, b, an empty one and c give "a b", then the LF
        // held in leading, then c.
        if (!foldable || IsInlineBlank(PeekChar()))
            text += pending;
        else if (leading.empty())
            text += ' ';
    }
    // Without a sign one final break stays; a minus drops it, and a plus also keeps the blank
    // lines after it.
    if (header.Chomping != '-')
        text += pending;
    if (header.Chomping == '+')
        text += leading;

    // Back to the start of the line, so that the caller sees its indentation.
    if (!IsAtEnd())
        FPos = FYaml.find_last_of("\r\n", FPos - 1) + 1;
    return text;
}

std::string TkvYamlReader::ParsePlainScalar(bool AInFlow)
{
    const auto start = FPos;
    for (; !IsAtEnd() && !IsAtLineEnd() && !IsAtIndicator(':'); ++FPos) {
        const char next = PeekChar();
        const bool endsItem = AInFlow && (next == ',' || next == ']' || next == '}');
        // A # needs a space before it to start a comment: "a #b" gives a, while "a#b" stays whole.
        if (endsItem || (next == '#' && FPos > 0 && FYaml[FPos - 1] == ' '))
            break;
    }
    return Trim(FYaml.substr(start, FPos - start));
}

namespace {

/// The words that the parser's failures name, as a German message has them; a symbol such as ":" stays.
constexpr std::pair<std::string_view, std::string_view> GermanWords[] = {
    {"nested too deeply", "zu tief verschachtelt"}, {"in flow mapping", "in einer Flow-Zuordnung"},
    {"in flow sequence", "in einer Flow-Folge"},    {"aliases copy too much data", "Aliase kopieren zu viele Daten"},
    {"unexpected end", "unerwartetes Ende"},        {"character", "Zeichen"},
    {"escape sequence", "Escape-Sequenz"},          {"end of block scalar header", "Ende des Blockskalar-Kopfs"},
};

std::string_view InGerman(std::string_view AWords)
{
    // Words missing from the table pass through unchanged, so a new text for Fail needs an entry
    // to appear in German.
    const auto* found = std::ranges::find(GermanWords, AWords, &std::pair<std::string_view, std::string_view>::first);
    return found != std::end(GermanWords) ? found->second : AWords;
}

} // namespace

void TkvYamlReader::Fail(std::string_view AExpected, std::string_view AMsg) const
{
    const auto before = FYaml.substr(0, FPos);
    // Counted from 1 in UTF-16 units. For "[a}" the reader stops at the brace with FPos 2, so the
    // position is 3.
    const auto position = static_cast<int>(Utf16Length(before)) + 1;
    const auto line = LineAtOffset(FYaml, FPos);
    const auto column = Utf16ColumnAtOffset(FYaml, FPos);
    const auto excerpt = Excerpt(FYaml.substr(FPos));
    const auto message =
        fmt::format("Parse error: {}{}{}at line {} col {} pos {} ('{}'...).", AMsg, AMsg.empty() ? "" : " ",
                    AExpected.empty() ? "" : fmt::format("expected <{}> ", AExpected), line, column, position, excerpt);
    const auto german = fmt::format(
        "Lesefehler: {}{}{}in Zeile {}, Spalte {}, Position {} ('{}'...).", InGerman(AMsg), AMsg.empty() ? "" : " ",
        AExpected.empty() ? "" : fmt::format("<{}> erwartet ", InGerman(AExpected)), line, column, position, excerpt);
    throw EkvYamlParseException(message, german, position);
}

} // namespace Kelm::Yaml
