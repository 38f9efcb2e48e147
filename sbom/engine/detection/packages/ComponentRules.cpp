/*
 * Decides which component entry a folder belongs to and which version it has. The constructor
 * resolves each entry to an existing folder and drops those that cannot apply; FindForDir then
 * compares a folder with all that remain and keeps the deepest match. Only the winner's version
 * file is read, and its result is kept for later folders of the same component.
 */
#include "sbom/engine/detection/packages/ComponentRules.h"

#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "sbom/engine/detection/packages/Folders.h"
#include "sbom/engine/detection/paths/PathList.h"
#include "sbom/engine/document/Tools.global.Files.h"
#include "sbom/engine/log/SbomLog.h"
#include "sbom/engine/log/SbomLogLines.h"

#include <algorithm>
#include <fmt/format.h>

namespace Kelm::Sbom {
namespace {

std::string WithoutLeadingZeros(std::string AText)
{
    // Only a text made of digits is changed, and one digit is always left: "007" becomes "7",
    // "000" becomes "0", and "0a" stays.
    if (!AText.empty() && std::ranges::all_of(AText, IsAsciiDigit))
        AText.erase(0, std::min(AText.find_first_not_of('0'), AText.size() - 1));
    return AText;
}

std::string FormatVersion(const TMatch& AMatch, const std::string& AFormat)
{
    // A pattern without groups has only the whole match, which then is the version, whatever the
    // format says.
    if (AMatch.Groups.size() < 2)
        return AMatch.Group();
    // With the format "$1.$2", the groups "03" and "10" give "3.10".
    auto version = AFormat.empty() ? "$1" : AFormat;
    // From the highest down, so that "$1" does not eat the start of "$10".
    for (auto group = AMatch.Groups.size() - 1; group > 0; --group)
        version = ReplaceAll(version, fmt::format("${}", group), WithoutLeadingZeros(AMatch.Group(group)));
    return version;
}

// Gives the version from the first match that is not empty. A missing file, a pattern without a
// match and an exception each lead to a warning and an empty text, so the caller can fall back to
// the folder's name.
std::string ReadVersion(const TComponentEntry& AEntry, const std::string& AFile)
{
    const auto noVersion = [&](const std::string& AReason) {
        LOG.Log(Format(LogLines::Component.English, AEntry.DisplayName(), AReason), llWarning);
        return std::string();
    };
    if (!FileExists(AFile))
        return noVersion(Format(LogLines::VersionFileMissing.English, AFile));
    try {
        const auto text = ReadTextFile(AFile);
        std::optional<std::string> version;
        TRegex(AEntry.VersionPattern).ForEachMatch(text, [&](const TMatch& match) {
            if (match.Length > 0)
                version = FormatVersion(match, AEntry.VersionFormat);
            // Going on while there is no version passes over empty matches, which a pattern with
            // only optional parts can produce.
            return !version;
        });
        if (version)
            return *version;
        return noVersion(Format(LogLines::VersionPatternNoMatch.English, AFile));
    } catch (const std::exception& error) {
        return noVersion(Format(LogLines::VersionFileUnreadable.English, AFile, error.what()));
    }
}

} // namespace

TComponentRules::TComponentRules(const std::vector<TComponentEntry>& AEntries, bool AQuiet)
{
    for (const auto& entry : AEntries)
        if (auto resolved = Resolve(entry, AQuiet))
            FResolved.push_back(std::move(*resolved));
    if (!FResolved.empty() && !AQuiet)
        LOG.Log(Format(LogLines::ComponentEntriesInEffect.English, FResolved.size()));
}

// Checks the entry, expands its macros and splits off a version placeholder. Nothing is returned,
// and the reason logged unless AQuiet, when a step fails.
std::optional<TComponentRules::TResolved> TComponentRules::Resolve(const TComponentEntry& AEntry, bool AQuiet)
{
    const auto noEffect = [&](const std::string& AReason) {
        if (!AQuiet)
            LOG.Log(Format(LogLines::ComponentEntryInHasNo.English, AEntry.Root, AEntry.Source, AReason), llWarning);
        return std::nullopt;
    };
    if (const auto problem = ComponentEntryProblem(AEntry); !problem.empty())
        return noEffect(problem);
    const auto root = TPathResolver::TryExpandMacros(AEntry.Root);
    if (!root)
        return noEffect(Format(LogLines::MacroWithoutValue.English, root.Missing));

    TResolved resolved{AEntry, ResolveWrittenPath(root.Text)};
    const auto lastName = ExtractFileName(resolved.Dir);
    // The placeholder counts only in the last folder name. "Foo-" followed by it gives the pattern
    // "^Foo-(.+?)$", and Dir moves up to the parent folder. The text around it is escaped, so that
    // a point in a name matches only a point.
    if (const auto at = FindText(lastName, VersionPlaceholder); at != std::string::npos) {
        resolved.Dir = ExtractFileDir(resolved.Dir);
        resolved.Segment.emplace(fmt::format("^{}(.+?){}$", TRegex::Escape(lastName.substr(0, at)),
                                             TRegex::Escape(lastName.substr(at + VersionPlaceholder.size()))),
                                 TRegexOptions{.IgnoreCase = true});
    }
    // With a placeholder this tests the parent folder, so the entry stays in effect even if no
    // version folder is there yet.
    if (!IsAbsolutePath(resolved.Dir) || !DirectoryExists(resolved.Dir))
        return noEffect(Format(LogLines::RootFolderMissing.English, resolved.Dir));
    return resolved;
}

std::optional<TComponentHit> TComponentRules::MatchEntry(const TResolved& AResolved, const std::string& ADir)
{
    // No names means that ADir is the entry's folder itself, while no value means that it lies
    // elsewhere.
    const auto names = NamesBelow(AResolved.Dir, ADir);
    if (names && !AResolved.Segment)
        return TComponentHit{AResolved.Entry, AResolved.Dir};
    // The folder that holds the versions is not itself a version, so an empty list gives no hit
    // here.
    const auto match = names && !names->empty() ? AResolved.Segment->Match(names->front()) : std::nullopt;
    if (!match)
        return std::nullopt;
    // For Dir "C:/Libs" and ADir "C:/Libs/Foo-1.2/source" the first name is "Foo-1.2". The root
    // becomes "C:/Libs/Foo-1.2" and the version "1.2".
    return TComponentHit{AResolved.Entry, CombinePath(AResolved.Dir, names->front()), match->Group(1), true};
}

std::optional<TComponentHit> TComponentRules::FindForDir(const std::string& ADir)
{
    std::optional<TComponentHit> best;
    for (const auto& resolved : FResolved) {
        auto hit = MatchEntry(resolved, ADir);
        // The longer root path counts as the deeper one. At equal length an entry of the data
        // folder replaces the hit so far; otherwise the earlier entry stays.
        if (hit && (!best || hit->RootDir.size() > best->RootDir.size() ||
                    (hit->RootDir.size() == best->RootDir.size() && hit->Entry.Layer == clDataDir)))
            best = std::move(hit);
    }
    if (!best)
        return best;

    // A version written in the entry comes first, then the one from the version file, and last the
    // one from the folder's name, which stays if both others are empty.
    auto stated = best->Entry.Version;
    if (stated.empty() && !best->Entry.VersionFile.empty())
        stated = VersionFromFile(best->Entry, best->RootDir);
    if (!stated.empty()) {
        best->Version = stated;
        best->VersionFromDirName = false;
    }
    return best;
}

std::string TComponentRules::VersionFromFile(const TComponentEntry& AEntry, const std::string& ARootDir)
{
    const auto file = ResolveWrittenPath(AEntry.VersionFile, ARootDir);
    // The key holds all that the result depends on. An empty result is kept as well, so a file
    // without a version is read and warned about once.
    const auto [cached, isNew] = FVersionCache.try_emplace({file, AEntry.VersionPattern, AEntry.VersionFormat});
    if (isNew)
        cached->second = ReadVersion(AEntry, file);
    return cached->second;
}

} // namespace Kelm::Sbom
