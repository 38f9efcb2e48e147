/*
 * Combines imported JSON settings with the current ones and reports what changed. ImportConfigPart
 * walks the configuration members of one part, alters the configuration in place and compares each
 * member with a copy taken at the start. In merge mode lists are united and objects are combined
 * one level deep; in replace mode the import decides, even by what it lacks. MergePackageMap
 * instead pairs the entries of two lists by an identity built from their fields.
 */
#include "sbom/engine/settings/SettingsMerge.h"

#include "sbom/engine/document/KelmLib.Tools.Json.h"

#include "sbom/engine/log/SbomLogLines.h"

#include <algorithm>
#include <map>

namespace Kelm::Sbom {
namespace {

using TTextSet = std::set<std::string, TTextLess>;

// The first list sets the order, and of texts that TTextLess holds equal the earliest spelling
// stays. Duplicates within one list collapse as well.
TJson Union(const TJson& AFirst, const TJson& ASecond)
{
    TTextSet seen;
    auto united = TJson::Array();
    for (const auto* list : {&AFirst, &ASecond}) {
        for (const auto& item : list->Items()) {
            if (seen.insert(item.Text()).second)
                united.Append(item.Text());
        }
    }
    return united;
}

TJson Merged(const TJson& ACurrent, const TJson& AImported, bool AUniteInnerLists)
{
    if (ACurrent.IsArray() && AImported.IsArray())
        return Union(ACurrent, AImported);
    // Plain values and values of different kinds cannot be combined, so the import is taken whole.
    if (!ACurrent.IsObject() || !AImported.IsObject())
        return AImported;
    // Starting from a copy keeps the members that the import does not mention: {a:1, b:2} merged
    // with {b:3} gives {a:1, b:3}.
    auto merged = ACurrent;
    for (const auto& [name, value] : AImported.Members())
        merged.Replace(name, AUniteInnerLists && value.IsArray() ? Union(ACurrent[name], value) : value);
    return merged;
}

std::ptrdiff_t CountMissing(const TJson& AList, const TJson& AFrom)
{
    TTextSet present;
    for (const auto& item : AFrom.Items())
        present.insert(item.Text());
    return std::ranges::count_if(AList.Items(), [&](const TJson& item) { return !present.contains(item.Text()); });
}

// Compares as sets, so a new order alone gives no line. From [a, b] to [b, c, d] it reports 2
// added and 1 removed.
void DescribeListChange(std::string_view AName, const TJson& AOld, const TJson& ANew, TStringArray& ALines)
{
    const auto added = CountMissing(ANew, AOld);
    const auto removed = CountMissing(AOld, ANew);
    if (added != 0 || removed != 0)
        ALines.push_back(Format(LogLines::ListAddedRemoved.English, AName, added, removed));
}

// The order of the tests matters: a list that appears or vanishes is reported by its item counts,
// not as a member added or removed.
void DescribeChange(std::string_view AName, const TJson& AOld, const TJson& ANew, bool AHoldsLists,
                    TStringArray& ALines)
{
    const auto& before = AOld[AName];
    const auto& after = ANew[AName];
    if (before.IsArray() || after.IsArray()) {
        DescribeListChange(AName, before, after, ALines);
    } else if (AHoldsLists && (before.IsObject() || after.IsObject())) {
        for (const std::string_view list : {"skipDirs", "ceilings", "knownDefaults"})
            DescribeListChange(list, before[list], after[list], ALines);
    } else if (AOld.Has(AName) != ANew.Has(AName)) {
        ALines.push_back(ANew.Has(AName) ? Format(LogLines::MemberAdded, AName)
                                         : Format(LogLines::MemberRemoved, AName));
    } else if (before != after) {
        ALines.push_back(Format(LogLines::MemberReplaced.English, AName));
    }
}

/// Empty for an entry that names no package.
std::string IdentityOf(const TJson& AEntry)
{
    // A root outranks name and remote. "Libs/Zlib" becomes "root:libs\zlib", so slashes and case
    // do not separate two entries.
    if (const auto& root = JsonGetStr(AEntry, "root"); !root.empty())
        return "root:" + LowerCase(ReplaceAll(root, "/", "\\"));
    const auto& name = JsonGetStr(AEntry, "name");
    const auto& remote = JsonGetStr(AEntry, "gitRemote");
    return name.empty() && remote.empty() ? "" : LowerCase("name:" + name + "|git:" + remote);
}

} // namespace

TStringArray ImportConfigPart(TJson& AConfig, const TJson& AImported, TSettingsPart APart, TSettingsImportMode AMode)
{
    // Taken before the loop because the loop overwrites AConfig, while merging and describing both
    // need the earlier values.
    const auto old = AConfig;
    const bool holdsLists = APart == stDetection;
    TStringArray lines;
    for (const auto member : DefinitionOf(APart).ConfigMembers) {
        if (const auto* imported = AImported.Find(member))
            AConfig.Replace(member, AMode == simMerge ? Merged(old[member], *imported, holdsLists) : *imported);
        else if (AMode == simReplace)
            AConfig.Remove(member);
        DescribeChange(member, old, AConfig, holdsLists, lines);
    }
    return lines;
}

TMergeCounts MergePackageMap(TJson& AMap, const TJson& AImported)
{
    const auto& imported = AImported["packages"].Items();
    // Imported entries not yet paired, by identity. Entries without an identity stay out, so they
    // are appended and never replace anything.
    std::multimap<std::string, std::size_t> untaken;
    for (std::size_t i = 0; i < imported.size(); ++i) {
        if (auto identity = IdentityOf(imported[i]); !identity.empty())
            untaken.emplace(std::move(identity), i);
    }

    TMergeCounts counts;
    std::vector<bool> taken(imported.size());
    auto packages = TJson::Array();
    for (const auto& entry : AMap["packages"].Items()) {
        // A match is erased once used, so each imported entry replaces at most one current entry.
        // Current [A, B] with imported [B2, C], where B2 shares B's identity, gives [A, B2, C]
        // with Replaced 1 and Added 1.
        const auto [match, end] = untaken.equal_range(IdentityOf(entry));
        packages.Append(match == end ? entry : imported[match->second]);
        if (match != end) {
            taken[match->second] = true;
            untaken.erase(match);
            ++counts.Replaced;
        }
    }
    for (std::size_t i = 0; i < imported.size(); ++i) {
        if (!taken[i]) {
            packages.Append(imported[i]);
            ++counts.Added;
        }
    }
    AMap.Replace("packages", std::move(packages));
    return counts;
}

} // namespace Kelm::Sbom
