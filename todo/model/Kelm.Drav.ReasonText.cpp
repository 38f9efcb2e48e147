#include "todo/model/Kelm.Drav.ReasonText.h"

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "todo/model/Kelm.Drav.ErrorWordings.h"
#include "todo/model/Kelm.Drav.Reasons.h"
#include "todo/model/Kelm.Drav.WordCaptions.h"

namespace Kelm::Drav {
namespace {

std::string StatusListText(std::string_view AList)
{
    // The word for an empty list is no status and has a text of its own.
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
    // The last bracket counts, so brackets in the user's text survive: of "Works (fast) (manual)"
    // only "manual" is replaced by its caption.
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
        // Any source other than "mcp" is shown as the IDE.
        return AValue == "mcp" ? Loc::Text("Rule.ThroughMcp", "mcp") : Loc::Text("Rule.ThroughIde", "ide");
    default:
        return AValue;
    }
}

/// The statuses by their names and each reason of the rules in the windows' language.
std::optional<std::string> RejectionText(std::string_view AText)
{
    // The values come in the order of the pattern: the operation, two statuses and the joined
    // reasons.
    const auto values = ReadFormatted(Errors::Rejected.English, AText);
    if (!values)
        return std::nullopt;
    // The service joins the reasons with "; ".
    TStringArray reasons;
    std::string_view rest = (*values)[3];
    for (auto end = rest.find("; "); end != rest.npos; end = rest.find("; ")) {
        reasons.push_back(ReasonText(rest.substr(0, end)));
        rest.remove_prefix(end + 2);
    }
    // What remains after the last separator is a reason too; without a separator it is the whole
    // text.
    reasons.push_back(ReasonText(rest));
    return Loc::Format(Errors::Rejected.Key, Errors::Rejected.English, Loc::TextOf(Errors::Operations, (*values)[0]),
                       WordCaption(dwsStatus, (*values)[1]), WordCaption(dwsStatus, (*values)[2]), Join(reasons, "; "));
}

} // namespace

std::string ReasonText(std::string_view AReason)
{
    const auto parts = ReadReason(AReason);
    if (!parts)
        return std::string(AReason);
    TStringArray shown;
    for (size_t i = 0; i < parts->Values.size(); ++i)
        shown.push_back(
            ValueText(i < parts->Wording->Values.size() ? parts->Wording->Values[i] : drvText, parts->Values[i]));
    const std::vector<TFormatArg> values(shown.begin(), shown.end());
    return FormatList(Loc::WithCountedForms(Loc::Text(parts->Wording->Key, parts->Wording->English), values), values,
                      Loc::Numbers());
}

Loc::TBilingual ReasonLines(const TDravViolations& AViolations, std::string_view APrefix)
{
    TStringArray shown;
    TStringArray english;
    for (const auto& violation : AViolations) {
        shown.push_back(std::string(APrefix) + ReasonText(violation.Reason));
        // The English is kept as it came, so both texts have the same reasons in the same order.
        english.push_back(std::string(APrefix) + violation.Reason);
    }
    return {Join(shown, CrLf), Join(english, CrLf)};
}

Loc::TBilingual TodoErrorText(std::string_view AEnglish)
{
    // A reason may stand alone, without the rejection around it.
    if (ReadReason(AEnglish))
        return {ReasonText(AEnglish), std::string(AEnglish)};
    // Tried before the general list because the statuses and reasons inside a rejection need
    // translating one by one.
    if (auto rejection = RejectionText(AEnglish))
        return {std::move(*rejection), std::string(AEnglish)};
    return Loc::ReadBack(Errors::All, AEnglish);
}

} // namespace Kelm::Drav
