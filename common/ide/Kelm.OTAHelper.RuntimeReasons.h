// The reasons of the JSON parser and of regular expressions that do not compile, as wordings of the text tables, so
// that a window shows such a message in its own language while files, consoles and agents keep the English that the
// runtime wrote. The German texts come with the library, so every module that links it holds them. Any thread.
#pragma once

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "platform/runtime/Json.Reasons.h"
#include "platform/runtime/Regex.Reasons.h"

namespace Kelm::JsonWordings {

inline constexpr Loc::TWording AtPlace{"Json.AtPlace", JsonReasons::AtPlace};
inline constexpr Loc::TWording TextAfterValue{"Json.TextAfterValue", JsonReasons::TextAfterValue};
inline constexpr Loc::TWording TooDeep{"Json.TooDeep", JsonReasons::TooDeep};
inline constexpr Loc::TWording TooManyValues{"Json.TooManyValues", JsonReasons::TooManyValues};
inline constexpr Loc::TWording MemberName{"Json.MemberName", JsonReasons::MemberName};
inline constexpr Loc::TWording Colon{"Json.Colon", JsonReasons::Colon};
inline constexpr Loc::TWording ObjectEnd{"Json.ObjectEnd", JsonReasons::ObjectEnd};
inline constexpr Loc::TWording ArrayEnd{"Json.ArrayEnd", JsonReasons::ArrayEnd};
inline constexpr Loc::TWording Value{"Json.Value", JsonReasons::Value};
inline constexpr Loc::TWording Digit{"Json.Digit", JsonReasons::Digit};
inline constexpr Loc::TWording HexDigit{"Json.HexDigit", JsonReasons::HexDigit};
inline constexpr Loc::TWording UnterminatedString{"Json.UnterminatedString", JsonReasons::UnterminatedString};
inline constexpr Loc::TWording InvalidUtf8{"Json.InvalidUtf8", JsonReasons::InvalidUtf8};
inline constexpr Loc::TWording InvalidEscape{"Json.InvalidEscape", JsonReasons::InvalidEscape};

/// The place first: the reason before it is then read by the wordings after it.
inline constexpr Loc::TWording All[] = {AtPlace,  TextAfterValue,     TooDeep,     TooManyValues, MemberName,
                                        Colon,    ObjectEnd,          ArrayEnd,    Value,         Digit,
                                        HexDigit, UnterminatedString, InvalidUtf8, InvalidEscape};

} // namespace Kelm::JsonWordings

namespace Kelm::RegexWordings {

inline constexpr Loc::TWording AtOffset{"Regex.AtOffset", RegexReasons::AtOffset};
inline constexpr Loc::TWording BackslashAtEnd{"Regex.BackslashAtEnd", RegexReasons::BackslashAtEnd};
inline constexpr Loc::TWording UnknownEscape{"Regex.UnknownEscape", RegexReasons::UnknownEscape};
inline constexpr Loc::TWording QuantifierOutOfOrder{"Regex.QuantifierOutOfOrder", RegexReasons::QuantifierOutOfOrder};
inline constexpr Loc::TWording QuantifierTooBig{"Regex.QuantifierTooBig", RegexReasons::QuantifierTooBig};
inline constexpr Loc::TWording MissingBracket{"Regex.MissingBracket", RegexReasons::MissingBracket};
inline constexpr Loc::TWording RangeOutOfOrder{"Regex.RangeOutOfOrder", RegexReasons::RangeOutOfOrder};
inline constexpr Loc::TWording NothingToRepeat{"Regex.NothingToRepeat", RegexReasons::NothingToRepeat};
inline constexpr Loc::TWording UnknownGroupKind{"Regex.UnknownGroupKind", RegexReasons::UnknownGroupKind};
inline constexpr Loc::TWording MissingParenthesis{"Regex.MissingParenthesis", RegexReasons::MissingParenthesis};
inline constexpr Loc::TWording UnknownReference{"Regex.UnknownReference", RegexReasons::UnknownReference};
inline constexpr Loc::TWording UnmatchedParenthesis{"Regex.UnmatchedParenthesis", RegexReasons::UnmatchedParenthesis};
inline constexpr Loc::TWording LookbehindNotFixed{"Regex.LookbehindNotFixed", RegexReasons::LookbehindNotFixed};
inline constexpr Loc::TWording UnknownPosixClass{"Regex.UnknownPosixClass", RegexReasons::UnknownPosixClass};
inline constexpr Loc::TWording InvalidRange{"Regex.InvalidRange", RegexReasons::InvalidRange};

/// The place first: the library's reason in it is then read by the wordings after it.
inline constexpr Loc::TWording All[] = {AtOffset,           BackslashAtEnd,     UnknownEscape,    QuantifierOutOfOrder,
                                        QuantifierTooBig,   MissingBracket,     RangeOutOfOrder,  NothingToRepeat,
                                        UnknownGroupKind,   MissingParenthesis, UnknownReference, UnmatchedParenthesis,
                                        LookbehindNotFixed, UnknownPosixClass,  InvalidRange};

} // namespace Kelm::RegexWordings

namespace Kelm::RuntimeWordings {

inline constexpr auto All = Loc::Joined(JsonWordings::All, RegexWordings::All);

} // namespace Kelm::RuntimeWordings

namespace Kelm {

/// The message of a JSON parser's error, such as "Expected a value (line 1, column 20)", or of a regular expression's
/// compile error, such as "Error in regular expression at offset 3: missing closing parenthesis", in the windows'
/// language beside the English; any other text as it is.
Loc::TBilingual RuntimeErrorText(std::string_view AEnglish);

} // namespace Kelm
