/*
 * Cuts Pascal text into tokens that are views into it, with a state that tells which comment or
 * directive is still open. MatchToken decides the kind and length of the token at the start of a
 * text, trying an open comment first, then a new one, then code. TLexer::Next skips white space
 * and advances by that length, and ScanPascal collects its tokens and hands the state back for the
 * next piece. ScanComments uses the same matching but jumps between the places where a comment or
 * string may begin.
 */
#include "platform/pascal/Lexer.h"

#include "platform/pascal/ReservedWords.h"
#include "platform/runtime/Text.h"
#include "platform/runtime/Unicode.h"

#include <algorithm>
#include <array>
#include <optional>

namespace Kelm::Pascal {

namespace {

using enum TLexState;
using enum TTokenKind;

/// Directives that read as keywords, too.
constexpr auto KeywordDirectives = std::to_array<std::string_view>(
    {"abstract", "overload", "override", "private", "protected", "public", "published", "strict", "virtual"});

// The merge needs both lists sorted in byte order and yields one sorted list, which the binary
// search for KeywordsOfLetter relies on.
constexpr auto Keywords = [] {
    std::array<std::string_view, ReservedWords.size() + KeywordDirectives.size()> words{};
    std::ranges::merge(ReservedWords, KeywordDirectives, words.begin());
    return words;
}();
static_assert(std::ranges::is_sorted(Keywords));

// How many characters open the comment or directive, and the state that holds until it closes.
struct TOpener
{
    std::size_t Length;
    TLexState State;
};

/// The comment or directive that the text starts with; nothing for code. Tried at every token, so by hand.
std::optional<TOpener> CommentOpener(std::string_view AText)
{
    // Reading past the end gives '\0', which matches no opener, so a text of one character needs
    // no length tests.
    const auto at = [&](std::size_t AIndex) { return AIndex < AText.size() ? AText[AIndex] : '\0'; };
    if (at(0) == '{')
        return at(1) == '$' ? TOpener{2, lsBraceDirective} : TOpener{1, lsBraceComment};
    if (at(0) == '(' && at(1) == '*')
        return at(2) == '$' ? TOpener{3, lsStarDirective} : TOpener{2, lsStarComment};
    return std::nullopt;
}

/// Where the keywords of each first letter begin in the sorted list, so that a word meets only those of its letter.
constexpr auto KeywordsOfLetter = [] {
    // One entry more than there are letters: the last holds the end of the list, so that letter +
    // 1 is valid for "z" too.
    std::array<std::size_t, 27> begins{};
    for (char letter = 'a'; letter <= 'z'; ++letter)
        begins[letter - 'a'] = std::ranges::lower_bound(Keywords, std::string_view(&letter, 1)) - Keywords.begin();
    begins.back() = Keywords.size();
    return begins;
}();

/// A whole file's words pass through here.
bool IsKeyword(std::string_view AWord)
{
    // The word must not be empty. An escaped name such as "&begin" starts with "&", fails the
    // letter test and stays an identifier.
    const char first = LowerCase(AWord.front());
    if (!IsAsciiLower(first))
        return false;
    const auto letter = static_cast<std::size_t>(first - 'a');
    // Most words are names that match no keyword in length, which costs no call of SameText.
    for (auto index = KeywordsOfLetter[letter]; index < KeywordsOfLetter[letter + 1]; ++index)
        if (Keywords[index].size() == AWord.size() && SameText(Keywords[index], AWord))
            return true;
    return false;
}

/// The length of a white space above ASCII at that offset, such as a no-break space; 0 for anything else.
std::size_t UnicodeSpaceAt(std::string_view AText, std::size_t AOffset)
{
    if (static_cast<unsigned char>(AText[AOffset]) < 0x80)
        return 0;
    auto next = AOffset;
    return IsUnicodeSpace(NextCodePoint(AText, next)) ? next - AOffset : 0;
}

std::size_t WordEnd(std::string_view AText, std::size_t AFrom)
{
    // Without the second test, a no-break space between two names could join them into one word,
    // as its bytes may count as identifier bytes.
    while (AFrom < AText.size() && IsIdentifierByte(AText[AFrom]) && !UnicodeSpaceAt(AText, AFrom))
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

// AFrom lies behind the opener, so that the star of "(*)" is not taken for part of a closer.
// Without a closer the token takes the whole text and AState stays open, and the next call goes on
// from there with AFrom at 0.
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
        // For 'it''s' the search stops at 3, the quote at 4 starts another round, and the string
        // ends with length 7. A line break ends an unclosed string and is not part of it.
        end = std::min(AText.find_first_of("'\r\n", end + 1), AText.size());
        if (end < AText.size() && AText[end] == '\'')
            ++end;
    }
    return end;
}

std::size_t NumberLength(std::string_view AText)
{
    const auto end = WordEnd(AText, 1);
    // The digit behind the point is required: "3.14" is one number, while "1..5" gives the number
    // "1" and leaves the points of the range as symbols.
    const bool hasFraction = end + 1 < AText.size() && AText[end] == '.' && IsAsciiDigit(AText[end + 1]);
    return hasFraction ? WordEnd(AText, end + 1) : end;
}

TMatch MatchToken(std::string_view AText, TLexState& AState)
{
    if (AState != lsCode)
        return MatchCommentRest(AText, 0, AState);
    // The assignment sets the state before the rest is matched, and passes AState itself on, so
    // that finding the closer can reset it.
    if (const auto opener = CommentOpener(AText))
        return MatchCommentRest(AText, opener->Length, AState = opener->State);

    const char first = AText.front();
    if (first == '/' && AText.starts_with("//"))
        return {tkComment, LineEnd(AText)};
    if (first == '\'')
        return {tkString, StringLength(AText)};
    // The scan starts behind "#$" because "$" would otherwise have to pass as an identifier byte.
    // A character code and a quoted string beside it are separate tokens.
    if (first == '#')
        return {tkString, WordEnd(AText, AText.starts_with("#$") ? 2 : 1)};
    if (first == '$' || IsAsciiDigit(first))
        return {tkNumber, NumberLength(AText)};
    if (first != '&' && !IsIdentifierByte(first))
        return {tkSymbol, 1};
    // The first byte is already accepted, so the word has at least one character and the lexer
    // moves on.
    const auto word = AText.substr(0, WordEnd(AText, 1));
    return {IsKeyword(word) ? tkKeyword : tkIdentifier, word.size()};
}

} // namespace

