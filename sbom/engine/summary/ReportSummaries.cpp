/*
 * Turns parts of a CycloneDX document into printable lines. The component summaries share one
 * path: CountBy groups the components by a key function, and CountLines sorts and words the
 * counts. Licence lines also get a note from the copyleft classification. Completeness lines first
 * collect the names in the whole document, so that references can be shown by name.
 */
#include "sbom/engine/summary/ReportSummaries.h"

#include "sbom/engine/document/KelmLib.Tools.Json.h"
#include "sbom/engine/document/Tools.global.Records.h"
#include "sbom/engine/licenses/KelmSBom.Licenses.h"

#include <fmt/core.h>

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace Kelm::Sbom {

namespace {

using TNamesByRef = std::unordered_map<std::string_view, std::string_view>;

// The first named object with a bom-ref wins, wherever in the document it stands.
void CollectNames(const TJson& AValue, TNamesByRef& ANames)
{
    // The map holds views into the document and must not outlive it. An object is entered before
    // what it contains, and one without a name doesn't claim its bom-ref, so a later named one can
    // still supply it.
    if (const auto& ref = JsonGetStr(AValue, "bom-ref"); !ref.empty())
        if (const auto& name = JsonGetStr(AValue, "name"); !name.empty())
            ANames.try_emplace(ref, name);
    for (const auto& member : AValue.Members())
        CollectNames(member.Value, ANames);
    for (const auto& item : AValue.Items())
        CollectNames(item, ANames);
}

std::string ListLabel(const std::vector<TJson>& ARefs, const TNamesByRef& ANames)
{
    // ARefs must not be empty, which addLine in CompletenessLines checks. Several references give
    // just their count; a single one gives its name, or itself if no name was found.
    if (ARefs.size() > 1)
        return ComponentCountText(ARefs.size());
    const auto& ref = ARefs.front().Text();
    const auto found = ANames.find(ref);
    return found == ANames.end() ? ref : std::string(found->second);
}

std::string PurlTypeOf(const TJson& AComponent)
{
    constexpr std::string_view Scheme = "pkg:";
    const auto& purl = JsonGetStr(AComponent, "purl");
    const auto slash = purl.find('/');
    if (!StartsWithText(purl, Scheme) || slash == purl.npos)
        return {};
    return LowerCase(purl.substr(Scheme.size(), slash - Scheme.size()));
}

std::string SupplierOf(const TJson& AComponent)
{
    // A name of blanks becomes empty and is counted as no supplier.
    return Trim(JsonGetStr(AComponent["supplier"], "name"));
}

TKeyCounts CountBy(const TJson& AComponents, std::string (*AKeyOf)(const TJson&))
{
    TKeyCounts counts;
    for (const auto& component : ObjectsOf(AComponents))
        ++counts[AKeyOf(component)];
    return counts;
}

std::string CopyleftNote(const std::string& ALicense)
{
    // The class is the index, so the texts must stay in the order of TCopyleftClass and grow with
    // it.
    constexpr const char* Notes[] = {"", " - weak copyleft", " - strong copyleft",
                                     " - a choice that includes copyleft"};
    return Notes[CopyleftClassOfExpression(ALicense)];
}

} // namespace

TStringArray ToolNamesOf(const TJson& AMetadata)
{
    const auto& tools = AMetadata["tools"];
    TStringArray names;
    // An object lists its tools under "components", with a "publisher"; the other form is itself
    // the list, with a "vendor".
    for (const auto& tool : ObjectsOf(tools.IsObject() ? tools["components"] : tools)) {
        // Trimming removes the blank left by a missing name or version. A publisher alone gives
        // "(publisher)".
        auto text = Trim(JsonGetStr(tool, "name") + " " + JsonGetStr(tool, "version"));
        if (const auto& publisher = JsonGetStr(tool, tools.IsObject() ? "publisher" : "vendor"); !publisher.empty())
            text = Trim(fmt::format("{} ({})", text, publisher));
        if (!text.empty())
            names.push_back(std::move(text));
    }
    return names;
}

TStringArray HashesOf(const TJson& AComponent)
{
    TStringArray hashes;
    for (const auto& hash : AComponent["hashes"].Items())
        if (const auto& content = JsonGetStr(hash, "content"); !content.empty())
            hashes.push_back(JsonGetStr(hash, "alg") + ": " + content);
    return hashes;
}

TStringArray CompletenessLines(const TJson& ARoot)
{
    TNamesByRef names;
    CollectNames(ARoot, names);
    TStringArray lines;
    for (const auto& composition : ARoot["compositions"].Items()) {
        const auto& stated = JsonGetStr(composition, "aggregate");
        // A composition with both lists gives two lines, one with neither gives none. With the
        // aggregate "complete", three references under "dependencies" give "Dependencies of 3
        // components: complete".
        const auto addLine = [&](std::string_view AIntro, const std::vector<TJson>& ARefs) {
            if (!ARefs.empty())
                lines.push_back(
                    fmt::format("{}{}: {}", AIntro, ListLabel(ARefs, names), stated.empty() ? "not stated" : stated));
        };
        addLine("Dependencies of ", composition["dependencies"].Items());
        addLine("Assemblies of ", composition["assemblies"].Items());
    }
    return lines;
}

std::string ComponentCountText(std::size_t ACount)
{
    return ACount == 1 ? "1 component" : fmt::format("{} components", ACount);
}

TStringArray CountLines(const TKeyCounts& ACounts, std::string_view ANoKeyLabel, const TCountSuffix& ASuffix)
{
    // The empty key sorts before all others in the map, so starting behind it leaves out the
    // entries without a key. They are added below, whatever their number.
    std::vector<std::pair<std::string, std::size_t>> rows(ACounts.upper_bound(""), ACounts.end());
    // Counts of Zlib 5, MIT 2 and Apache-2.0 2 come out as Zlib, Apache-2.0, MIT: equal counts go
    // by name. Keys that CompareText finds equal keep the order of the map.
    std::ranges::stable_sort(rows, [](const auto& ALeft, const auto& ARight) {
        return ALeft.second != ARight.second ? ALeft.second > ARight.second
                                             : CompareText(ALeft.first, ARight.first) < 0;
    });
    TStringArray lines;
    // An empty std::function must not be called, hence the test of ASuffix. The line for entries
    // without a key gets no suffix.
    for (const auto& [key, count] : rows)
        lines.push_back(key + ": " + ComponentCountText(count) + (ASuffix ? ASuffix(key) : ""));
    if (const auto keyless = ACounts.find(""); keyless != ACounts.end() && keyless->second > 0)
        lines.push_back(fmt::format("{}: {}", ANoKeyLabel, ComponentCountText(keyless->second)));
    return lines;
}

TStringArray LicenseSummaryLines(const TJson& AComponents)
{
    return CountLines(CountBy(AComponents, FirstLicenseText), "No license stated", CopyleftNote);
}

TPurlTypeAndSupplierLines PurlTypeAndSupplierLines(const TJson& AComponents)
{
    return {CountLines(CountBy(AComponents, PurlTypeOf), "No purl"),
            CountLines(CountBy(AComponents, SupplierOf), "No supplier stated")};
}

TCopyleftClass CopyleftClassOfId(std::string_view AId)
{
    // Only the start of an id is compared, so "LGPL-2.1-only" doesn't match "GPL-" and the order
    // of the rows doesn't matter.
    constexpr std::pair<std::string_view, TCopyleftClass> Prefixes[] = {
        {"GPL-", ccStrong}, {"AGPL-", ccStrong}, {"EUPL-", ccStrong}, {"OSL-", ccStrong},
        {"LGPL-", ccWeak},  {"MPL-", ccWeak},    {"EPL-", ccWeak},    {"CDDL-", ccWeak},
    };
    for (const auto& [prefix, copyleft] : Prefixes)
        if (StartsWithText(AId, prefix))
            return copyleft;
    return ccNone;
}

TCopyleftClass CopyleftClassOfExpression(std::string_view AText)
{
    // Free text is not searched for licence names; whatever isn't a valid expression has no class.
    if (!IsValidLicenseExpression(AText))
        return ccNone;
    auto strongest = ccNone;
    // An exception such as GPL-3.0-linking-exception only looks like a licence.
    for (std::string_view previous; const auto token : LicenseTokens(AText))
        if (std::exchange(previous, token) != "WITH")
            strongest = std::max(strongest, CopyleftClassOfId(token));
    // "MIT OR LGPL-2.1-only" is weak at first and becomes ccChoice through its OR, while "MIT OR
    // Apache-2.0" stays ccNone.
    return strongest != ccNone && HasOrOperator(AText) ? ccChoice : strongest;
}

} // namespace Kelm::Sbom
