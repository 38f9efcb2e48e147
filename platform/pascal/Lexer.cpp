#include "platform/pascal/Lexer.h"

#include "platform/runtime/Text.h"

#include <algorithm>
#include <array>
#include <utility>

namespace Kelm::Pascal {

namespace {

using enum TLexState;
using enum TTokenKind;

constexpr auto Keywords = std::to_array<std::string_view>({"abstract",
                                                           "and",
                                                           "array",
                                                           "as",
                                                           "asm",
                                                           "begin",
                                                           "case",
                                                           "class",
                                                           "const",
                                                           "constructor",
                                                           "destructor",
                                                           "div",
                                                           "do",
                                                           "downto",
                                                           "else",
                                                           "end",
                                                           "except",
                                                           "exports",
                                                           "file",
                                                           "finalization",
                                                           "finally",
                                                           "for",
                                                           "function",
                                                           "goto",
                                                           "if",
                                                           "implementation",
                                                           "in",
                                                           "inherited",
                                                           "initialization",
                                                           "inline",
                                                           "interface",
                                                           "is",
                                                           "label",
                                                           "library",
                                                           "mod",
                                                           "nil",
                                                           "not",
                                                           "of",
                                                           "or",
                                                           "out",
                                                           "overload",
                                                           "override",
                                                           "packed",
                                                           "private",
                                                           "procedure",
                                                           "program",
                                                           "property",
                                                           "protected",
                                                           "public",
                                                           "published",
                                                           "raise",
                                                           "record",
                                                           "repeat",
                                                           "resourcestring",
                                                           "set",
                                                           "shl",
                                                           "shr",
                                                           "strict",
                                                           "string",
                                                           "then",
                                                           "threadvar",
                                                           "to",
                                                           "try",
                                                           "type",
                                                           "unit",
                                                           "until",
                                                           "uses",
                                                           "var",
                                                           "virtual",
                                                           "while",
                                                           "with",
                                                           "xor"});
static_assert(std::ranges::is_sorted(Keywords));

// Longer openers first.
constexpr std::array<std::pair<std::string_view, TLexState>, 4> CommentOpeners{
    {{"{$", lsBraceDirective}, {"{", lsBraceComment}, {"(*$", lsStarDirective}, {"(*", lsStarComment}}};

constexpr std::size_t LongestKeyword = 14; // "implementation", "initialization"

/// Without allocating: a whole file's words pass through here.
bool IsKeyword(std::string_view AWord)
{
    if (AWord.size() > LongestKeyword)
        return false;
    std::array<char, LongestKeyword> lower{};
    std::ranges::transform(AWord, lower.begin(), [](char AChar) { return LowerCase(AChar); });
    return std::ranges::binary_search(Keywords, std::string_view(lower.data(), AWord.size()));
}

std::size_t WordEnd(std::string_view AText, std::size_t AFrom)
{
    while (AFrom < AText.size() && IsIdentifierByte(AText[AFrom]))
        ++AFrom;
    return AFrom;
}

struct TMatch
{
    TTokenKind Kind;
    std::size_t Length;
};

/// A plain loop: `find_first_of` asks memchr once for each byte it passes.
std::size_t LineEnd(std::string_view AText)
{
    std::size_t end = 0;
    while (end < AText.size() && AText[end] != '\r' && AText[end] != '\n')
        ++end;
    return end;
}

/// Where a comment or a string may begin.
std::size_t NextOpener(std::string_view AText, std::size_t AFrom)
{
    while (AFrom < AText.size() && AText[AFrom] != '{' && AText[AFrom] != '(' && AText[AFrom] != '/' &&
           AText[AFrom] != '\'')
        ++AFrom;
    return AFrom;
}

TMatch MatchCommentRest(std::string_view AText, std::size_t AFrom, TLexState& AState)
{
    const auto kind = AState == lsBraceDirective || AState == lsStarDirective ? tkDirective : tkComment;
    const std::string_view closer = AState == lsBraceComment || AState == lsBraceDirective ? "}" : "*)";
    const auto found = AText.find(closer, AFrom);
    if (found == std::string_view::npos)
        return {kind, AText.size()};
    AState = lsCode;
    return {kind, found + closer.size()};
}

std::size_t StringLength(std::string_view AText)
{
    std::size_t end = 0;
    while (end < AText.size() && AText[end] == '\'') // A doubled quote continues the string.
    {
        end = std::min(AText.find_first_of("'\r\n", end + 1), AText.size());
        if (end < AText.size() && AText[end] == '\'')
            ++end;
    }
    return end;
}

std::size_t NumberLength(std::string_view AText)
{
    const auto end = WordEnd(AText, 1);
    const bool hasFraction = end + 1 < AText.size() && AText[end] == '.' && IsAsciiDigit(AText[end + 1]);
    return hasFraction ? WordEnd(AText, end + 1) : end;
}

TMatch MatchToken(std::string_view AText, TLexState& AState)
{
    if (AState != lsCode)
        return MatchCommentRest(AText, 0, AState);
    for (const auto& [opener, state] : CommentOpeners)
        if (AText.starts_with(opener))
            return MatchCommentRest(AText, opener.size(), AState = state);

    const char first = AText.front();
    if (AText.starts_with("//"))
        return {tkComment, LineEnd(AText)};
    if (first == '\'')
        return {tkString, StringLength(AText)};
    if (first == '#')
        return {tkString, WordEnd(AText, AText.starts_with("#$") ? 2 : 1)};
    if (first == '$' || IsAsciiDigit(first))
        return {tkNumber, NumberLength(AText)};
    if (first != '&' && !IsIdentifierByte(first))
        return {tkSymbol, 1};
    const auto word = AText.substr(0, WordEnd(AText, 1));
    return {IsKeyword(word) ? tkKeyword : tkIdentifier, word.size()};
}

} // namespace

std::vector<TToken> ScanPascal(std::string_view AText, TLexState& AState)
{
    std::vector<TToken> tokens;
    for (std::size_t offset = 0; offset < AText.size();) {
        if (IsBlank(AText[offset])) {
            ++offset;
            continue;
        }
        const auto match = MatchToken(AText.substr(offset), AState);
        tokens.push_back({match.Kind, offset, AText.substr(offset, match.Length)});
        offset += match.Length;
    }
    return tokens;
}

std::vector<TToken> ScanComments(std::string_view AText)
{
    std::vector<TToken> comments;
    auto state = lsCode;
    for (auto offset = NextOpener(AText, 0); offset < AText.size(); offset = NextOpener(AText, offset)) {
        const auto rest = AText.substr(offset);
        if (rest.front() == '\'' || rest.starts_with("{") || rest.starts_with("(*") || rest.starts_with("//")) {
            const auto match = MatchToken(rest, state);
            if (match.Kind == tkComment)
                comments.push_back({tkComment, offset, rest.substr(0, match.Length)});
            offset += std::max<std::size_t>(match.Length, 1);
        } else {
            ++offset;
        }
    }
    return comments;
}

} // namespace Kelm::Pascal