std::optional<TToken> TLexer::Next()
{
    // Blanks go even while a comment is open, so a line that continues one gives a token from its
    // first other character.
    while (FOffset < FText.size())
        if (IsBlank(FText[FOffset]))
            ++FOffset;
        else if (const auto space = UnicodeSpaceAt(FText, FOffset))
            FOffset += space;
        else
            break;
    if (FOffset >= FText.size())
        return std::nullopt;
    const auto match = MatchToken(FText.substr(FOffset), FState);
    const TToken token{match.Kind, FOffset, FText.substr(FOffset, match.Length)};
    FOffset += match.Length;
    return token;
}

std::vector<TToken> ScanPascal(std::string_view AText, TLexState& AState)
{
    TLexer lexer(AText, AState);
    std::vector<TToken> tokens;
    while (const auto token = lexer.Next())
        tokens.push_back(*token);
    AState = lexer.State();
    return tokens;
}

std::vector<TToken> ScanComments(std::string_view AText)
{
    std::vector<TToken> comments;
    auto state = lsCode;
    for (auto offset = NextOpener(AText, 0); offset < AText.size(); offset = NextOpener(AText, offset)) {
        const auto rest = AText.substr(offset);
        // Strings are matched although they are not returned: a "{" inside one would otherwise
        // open a comment. A lone "(" or "/" is stepped over below.
        if (rest.front() == '\'' || rest.starts_with("{") || rest.starts_with("(*") || rest.starts_with("//")) {
            const auto match = MatchToken(rest, state);
            // A directive is passed over whole but not returned. An unclosed comment reaches the
            // end of the text, so an open state never meets another round.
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
