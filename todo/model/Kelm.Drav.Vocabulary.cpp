/*
 * Turns words typed by people or found in files into the stored form and sorts them into the
 * groups that the model distinguishes, against the lists of the contract. The functions keep no
 * state.
 */
#include "todo/model/Kelm.Drav.Vocabulary.h"

#include "platform/runtime/Format.h"
#include "platform/runtime/Text.h"

#include <fmt/format.h>

#include <algorithm>

namespace Kelm::Drav {

std::string JoinWords(TWords AWords)
{
    return fmt::format("{}", fmt::join(AWords, ", "));
}

std::string InvalidValueText(const Loc::TWording& AWording, std::string_view AValue, TWords AValid)
{
    return Format(RuntimePattern(AWording.English), AValue, JoinWords(AValid));
}

std::string NormalizeWord(std::string_view AText)
{
    return LowerCase(TrimView(AText));
}

bool IsValidStatus(std::string_view AStatus)
{
    // The case is folded here but blanks are not trimmed; the rules reader passes its words
    // through NormalizeWord first.
    return IsOneOf(LowerCase(AStatus), Statuses);
}

bool IsClosedStatus(std::string_view AStatus)
{
    return MatchText(AStatus, {"done", "cancelled"});
}

bool IsWorkableStatus(std::string_view AStatus)
{
    return MatchText(AStatus, {"open", "in_progress", "tbd"});
}

bool IsKnownPriority(std::string_view APriority)
{
    return IsOneOf(LowerCase(APriority), Priorities);
}

int PriorityRank(std::string_view APriority)
{
    // For an unknown word find returns the end, so with four priorities the known ones rank 0 to 3
    // and it ranks 4.
    return static_cast<int>(std::ranges::find(Priorities, LowerCase(APriority)) - std::begin(Priorities));
}

std::string NormalizePriority(std::string_view APriority)
{
    return IsKnownPriority(APriority) ? LowerCase(APriority) : std::string(APriority);
}

} // namespace Kelm::Drav
