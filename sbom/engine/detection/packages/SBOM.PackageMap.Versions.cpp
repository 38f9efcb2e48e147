// What the dialog that turns component entries into virtual SBOMs asks of the package map: which entries still lack
// a virtual SBOM, and which version of an entry this computer holds.
#include "platform/os/Directory.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "sbom/engine/detection/packages/ComponentRules.h"
#include "sbom/engine/detection/paths/PathList.h"
#include "sbom/engine/environment/Tools.global.VirtualSboms.h"

#include <charconv>

namespace Kelm::Sbom {
namespace {

/// The pieces between the separators, empty ones included.
std::vector<std::string_view> VersionSegments(std::string_view AVersion)
{
    std::vector<std::string_view> segments;
    size_t start = 0;
    for (;;) {
        const auto end = AVersion.find_first_of(".-_ +", start);
        segments.push_back(AVersion.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos)
            return segments;
        start = end + 1;
    }
}

std::optional<uint64_t> SegmentNumber(std::string_view ASegment)
{
    uint64_t number = 0;
    const auto* end = ASegment.data() + ASegment.size();
    const auto [at, error] = std::from_chars(ASegment.data(), end, number);
    if (ASegment.empty() || error != std::errc() || at != end)
        return std::nullopt;
    return number;
}

int CompareSegments(std::string_view ALeft, std::string_view ARight)
{
    const auto left = SegmentNumber(ALeft);
    const auto right = SegmentNumber(ARight);
    if (left && right)
        return *left == *right ? 0 : *left < *right ? -1 : 1;
    return CompareText(ALeft, ARight);
}

/// The folders that may hold a version of the entry: below the folder of a "{version}" root, else the root itself.
TStringArray CandidateFolders(const std::string& ARoot)
{
    if (FindText(ARoot, VersionPlaceholder) == std::string::npos)
        return DirectoryExists(ARoot) ? TStringArray{ARoot} : TStringArray{};
    const auto parent = ExtractFileDir(ARoot);
    return DirectoryExists(parent) ? ListDirectories(parent) : TStringArray{};
}

} // namespace

int CompareVersionStrings(std::string_view ALeft, std::string_view ARight)
{
    if (SameText(ALeft, ARight))
        return 0;
    if (ALeft.empty())
        return -1;
    if (ARight.empty())
        return 1;
    const auto left = VersionSegments(ALeft);
    const auto right = VersionSegments(ARight);
    for (size_t i = 0; i < std::max(left.size(), right.size()); ++i)
        if (const int order = CompareSegments(i < left.size() ? left[i] : std::string_view(),
                                              i < right.size() ? right[i] : std::string_view());
            order != 0)
            return order;
    return 0;
}

std::vector<TComponentEntry> EntriesWithoutVirtualSBOM(const std::vector<TComponentEntry>& AEntries,
                                                       const TVirtualSBOMIndex& AIndex)
{
    std::vector<TComponentEntry> lacking;
    for (const auto& entry : AEntries)
        if (ComponentEntryProblem(entry).empty() && !FindVirtualSBOMFor(entry, AIndex))
            lacking.push_back(entry);
    return lacking;
}

std::string ResolveEntryVersion(const TComponentEntry& AEntry)
{
    if (!AEntry.Version.empty() || !ComponentEntryProblem(AEntry).empty())
        return AEntry.Version;
    const auto root = TPathResolver::TryExpandMacros(AEntry.Root);
    if (!root)
        return {};
    const auto candidates = CandidateFolders(ExcludeTrailingPathDelimiter(ResolveWrittenPath(root.Text)));
    if (candidates.empty())
        return {};
    TComponentRules rules({AEntry}, true);
    std::string highest;
    for (const auto& folder : candidates)
        if (const auto hit = rules.FindForDir(folder); hit && CompareVersionStrings(hit->Version, highest) > 0)
            highest = hit->Version;
    return highest;
}

} // namespace Kelm::Sbom
