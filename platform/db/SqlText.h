// Telling the code of an SQL text from its comments and quoted texts. Engines disagree on where those begin and end,
// so the caller chooses the rules. Everything here is one linear pass. Any thread.
#pragma once

#include "platform/runtime/Text.h"

#include <functional>

namespace Kelm {

enum TSqlDialectFlag : unsigned {
    /// A backslash escapes the next character of a text in single or double quotes.
    sdBackslashEscape = 1 << 0,
    sdHashComment = 1 << 1,
    /// "--" starts a comment even when no blank follows.
    sdDashComment = 1 << 2,
    /// A lone CR does not end a line comment.
    sdCommentToLineFeed = 1 << 3,
    sdNestedComment = 1 << 4,
    /// $tag$...$tag$, and E'...' with backslash escapes.
    sdDollarQuote = 1 << 5,
    /// [name]
    sdBracketName = 1 << 6,
    /// "]]" inside such a name does not end it.
    sdBracketEscape = 1 << 7,
    /// q'{...}'
    sdDelimitedQuote = 1 << 8
};

using TSqlDialectFlags = unsigned;

inline constexpr TSqlDialectFlags MySqlDialect = sdBackslashEscape | sdHashComment | sdCommentToLineFeed;
inline constexpr TSqlDialectFlags PostgresDialect = sdDashComment | sdNestedComment | sdDollarQuote;
inline constexpr TSqlDialectFlags SqliteDialect = sdDashComment | sdCommentToLineFeed | sdBracketName;
inline constexpr TSqlDialectFlags SqlServerDialect = sdDashComment | sdNestedComment | sdBracketName | sdBracketEscape;
inline constexpr TSqlDialectFlags FirebirdDialect = sdDashComment | sdDelimitedQuote;

/// Stands for the quoted texts of a blanked statement in which their places matter.
inline constexpr char SqlQuoteMark = '\'';

struct TSqlReading
{
    TSqlDialectFlags Dialect = 0;
    /// Whether the content of a comment with that marker ("!", "!40101", "M!100100", "+") is code. Unset: never.
    std::function<bool(std::string_view AMarker)> IsCode{};
    char QuoteFill = ' ';
};

/// The text with blanks in place of its comments and `QuoteFill` in place of its quoted texts and names. Line breaks
/// and offsets stay as they are.
std::string BlankSql(std::string_view ASql, const TSqlReading& AReading);

constexpr bool IsSqlWordStart(char AChar)
{
    return IsAsciiLetter(AChar) || AChar == '_';
}
constexpr bool IsSqlWordChar(char AChar)
{
    return IsAsciiAlnum(AChar) || AChar == '_';
}

/// The next word of a blanked text, in upper case, or nothing at the end. The position moves past it.
std::string NextWord(std::string_view ABlanked, size_t& APosition);
/// At most that many words, and none from beyond a ";".
TStringArray LeadingWords(std::string_view ABlanked, size_t ACount);
/// The first of them, or nothing.
std::string FirstWord(std::string_view ABlanked);
/// Whether anything follows the first ";".
bool HasTextAfterSemicolon(std::string_view ABlanked);

} // namespace Kelm
