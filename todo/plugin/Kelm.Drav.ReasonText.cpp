/*
 * Puts a reason into the user's language: ReadReason splits it into a known wording and its
 * values, ValueText translates each value by its kind, and the results are filled into the
 * translated wording. ReasonLines does this for a list of violations. Nothing is kept between
 * calls.
 */
#include "todo/plugin/Kelm.Drav.ReasonText.h"

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "todo/model/Kelm.Drav.Reasons.h"
#include "todo/model/Kelm.Drav.WordCaptions.h"

namespace Kelm::Drav {
namespace {

std::string StatusListText(std::string_view AList)
{
    // "none" stands for an empty list and is no status, so it must not reach WordCaption.
    if (AList == "none")
        return Loc::Text("Rule.NoStatus", "none");
    TStringArray captions;
    for (const auto& status : Split(AList, ','))
        captions.push_back(WordCaption(dwsStatus, Trim(status)));
    return Join(captions, ", ");
}

/// The kind in the closing brackets is a stored word, the text before it the user's own.
std::string CriterionText(const std::string& AText)
{
    // The last " (" counts, so brackets inside the user's text stay untouched. In "Tests pass
    // (manual)" it is at 10 of 19 characters, and the kind is the 6 characters from 12, "manual".
    const auto open = AText.rfind(" (");
    if (open == std::string::npos || !AText.ends_with(')'))
        return AText;
    const auto kind = std::string_view(AText).substr(open + 2, AText.size() - open - 3);
    return AText.substr(0, open + 2) + WordCaption(dwsCriterionKind, kind) + ')';
}

std::string ValueText(TDravReasonValue AKind, const std::string& AValue)
{
    switch (AKind) {
    case drvStatus:
        return WordCaption(dwsStatus, AValue);
    case drvStatusList:
        return StatusListText(AValue);
    case drvCriterion:
        return CriterionText(AValue);
    case drvCriterionState:
        return WordCaption(dwsCriterionState, AValue);
    case drvChangeSource:
        return AValue == "mcp" ? Loc::Text("Rule.ThroughMcp", "mcp") : Loc::Text("Rule.ThroughIde", "ide");
    default:
        return AValue;
    }
}

} // namespace

std::string ReasonText(std::string_view AReason)
{
    const auto parts = ReadReason(AReason);
    if (!parts)
        return std::string(AReason);
    TStringArray shown;
    // A value for which the wording declares no kind is shown as plain text.
    for (size_t i = 0; i < parts->Values.size(); ++i)
        shown.push_back(
            ValueText(i < parts->Wording->Values.size() ? parts->Wording->Values[i] : drvText, parts->Values[i]));
    const std::vector<TFormatArg> values(shown.begin(), shown.end());
    return FormatList(Loc::Text(parts->Wording->Key, parts->Wording->English), values, Loc::Numbers());
}

std::string ReasonLines(const TDravViolations& AViolations, std::string_view APrefix)
{
    TStringArray lines;
    for (const auto& violation : AViolations)
        lines.push_back(std::string(APrefix) + ReasonText(violation.Reason));
    return Join(lines, CrLf);
}

} // namespace Kelm::Drav
