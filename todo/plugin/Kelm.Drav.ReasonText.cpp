#include "todo/plugin/Kelm.Drav.ReasonText.h"

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "todo/model/Kelm.Drav.Reasons.h"

namespace Kelm::Drav {

std::string ReasonText(std::string_view AReason)
{
    const auto parts = ReadReason(AReason);
    if (!parts)
        return std::string(AReason);
    const std::vector<TFormatArg> values(parts->Values.begin(), parts->Values.end());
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
