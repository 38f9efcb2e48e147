#include "sbom/engine/detection/packages/SBOM.PackageDetection.h"

#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "sbom/engine/detection/paths/PathList.h"
#include "sbom/engine/environment/SbomConfig.h"
#include "sbom/engine/log/SbomLog.h"
#include "sbom/engine/log/SbomLogLines.h"

#include <algorithm>
#include <fmt/format.h>

namespace Kelm::Sbom {
namespace {

constexpr std::string_view RegexPrefix = "re:";

std::string PatternToRegex(std::string_view APattern)
{
    std::string body;
    while (!APattern.empty()) {
        const auto literal = std::min(APattern.find_first_of("*?"), APattern.size());
        body += TRegex::Escape(APattern.substr(0, literal));
        APattern.remove_prefix(literal);
        if (APattern.empty())
            break;
        const bool doubled = APattern.size() > 1 && APattern[1] == APattern[0];
        body += doubled ? TRegex::Escape(APattern.substr(0, 1)) : APattern[0] == '*' ? ".*" : ".";
        APattern.remove_prefix(doubled ? 2 : 1);
    }
    return body;
}

bool Matches(const TSkipEntry& AEntry, std::string_view ADirName)
{
    try {
        return AEntry.Regex ? AEntry.Regex->IsMatch(ADirName) : SameText(AEntry.Text, ADirName);
    } catch (const ERegexLimitError&) {
        // The default expression backtracks without end on a name like "123456789012345678901234567890x".
        return false;
    }
}

std::optional<std::string> ResolveCeiling(const std::string& AEntry)
{
    const auto expanded = TPathResolver::TryExpandMacros(AEntry);
    const auto folder = ResolveWrittenPath(expanded.Text);
    if (!expanded)
        LOG.Log(Format(LogLines::PackageDetectionTheCeilingHas.English, AEntry, expanded.Missing), llWarning);
    else if (!IsAbsolutePath(folder) || !DirectoryExists(folder))
        LOG.Log(Format(LogLines::PackageDetectionTheCeilingHas2.English, folder), llWarning);
    else
        return folder;
    return std::nullopt;
}

} // namespace

TSkipEntry ParseSkipEntry(std::string_view AText)
{
    TSkipEntry entry{.Text = Trim(AText)};
    entry.Kind = StartsWithText(entry.Text, RegexPrefix)               ? skRegex
                 : entry.Text.find_first_of("*?") != std::string::npos ? skPattern
                                                                       : skName;
    if (entry.Kind == skName) {
        entry.Error = entry.Text.empty() ? LogLines::EmptyEntry.English : "";
        return entry;
    }
    const auto body = entry.Kind == skRegex ? entry.Text.substr(RegexPrefix.size()) : PatternToRegex(entry.Text);
    try {
        if (body.empty()) {
            entry.Error = LogLines::EmptyRegex.English;
        } else {
            // The expression alone first: its error then names a place in what was typed, and a ")" that would close
            // the group around it, so that "a)|(.*" skipped every folder, is refused.
            const TRegex alone(body, TRegexOptions{.IgnoreCase = true});
            entry.Regex.emplace("^(?:" + body + ")$", TRegexOptions{.IgnoreCase = true});
        }
    } catch (const ERegularExpressionError& error) {
        entry.Error = error.what();
    }
    return entry;
}

TSkipEntryCheck CheckSkipEntry(std::string_view AText)
{
    auto entry = ParseSkipEntry(AText);
    return {entry.Kind, std::move(entry.Error)};
}

TStringArray AddNewDefaults(const TStringArray& ACurrent, const TStringArray& AKnown, const TStringArray& ADefaults,
                            TStringArray& AAdded)
{
    AAdded.clear();
    TStringArray result = ACurrent;
    const auto holds = [](const TStringArray& AList, std::string_view AText) {
        return std::ranges::any_of(AList, [&](const std::string& each) { return SameText(Trim(each), AText); });
    };
    for (const auto& entry : ADefaults) {
        const auto text = Trim(entry);
        if (holds(result, text) || holds(AKnown, text))
            continue;
        result.push_back(entry);
        AAdded.push_back(entry);
    }
    return result;
}

TPackageDetectionRules::TPackageDetectionRules(const TStringArray& ASkipDirs, const TStringArray& ACeilings)
{
    for (const auto& text : ASkipDirs) {
        auto entry = ParseSkipEntry(text);
        if (entry.Error.empty())
            FEntries.push_back(std::move(entry));
        else if (!entry.Text.empty())
            FInvalidEntries.push_back(fmt::format("{} ({})", entry.Text, entry.Error));
    }
    for (const auto& ceiling : ACeilings)
        if (const auto folder = TrimView(ceiling); !folder.empty())
            FCeilings.push_back(ExcludeTrailingPathDelimiter(folder));
}

const TSkipEntry* TPackageDetectionRules::FindSkipEntry(std::string_view ADirName) const
{
    const auto entry = std::ranges::find_if(FEntries, [&](const auto& each) { return Matches(each, ADirName); });
    return ADirName.empty() || entry == FEntries.end() ? nullptr : &*entry;
}

bool TPackageDetectionRules::IsCeiling(std::string_view ADir) const
{
    return std::ranges::any_of(FCeilings, [&](const std::string& ceiling) { return SameFile(ceiling, ADir); });
}

std::string TPackageDetectionRules::Summary() const
{
    const auto count = [&](TSkipEntryKind AKind) { return std::ranges::count(FEntries, AKind, &TSkipEntry::Kind); };
    return Format(LogLines::DetectionRulesSummary.English, FEntries.size(), count(skName), count(skPattern),
                  count(skRegex), FCeilings.size(), FCeilings.empty() ? "" : ": " + Join(FCeilings, ", "));
}

TPackageDetectionRules BuildDetectionRules()
{
    const auto& config = GetConfig();
    TStringArray ceilings;
    for (const auto& entry : config.Ceilings())
        if (auto folder = ResolveCeiling(entry))
            ceilings.push_back(std::move(*folder));

    TPackageDetectionRules rules(config.SkipDirs(), ceilings);
    for (const auto& entry : rules.InvalidEntries())
        LOG.Log(Format(LogLines::PackageDetectionTheSkippedFolder.English, entry), llWarning);
    LOG.Log(Format(LogLines::PackageDetectionRulesFrom.English, config.FilePath(), rules.Summary()));
    return rules;
}

} // namespace Kelm::Sbom
