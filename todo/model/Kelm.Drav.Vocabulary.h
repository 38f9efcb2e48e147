// The checks of the closed sets of words in a to-do, which the service's contract lists, and the form in which the
// model reports bad input. Any thread.
#pragma once

#include "todo/contract/Kelm.Drav.Types.h"
#include "todo/model/Kelm.Drav.ErrorWordings.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Kelm::Drav {

/// What is wrong with some input, in English words of `Errors`; nothing when all is well.
using TProblem = std::optional<std::string>;

using TWords = std::span<const std::string_view>;

/// "a, b, c".
std::string JoinWords(TWords AWords);
/// "Invalid <what>: <value>. Valid values: a, b, c", as one of the `Errors::Invalid...` wordings says it.
std::string InvalidValueText(const Loc::TWording& AWording, std::string_view AValue, TWords AValid);
/// Trimmed and in lower case, as the words are stored.
std::string NormalizeWord(std::string_view AText);

// These ignore case, because they also judge files written by hand.

bool IsValidStatus(std::string_view AStatus);
bool IsClosedStatus(std::string_view AStatus);
bool IsWorkableStatus(std::string_view AStatus);

bool IsKnownPriority(std::string_view APriority);
/// The position in Priorities; any other text ranks after them.
int PriorityRank(std::string_view APriority);
/// A known priority in lower case, any other text as it is.
std::string NormalizePriority(std::string_view APriority);

} // namespace Kelm::Drav
