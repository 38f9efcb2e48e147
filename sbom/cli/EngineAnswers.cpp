/*
 * Reads two kinds of JSON answer: one gives the number of warnings that count in a strict check,
 * the other a printable line for each gap. Both return nothing when the text does not parse or
 * lacks its array, so a caller can tell an unusable answer from one that merely has no entries.
 */
#include "sbom/cli/EngineAnswers.h"

#include "platform/runtime/Json.h"

#include <fmt/core.h>

#include <algorithm>

namespace Kelm::Sbom::Cli {
namespace {

/// It only says that the document names an earlier, valid version of CycloneDX.
constexpr char ExemptWarning[] = "CDX005";

std::optional<TJson> ArrayIn(std::string_view AJson, std::string_view AName)
{
    auto root = TJson::TryParse(AJson);
    if (!root || !(*root)[AName].IsArray())
        return std::nullopt;
    // Find must succeed here, as the check above saw an array under this name.
    return std::move(*root->Find(AName));
}

} // namespace

std::optional<int> CountStrictWarnings(std::string_view AResultJson)
{
    const auto findings = ArrayIn(AResultJson, "findings");
    if (!findings)
        return std::nullopt;
    return std::ranges::count_if(findings->Items(), [](const TJson& finding) {
        // Two warnings, one of them with the exempt rule, count as 1; findings of other severities
        // do not count.
        return SameText(finding["severity"].Text(), "warning") && !SameText(finding["ruleId"].Text(), ExemptWarning);
    });
}

std::optional<TStringArray> GapLines(std::string_view AGapsJson)
{
    const auto gaps = ArrayIn(AGapsJson, "gaps");
    if (!gaps)
        return std::nullopt;
    TStringArray lines;
    for (const auto& gap : gaps->Items()) {
        // Entries that are not objects are passed over, so there may be fewer lines than entries.
        if (gap.IsObject())
            lines.push_back(fmt::format("{}: {} ({})", gap["kind"].Text(), gap["name"].Text(), gap["detail"].Text()));
    }
    return lines;
}

} // namespace Kelm::Sbom::Cli
