/*
 * Recognises an English reason by matching it against the known wordings and returns the wording
 * with the values found in the text.
 */
#include "todo/model/Kelm.Drav.Reasons.h"

#include "platform/runtime/Format.h"

namespace Kelm::Drav {
namespace {

using namespace Reasons;

// A wording that is not listed here is not recognised, and ReasonText then leaves its reasons in
// English.
constexpr const TDravReasonWording* Wordings[] = {&Transition,  &IdeOnly,     &NotesBeforeLeaving, &LeftWithoutNotes,
                                                  &Bypass,      &Criterion,   &NoFormFile,         &NoFile,
                                                  &Unreadable,  &BeyondEnd,   &NoIdentifier,       &NoClass,
                                                  &NoComponent, &FormNotText, &NoFileGiven,        &UnknownType};

} // namespace

std::optional<TDravReasonParts> ReadReason(std::string_view AReason)
{
    // The first match wins, so the order of the list matters if a text fits two wordings.
    for (const auto* wording : Wordings)
        if (auto values = ReadFormatted(wording->English, AReason))
            return TDravReasonParts{wording, std::move(*values)};
    return std::nullopt;
}

} // namespace Kelm::Drav
