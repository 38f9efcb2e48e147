/*
 * Finds the folder that gives a package its name by walking up from the unit's folder past names
 * that say nothing about the package. The same walk serves the current rules, which also know
 * ceilings, and two fixed rules that yield older names. A separate step splits a folder name into
 * a name and a version, and the older names use it too.
 */
#include "sbom/engine/detection/packages/FallbackFolders.h"

#include "platform/os/Path.h"
#include "platform/runtime/Unicode.h"
#include "sbom/engine/detection/packages/Folders.h"
#include "sbom/engine/detection/packages/SBOM.PackageDetection.h"

#include <fmt/format.h>
#include <functional>

namespace Kelm::Sbom {
namespace {

constexpr std::string_view DigitsAndPoint = "0123456789.";

// True for "7" and "1.2.3", false for ".5", "1." and "1..2".
bool IsDottedNumber(std::string_view AText)
{
    return !AText.empty() && AText.find_first_not_of(DigitsAndPoint) == std::string_view::npos &&
           AText.front() != '.' && AText.back() != '.' && !Contains(AText, "..");
}

bool HasLetter(std::string_view AText)
{
    // NextCodePoint moves "at" forward, so the loop has no step of its own.
    for (size_t at = 0; at < AText.size();)
        if (IsUnicodeLetter(NextCodePoint(AText, at)))
            return true;
    return false;
}

// This list has to stay as it is: FormerFallbackNames relies on it to arrive at the same names as
// before.
bool WasSkipped(std::string_view AName)
{
    return IsDottedNumber(AName) ||
           MatchText(AName, {"source", "sources",  "src",     "lib",   "libs",    "library", "common", "core",
                             "extra",  "packages", "package", "bin",   "obj",     "output",  "out",    "win32",
                             "win64",  "win32c",   "win64x",  "debug", "release", "include", "inc",    "trial"});
}

bool WasSkippedOrFramework(std::string_view AName)
{
    return WasSkipped(AName) || MatchText(AName, {"vcl", "fmx"});
}

TFallbackDir WalkPastSkippedFolders(const std::string& AUnitDir,
                                    const std::function<bool(std::string_view)>& AIsSkipped,
                                    const TPackageDetectionRules* ARules = nullptr)
{
    // Giving up starts again from the unit's folder and reports no skipped names, however far the
    // walk had come.
    const auto giveUpAt = [&](std::string_view ALimit) {
        return TFallbackDir{
            .Dir = AUnitDir,
            .Reason = fmt::format("every folder up to the {} is skipped, the folder of the unit is kept", ALimit)};
    };
    TFallbackDir walk{.Dir = AUnitDir};
    // From "C:/Comp/Foo/source/win32" the walk skips "win32" and "source" and ends at
    // "C:/Comp/Foo".
    while (AIsSkipped(ExtractFileName(walk.Dir))) {
        const auto parent = ExtractFileDir(walk.Dir);
        // The parent is tested before the walk moves there, so a walk never ends on a root or a
        // ceiling that it has climbed to. "D:/source" therefore stays as it is.
        if (IsRootFolder(parent))
            return giveUpAt("drive");
        if (ARules && ARules->IsCeiling(parent))
            return giveUpAt("ceiling " + parent);
        walk.Skipped.push_back(ExtractFileName(walk.Dir));
        walk.Dir = parent;
    }
    return walk;
}

} // namespace

TFallbackDir FallbackPackageDir(const std::string& AUnitDir, const TPackageDetectionRules& ARules)
{
    const auto isSkipped = [&](std::string_view AName) { return ARules.IsSkippedDirName(AName); };
    return WalkPastSkippedFolders(AUnitDir, isSkipped, &ARules);
}

// For "C:/Foo-1.2/fmx/src" the first rule stops at "fmx", and the second goes on to "Foo-1.2",
// which is cut to "Foo". Only the second name loses its version. Both may be the same, and the
// list then holds it twice.
TStringArray FormerFallbackNames(const std::string& AUnitDir)
{
    const auto first = ExtractFileName(WalkPastSkippedFolders(AUnitDir, WasSkipped).Dir);
    const auto second = ExtractFileName(WalkPastSkippedFolders(AUnitDir, WasSkippedOrFramework).Dir);
    const auto split = SplitNameVersion(second);
    TStringArray names{first, split ? split->Name : second};
    std::erase(names, "");
    return names;
}

std::optional<TNameAndVersion> SplitNameVersion(std::string_view AFolderName)
{
    // The search starts behind the last character that is neither a digit nor a point. Leading
    // points are passed over, so that "Foo.1.2" gives "1.2" rather than ".1.2".
    constexpr std::string_view separators = "-_ .";
    // "npos + 1" is 0: the whole text.
    const auto start = AFolderName.find_first_not_of('.', AFolderName.find_last_not_of(DigitsAndPoint) + 1);
    if (start == std::string_view::npos)
        return std::nullopt;
    const auto version = AFolderName.substr(start);
    if (!Contains(version, ".") || !IsDottedNumber(version))
        return std::nullopt;

    auto name = AFolderName.substr(0, start);
    // The "v" goes only when a separator stands before it: "Foo v1.2" gives "Foo", while "Rev1.2"
    // keeps "Rev".
    if (name.size() >= 2 && LowerCase(name.back()) == 'v' && Contains(separators, name.substr(name.size() - 2, 1)))
        name.remove_suffix(1);
    name = name.substr(0, name.find_last_not_of(separators) + 1);
    // This refuses bare versions such as "1.2.3", whose name part is empty, and names without a
    // letter.
    if (Utf16Length(name) < 2 || !HasLetter(name))
        return std::nullopt;
    return TNameAndVersion{std::string(name), std::string(version)};
}

} // namespace Kelm::Sbom
