/*
 * Builds project text for any number of units; both functions number from 0, so the same count
 * names the same units.
 */
#include "bench/support/GeneratedUnits.h"

#include <fmt/format.h>

namespace Kelm::Bench {

std::string UsesEntries(int ACount, int ACommentEvery)
{
    std::string text;
    for (int unit = 0; unit < ACount; ++unit) {
        const bool comment = ACommentEvery > 0 && unit % ACommentEvery == 0;
        // Each entry starts with its comma and line break, so the text can directly follow the
        // clause's first entry and leaves no comma at the end.
        text +=
            fmt::format(",\r\n{}  Unit{:05} in 'src\\Unit{:05}.pas'", comment ? "  // a group\r\n" : "", unit, unit);
    }
    return text;
}

std::string UnitReferences(int ACount, int AOtherCaseEvery)
{
    std::string text;
    for (int unit = 0; unit < ACount; ++unit) {
        const bool otherCase = AOtherCaseEvery > 0 && unit % AOtherCaseEvery == 0;
        text += fmt::format("        <DCCReference Include=\"{}\\{}{:05}.pas\"/>\r\n", otherCase ? "SRC" : "src",
                            otherCase ? "unit" : "Unit", unit);
    }
    return text;
}

} // namespace Kelm::Bench
