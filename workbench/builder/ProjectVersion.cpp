/*
 * Reads the version options of an evaluated project into the data for a version resource, and
 * counts the stored build number up on request. Both ways in take the four numbers through the
 * same checked conversion, so one outside 16 bits stops either of them with an exception. The
 * first only reads. The second writes the new number, and the file version text that goes with it,
 * into the options of the active configuration and platform.
 */
#include "workbench/builder/ProjectVersion.h"

#include "platform/pascal/KeyLists.h"
#include "platform/pascal/VersionProperties.h"
#include "platform/runtime/Format.h"
#include "workbench/configurations/Evaluation.h"
#include "workbench/configurations/ProjectOptions.h"
#include "workbench/core/Texts.h"
#include "workbench/projects/Project.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fmt/format.h>

namespace Kelm::Workbench {

namespace {

using TNumbers = TVersionResource::TNumbers;
using TStrings = decltype(TVersionInfo::Strings);

// Read and written under this one name, so that the number counted up is the one the next reading
// finds.
constexpr char BuildProperty[] = "VerInfo_Build";
constexpr int EnglishLocale = 1033;

constexpr std::pair<const char*, TVersionFlag> FlagProperties[] = {{"VerInfo_Debug", vfDebug},
                                                                   {"VerInfo_PreRelease", vfPreRelease},
                                                                   {"VerInfo_Private", vfPrivate},
                                                                   {"VerInfo_Special", vfSpecial}};

// Blank text or text that is no number quietly gives ADefault; only a number out of range throws.
// For the major version, "" gives 1, " 7 " gives 7 and "70000" throws. Reading 64 bits lets a far
// too large number reach the range check.
std::uint16_t Word(const TProperties& AProperties, const char* AName, int ADefault = 0)
{
    const auto number = TryStrToInt64(Trim(AProperties.Text(AName))).value_or(ADefault);
    if (number < 0 || number > UINT16_MAX)
        throw TrError<EConvertError>("%s is %d, but must lie between 0 and 65535.",
                                     "%s ist %d, muss aber zwischen 0 und 65535 liegen.", AName, number);
    return static_cast<std::uint16_t>(number);
}

TNumbers NumbersOf(const TProperties& AProperties)
{
    return {Word(AProperties, "VerInfo_MajorVer", 1), Word(AProperties, "VerInfo_MinorVer"),
            Word(AProperties, "VerInfo_Release"), Word(AProperties, BuildProperty)};
}

std::string TextOf(const TNumbers& ANumbers)
{
    return fmt::format("{}", fmt::join(ANumbers, "."));
}

/// The days since the start of 2000, and half the seconds since midnight.
void StampWithTime(TNumbers& ANumbers)
{
    using namespace std::chrono;
    const auto now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Adding the zone's offset makes the day change at local midnight, not at midnight UTC. 2
    // January 2000, 01:00 local time, gives 1 and 1800.
    const auto sinceStart = seconds(now + local.tm_gmtoff) - sys_days(2000y / January / 1).time_since_epoch();
    ANumbers[2] = static_cast<std::uint16_t>(floor<days>(sinceStart).count());
    // Halved to fit 16 bits: the last second of a day, 86399, gives 43199.
    ANumbers[3] = static_cast<std::uint16_t>((sinceStart % days(1)).count() / 2);
}

TStrings::iterator FindString(TStrings& AStrings, std::string_view AName)
{
    return std::ranges::find_if(AStrings, [&](const auto& AEntry) { return SameText(AEntry.first, AName); });
}

} // namespace

std::optional<TVersionInfo> VersionOf(const TEvaluatedProject& AProject)
{
    const auto& properties = AProject.Properties;
    if (!properties.IsOn("VerInfo_IncludeVerInfo"))
        return std::nullopt;

    TVersionInfo version;
    version.FileVersion = NumbersOf(properties);
    // Replaces the release and build numbers only after they were read, so one out of range throws
    // even here.
    if (properties.IsOn("VerInfo_AutoGenVersion"))
        StampWithTime(version.FileVersion);
    version.Strings = Pascal::KeyListPairs(properties.Text(Pascal::VersionKeysProperty));
    // Goes before the search below, so that a key with empty text counts as missing and gets the
    // numbers. A key with text of its own keeps it.
    std::erase_if(version.Strings, [](const auto& AEntry) { return AEntry.second.empty(); });
    for (const auto* name : {Pascal::FileVersionKey, Pascal::ProductVersionKey})
        if (FindString(version.Strings, name) == version.Strings.end())
            version.Strings.emplace_back(name, TextOf(version.FileVersion));
    // The loop above has made sure of this key, so the search cannot come back with the end.
    version.ProductVersion = ParseVersionNumbers(FindString(version.Strings, Pascal::ProductVersionKey)->second);
    for (const auto& [name, flag] : FlagProperties)
        if (properties.IsOn(name))
            version.Flags |= flag;
    version.IsLibrary = properties.IsOn("VerInfo_DLL", AProject.Target.Kind != TTargetKind::tkProgram);
    version.Locale = Word(properties, "VerInfo_Locale", EnglishLocale);
    return version;
}

void IncrementBuildNumber(TProject& AProject)
{
    const auto properties = Evaluate(AProject).Properties;
    if (!properties.IsOn("VerInfo_IncludeVerInfo") || !properties.IsOn("VerInfo_AutoIncVersion"))
        return;
    auto numbers = NumbersOf(properties);
    ++numbers.back();

    const TConfigurationTree tree(AProject.Xml());
    // The count may come from a configuration further up, but is written here: an inherited 7
    // stays as it is, and the active node gets 8.
    const TNodeId active{tree.Active().Key, tree.ActivePlatform()};
    TStringArray keys;
    for (const auto& [name, text] :
         Pascal::KeyListPairs(tree.ValueAlong(tree.BuildChain(active), Pascal::VersionKeysProperty)))
        keys.push_back(name + "=" + (SameText(name, Pascal::FileVersionKey) ? TextOf(numbers) : text));
    auto& node = AProject.Options().Node(active);
    node.SetInteger(BuildProperty, numbers.back());
    node.SetValues(Pascal::VersionKeysProperty, keys);
}

} // namespace Kelm::Workbench
