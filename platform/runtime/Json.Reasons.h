// Why the JSON parser refuses a text. The parser writes them in English, as files, consoles and agents read them; a
// window that shows one reads it back with the same text to show it in its own language. Any thread.
#pragma once

#include <string_view>

namespace Kelm::JsonReasons {

/// The message of an `EJSONParseException`: the reason and where the parser stopped.
inline constexpr std::string_view AtPlace = "%s (line %s, column %s)";

inline constexpr std::string_view TextAfterValue = "Unexpected text after the value";
inline constexpr std::string_view TooDeep = "Nested too deeply";
inline constexpr std::string_view TooManyValues = "Too many values";
inline constexpr std::string_view MemberName = "Expected a member name";
inline constexpr std::string_view Colon = "Expected ':'";
inline constexpr std::string_view ObjectEnd = "Expected ',' or '}'";
inline constexpr std::string_view ArrayEnd = "Expected ',' or ']'";
inline constexpr std::string_view Value = "Expected a value";
inline constexpr std::string_view Digit = "Expected a digit";
inline constexpr std::string_view HexDigit = "Expected a hexadecimal digit";
inline constexpr std::string_view UnterminatedString = "Unterminated string";
inline constexpr std::string_view InvalidUtf8 = "Invalid UTF-8";
inline constexpr std::string_view InvalidEscape = "Invalid escape";

} // namespace Kelm::JsonReasons
