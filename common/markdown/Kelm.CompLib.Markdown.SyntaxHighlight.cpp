#include "common/markdown/Kelm.CompLib.Markdown.SyntaxHighlight.h"

#include "platform/runtime/Text.h"
#include "platform/runtime/Unicode.h"

#include <algorithm>
#include <optional>
#include <span>

namespace Kelm {
namespace {

using enum TMdTokenKind;

constexpr auto npos = std::string_view::npos;

enum TEscape { esNone, esBackslash, esDoubled };

/// A comment, directive or string. Without a closing mark it runs to the end of the code.
struct TSpanRule
{
    std::string_view Open;
    std::string_view Close; ///< Empty: up to the line feed.
    TMdTokenKind Kind;
    TEscape Escape = esNone;
};

/// Word lists are separated by blanks.
struct TLanguage
{
    std::string_view Names;
    std::span<const TSpanRule> Spans;
    std::string_view NumberTail;
    char NumberPrefix = '\0';
    std::string_view DigitsAfterPrefix = {};
    std::string_view Keywords = {};
    std::string_view ExactKeywords = {};
    std::string_view Symbols = {};
    bool UnderscoreStartsWord = true;
};

constexpr TSpanRule PascalSpans[]{{"//", "", tkComment},
                                  {"{$", "}", tkDirective},
                                  {"{", "}", tkComment},
                                  {"(*", "*)", tkComment},
                                  {"'", "'", tkString, esDoubled}};
constexpr TSpanRule CSpans[]{{"//", "", tkComment},
                             {"/*", "*/", tkComment},
                             {"#", "", tkDirective},
                             {"\"", "\"", tkString, esBackslash},
                             {"'", "'", tkString, esBackslash}};
constexpr TSpanRule JavaScriptSpans[]{{"//", "", tkComment},
                                      {"/*", "*/", tkComment},
                                      {"\"", "\"", tkString, esBackslash},
                                      {"'", "'", tkString, esBackslash},
                                      {"`", "`", tkString, esBackslash}};
constexpr TSpanRule PythonSpans[]{{"#", "", tkComment},
                                  {"\"\"\"", "\"\"\"", tkString},
                                  {"'''", "'''", tkString},
                                  {"\"", "\"", tkString, esBackslash},
                                  {"'", "'", tkString, esBackslash}};
constexpr TSpanRule SqlSpans[]{{"--", "", tkComment}, {"/*", "*/", tkComment}, {"'", "'", tkString, esDoubled}};
constexpr TSpanRule JsonSpans[]{{"\"", "\"", tkString, esBackslash}};

constexpr TLanguage Languages[]{
    {.Names = "pascal delphi pas objectpascal",
     .Spans = PascalSpans,
     .NumberTail = ".ABCDEFabcdefxX",
     .NumberPrefix = '$',
     .DigitsAfterPrefix = "0123456789ABCDEFabcdef",
     .Keywords = "and array as asm begin case class const constructor destructor div do downto else end except "
                 "exports file finalization finally for function goto if implementation in inherited initialization "
                 "inline interface is label library mod nil not object of or out packed procedure program property "
                 "raise record repeat set shl shr then to try type unit until uses var while with xor",
     .Symbols = "()*+,-./:;<=>@[]^"},
    {.Names = "c cpp c++ cxx h",
     .Spans = CSpans,
     .NumberTail = ".ABCDEFabcdefxX",
     .Keywords = "auto break case char class const continue default do double else enum extern float for goto if "
                 "include int long namespace return short sizeof static struct switch template typedef unsigned void "
                 "while"},
    {.Names = "javascript js typescript ts",
     .Spans = JavaScriptSpans,
     .NumberTail = ".ABCDEFabcdefxX",
     .Keywords = "async await break case catch class const continue default delete do else export extends finally "
                 "for from function if import in let new of return switch throw try typeof var while"},
    {.Names = "python py",
     .Spans = PythonSpans,
     .NumberTail = ".EeXx",
     .Keywords = "and as assert async await break class continue def del elif else except finally for from global "
                 "if import in is lambda not or pass raise return try while with yield",
     .ExactKeywords = "True False None"},
    {.Names = "sql",
     .Spans = SqlSpans,
     .NumberTail = ".",
     .Keywords = "add all alter and as asc between by create delete desc distinct drop exists from group having in "
                 "index inner insert into join left like not null on or order right select set table union update "
                 "values where"},
    {.Names = "json",
     .Spans = JsonSpans,
     .NumberTail = "+-.Ee",
     .NumberPrefix = '-',
     .DigitsAfterPrefix = "0123456789",
     .ExactKeywords = "true false null",
     .Symbols = ",:[]{}",
     .UnderscoreStartsWord = false}};

bool IsListed(std::string_view AWord, std::string_view AList)
{
    for (std::size_t start = 0; start < AList.size();) {
        const auto end = std::min(AList.find(' ', start), AList.size());
        if (AList.substr(start, end - start) == AWord)
            return true;
        start = end + 1;
    }
    return false;
}

// Each ...Length function measures the token at the start of ACode, and answers 0 when another one stands there.

std::size_t SpanLength(std::string_view ACode, const TSpanRule& ARule)
{
    if (!ACode.starts_with(ARule.Open))
        return 0;
    if (ARule.Close.empty())
        return std::min(ACode.find('\n'), ACode.size());
    for (auto i = ARule.Open.size(); i < ACode.size(); ++i) {
        const bool closes = ACode.substr(i).starts_with(ARule.Close);
        const bool doubled = closes && ARule.Escape == esDoubled && ACode.substr(i + 1).starts_with(ARule.Close);
        if (doubled || (ARule.Escape == esBackslash && ACode[i] == '\\'))
            ++i;
        else if (closes)
            return i + ARule.Close.size();
    }
    return ACode.size();
}

std::size_t NumberLength(std::string_view ACode, const TLanguage& ALanguage)
{
    const bool prefixed =
        ACode.size() > 1 && ACode[0] == ALanguage.NumberPrefix && ALanguage.DigitsAfterPrefix.find(ACode[1]) != npos;
    if (!prefixed && !IsAsciiDigit(ACode[0]))
        return 0;
    std::size_t length = 1;
    while (length < ACode.size() && (IsAsciiDigit(ACode[length]) || ALanguage.NumberTail.find(ACode[length]) != npos))
        ++length;
    return length;
}

std::size_t WordLength(std::string_view ACode, const TLanguage& ALanguage)
{
    if (ACode[0] == '_' && !ALanguage.UnderscoreStartsWord)
        return 0;
    std::size_t length = 0;
    for (auto next = length; next < ACode.size(); length = next) {
        const char32_t codePoint = NextCodePoint(ACode, next);
        if (codePoint != '_' && !(length == 0 ? IsUnicodeLetter(codePoint) : IsUnicodeLetterOrDigit(codePoint)))
            break;
    }
    return length;
}

std::optional<TMdToken> ReadToken(std::string_view ACode, const TLanguage& ALanguage)
{
    const auto token = [ACode](TMdTokenKind kind, std::size_t length) {
        return TMdToken{kind, std::string(ACode.substr(0, length))};
    };
    for (const auto& rule : ALanguage.Spans) {
        if (const auto length = SpanLength(ACode, rule))
            return token(rule.Kind, length);
    }
    if (const auto length = NumberLength(ACode, ALanguage))
        return token(tkNumber, length);
    if (const auto length = WordLength(ACode, ALanguage)) {
        const auto word = ACode.substr(0, length);
        const bool isKeyword = IsListed(LowerCase(word), ALanguage.Keywords) || IsListed(word, ALanguage.ExactKeywords);
        return token(isKeyword ? tkKeyword : tkDefault, length);
    }
    if (ALanguage.Symbols.find(ACode[0]) != npos)
        return token(tkSymbol, 1);
    return std::nullopt;
}

std::vector<TMdToken> Scan(std::string_view ACode, const TLanguage& ALanguage)
{
    std::vector<TMdToken> tokens;
    std::size_t plainStart = 0;
    const auto flushPlainText = [&](std::size_t end) {
        if (plainStart < end)
            tokens.push_back({tkDefault, std::string(ACode.substr(plainStart, end - plainStart))});
    };
    for (std::size_t position = 0; position < ACode.size();) {
        if (auto token = ReadToken(ACode.substr(position), ALanguage)) {
            flushPlainText(position);
            plainStart = position += token->Text.size();
            tokens.push_back(std::move(*token));
        } else {
            NextCodePoint(ACode, position);
        }
    }
    flushPlainText(ACode.size());
    return tokens;
}

} // namespace

std::vector<TMdToken> TMdHighlighter::Tokenize(std::string_view ACode, std::string_view ALanguage)
{
    const auto name = LowerCase(Trim(ALanguage));
    for (const auto& language : Languages) {
        if (IsListed(name, language.Names))
            return Scan(ACode, language);
    }
    return {{tkDefault, std::string(ACode)}};
}

} // namespace Kelm
