// The JSON parser's reasons as wordings of the text tables, so that a window shows a parser's message in its own
// language while files, consoles and agents keep the English that the parser wrote. The German texts come with the
// library, so every module that links it holds them. Any thread.
#pragma once

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "platform/runtime/Json.Reasons.h"

namespace Kelm::JsonWordings {

inline constexpr Loc::TWording AtPlace{"Json.AtPlace", JsonReasons::AtPlace};
inline constexpr Loc::TWording TextAfterValue{"Json.TextAfterValue", JsonReasons::TextAfterValue};
inline constexpr Loc::TWording TooDeep{"Json.TooDeep", JsonReasons::TooDeep};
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
inline constexpr Loc::TWording All[] = {
    AtPlace, TextAfterValue, TooDeep,  MemberName,         Colon,       ObjectEnd,    ArrayEnd,
    Value,   Digit,          HexDigit, UnterminatedString, InvalidUtf8, InvalidEscape};

} // namespace Kelm::JsonWordings

namespace Kelm {

/// The message of a JSON parser's error, such as "Expected a value (line 1, column 20)", in the windows' language
/// beside the English; any other text as it is.
Loc::TBilingual JsonErrorText(std::string_view AEnglish);

} // namespace Kelm
