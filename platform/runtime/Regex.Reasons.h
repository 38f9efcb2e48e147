// Why a regular expression does not compile. `TRegex` writes the message in English, as files, consoles and agents
// read it: the place, and the reason in the expression library's own words. A window that shows one reads it back
// with the same texts to show it in its own language. Any thread.
#pragma once

#include <string_view>

namespace Kelm::RegexReasons {

/// The message of an `ERegularExpressionError` from the compile: the offset in bytes and the library's reason.
inline constexpr std::string_view AtOffset = "Error in regular expression at offset %s: %s";

// The library's reasons for the mistakes that a person typing an expression makes; the rest stay as it words them.
inline constexpr std::string_view BackslashAtEnd = "\\ at end of pattern";
inline constexpr std::string_view UnknownEscape = "unrecognized character follows \\";
inline constexpr std::string_view QuantifierOutOfOrder = "numbers out of order in {} quantifier";
inline constexpr std::string_view QuantifierTooBig = "number too big in {} quantifier";
inline constexpr std::string_view MissingBracket = "missing terminating ] for character class";
inline constexpr std::string_view RangeOutOfOrder = "range out of order in character class";
inline constexpr std::string_view NothingToRepeat = "quantifier does not follow a repeatable item";
inline constexpr std::string_view UnknownGroupKind = "unrecognized character after (? or (?-";
inline constexpr std::string_view MissingParenthesis = "missing closing parenthesis";
inline constexpr std::string_view UnknownReference = "reference to non-existent subpattern";
inline constexpr std::string_view UnmatchedParenthesis = "unmatched closing parenthesis";
inline constexpr std::string_view LookbehindNotFixed = "lookbehind assertion is not fixed length";
inline constexpr std::string_view UnknownPosixClass = "unknown POSIX class name";
inline constexpr std::string_view InvalidRange = "invalid range in character class";

} // namespace Kelm::RegexReasons
