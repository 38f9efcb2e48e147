/*
 * Reads properties from an MSBuild project whose property groups apply under conditions. The
 * constructor parses the file and keeps the groups in file order. The readers translate a
 * configuration name into a key such as Cfg_1, list the keys that apply from general to specific,
 * and look for groups conditioned on them. The C++ readers use a short list of keys, while the
 * others also follow the chain of CfgParent values. Some readers let one value win, others fold
 * the levels into one list.
 */
#include "sbom/engine/detection/paths/ProjectDocument.h"

#include "platform/ide/ProjectOptions.h"
#include "platform/os/Files.h"
#include "platform/pascal/IdeSettingsFiles.h"
#include "sbom/engine/detection/paths/PathList.h"
#include "sbom/engine/log/SbomLog.h"
#include "sbom/engine/log/SbomLogLines.h"

#include <algorithm>
#include <fmt/format.h>

namespace Kelm::Sbom {
namespace {

constexpr std::string_view KeyOpening = "'$(";
constexpr std::string_view KeyClosing = ")'!=''";

// Parent keys may form a loop.
constexpr size_t MaxConfigDepth = 32;

// The key Base gives '$(Base)'!=''.
std::string ConditionOf(std::string_view AKey)
{
    return fmt::format("{}{}{}", KeyOpening, AKey, KeyClosing);
}

std::string ReplaceFirstText(std::string AText, std::string_view AOld, std::string_view ANew)
{
    if (const auto at = FindText(AText, AOld); at != std::string::npos)
        AText.replace(at, AOld.size(), ANew);
    return AText;
}

// Win32 with Cfg_1 gives Base, Base_Win32, Cfg_1, Cfg_1_Win32. Callers rely on this order to let
// the more specific level override. Parent configurations are not followed here.
TStringArray GetCppConditionKeys(const std::string& APlatform, const std::string& AConfigKey)
{
    TStringArray keys;
    for (const std::string& level : {std::string("Base"), AConfigKey}) {
        if (level.empty())
            continue;
        keys.push_back(level);
        if (!APlatform.empty())
            keys.push_back(level + "_" + APlatform);
    }
    return keys;
}

} // namespace

bool ProjectFileExists(const std::string& AFileName, std::string_view AKind)
{
    if (FileExists(AFileName))
        return true;
    LOG.Log(Format(LogLines::PathResolverNotFound.English, AKind, AFileName), llWarning);
    return false;
}

std::string ParseConditionKey(std::string_view ACondition)
{
    auto key = TrimView(ACondition);
    // The opening and the closing cannot overlap in a text that passes both tests, so the two
    // removals stay within it.
    if (!key.starts_with(KeyOpening) || !key.ends_with(KeyClosing))
        return {};
    key.remove_prefix(KeyOpening.size());
    key.remove_suffix(KeyClosing.size());
    // Rejects compound conditions that happen to start and end correctly. '$(Config)'=='Base' or
    // '$(Base)'!='' leaves other characters in the middle and gives an empty key.
    const bool plain = std::ranges::all_of(key, [](char c) { return IsAsciiAlnum(c) || c == '_'; });
    return plain ? std::string(key) : std::string();
}

// FGroups is filled from FDocument, and members are initialised in the order of their declaration,
// so FDocument must be declared first.
TProjectDocument::TProjectDocument(const std::string& AFileName)
    : FDocument(TXmlDocument::Parse(ReadFileBytes(AFileName))), FGroups(FDocument.Root().Children("PropertyGroup"))
{}

// The names are trimmed but otherwise left as the project writes them, with no macros expanded and
// no folder applied.
TStringArray TProjectDocument::ReferencedUnits() const
{
    TStringArray units;
    for (const auto& group : FDocument.Root().Children("ItemGroup"))
        for (const auto& reference : group.Children("DCCReference"))
            if (auto unit = Trim(reference.Attribute("Include")); !unit.empty())
                units.push_back(std::move(unit));
    return units;
}

std::vector<TXmlElement> TProjectDocument::GroupsOfPlatform(std::string_view APlatform) const
{
    auto groups = FGroups;
    std::erase_if(groups, [&](const TXmlElement& group) { return !Pascal::IsGroupOfPlatform(group, APlatform); });
    return groups;
}

std::string TProjectDocument::ReadUnconditionalProperty(std::string_view AName) const
{
    // The first group that has the property and no condition decides, even when its value is
    // empty.
    for (const auto& group : FGroups)
        if (const auto property = group.Child(AName); property && !group.FindAttribute("Condition"))
            return property.Text();
    return {};
}

std::string TProjectDocument::ReadConditionalProperty(std::string_view AKey, std::string_view AName) const
{
    const auto condition = ConditionOf(AKey);
    // Searching within the condition also accepts compound ones that mention the key. The
    // delimiters in the searched text keep Cfg_1 from matching Cfg_1_Win32. The first group that
    // has the property wins, even with an empty value.
    for (const auto& group : FGroups)
        if (const auto property = group.Child(AName); property && Contains(group.Attribute("Condition"), condition))
            return property.Text();
    return {};
}

std::string TProjectDocument::GetConfigKey(std::string_view AConfig) const
{
    for (const auto& items : FDocument.Root().Children("ItemGroup"))
        for (const auto& item : items.Children("BuildConfiguration"))
            if (const auto key = item.Child("Key"); key && SameText(item.Attribute("Include"), AConfig))
                return Trim(key.Text());
    return {};
}

// Old projects list no configurations; "Debug" is then the group that defines DEBUG and nothing else.
std::string TProjectDocument::GetConfigKeyFromDefines(std::string_view AConfig) const
{
    for (int number = 1; number <= 9; ++number) {
        const auto key = fmt::format("Cfg_{}", number);
        const auto group = std::ranges::find_if(FGroups, [&](const TXmlElement& candidate) {
            return SameText(candidate.Attribute("Condition"), ConditionOf(key));
        });
        // The inherited part is cut off before the comparison: "DEBUG;$(DCC_Define)" becomes
        // "DEBUG", which fits the configuration "Debug".
        const auto defines = group == FGroups.end() ? TXmlElement() : group->Child("DCC_Define");
        if (defines && SameText(ReplaceFirstText(defines.Text(), ";$(DCC_Define)", ""), AConfig))
            return key;
    }
    return {};
}

// If Cfg_3 has the parent Cfg_1, Win32 gives Base, Base_Win32, Cfg_1, Cfg_3, Cfg_3_Win32. Only
// Base and the configuration itself get a platform key, not the parents between them. An unknown
// configuration leaves just the two Base keys.
TStringArray TProjectDocument::GetConditionKeys(const std::string& APlatform, std::string_view AConfig) const
{
    TStringArray keys{"Base", "Base_" + APlatform};
    auto ownKey = GetConfigKey(AConfig);
    if (ownKey.empty())
        ownKey = GetConfigKeyFromDefines(AConfig);
    if (ownKey.empty())
        return keys;

    TStringArray lineage;
    for (auto key = ownKey; !key.empty() && !SameText(key, "Base") && lineage.size() < MaxConfigDepth;
         key = Trim(ReadConditionalProperty(key, "CfgParent")))
        lineage.push_back(key);
    // The chain was collected from child to parent and goes in reversed, so that parents come
    // before what overrides them.
    keys.insert(keys.end(), lineage.rbegin(), lineage.rend());
    keys.push_back(ownKey + "_" + APlatform);
    return keys;
}

std::optional<TEffectiveProperty> TProjectDocument::ReadEffectiveProperty(const std::string& APlatform,
                                                                          std::string_view AConfig,
                                                                          std::string_view AName) const
{
    const auto keys = GetConditionKeys(APlatform, AConfig);
    std::optional<TEffectiveProperty> result;
    for (const auto& group : FGroups) {
        const auto condition = group.FindAttribute("Condition");
        // A group without a condition applies to every build and is reported as "Project". A
        // condition that is not a plain key test gives an empty key, which is never in the list,
        // so its group is skipped.
        const auto source = condition ? ParseConditionKey(*condition) : "Project";
        if (condition && !IndexOfText(keys, source))
            continue;
        // Each hit replaces the one before, so file order decides here and not the order of the
        // keys. An empty element also overrides.
        for (const auto& property : group.Children(AName))
            result = {Trim(property.Text()), source};
    }
    return result;
}

std::string TProjectDocument::ReadAccumulatedList(const std::string& APlatform, std::string_view AConfig,
                                                  std::string_view AName, TListRule ARule) const
{
    const auto inherited = PropertyReference(AName);
    std::string list;
    for (const auto& key : GetConditionKeys(APlatform, AConfig)) {
        const auto value = ReadConditionalProperty(key, AName);
        // With "a" from Base, a Cfg_1 value of "b;" plus the reference to the property gives
        // "b;a". A plain "b" gives "b;a" under lrPrepend and otherwise just "b". An empty value
        // leaves the list alone.
        if (ContainsText(value, inherited))
            list = ReplaceFirstText(value, inherited, list);
        else if (!value.empty())
            list = ARule == lrPrepend && !list.empty() ? value + ";" + list : value;
    }
    return list;
}

std::string TProjectDocument::ReadCppProperty(std::string_view AName, const std::string& APlatform,
                                              const std::string& AConfigKey) const
{
    std::string result;
    // The most specific level with a non-empty value wins; an empty one does not clear what a
    // general level set.
    for (const auto& key : GetCppConditionKeys(APlatform, AConfigKey))
        if (auto value = ReadConditionalProperty(key, AName); !value.empty())
            result = std::move(value);
    return result;
}

TStringArray TProjectDocument::ReadCppPathList(std::string_view AName, const std::string& AConfigKey,
                                               const TMacroContext& AContext) const
{
    const auto inherited = PropertyReference(AName);
    std::string list;
    for (const auto& key : GetCppConditionKeys(AContext.Platform, AConfigKey))
        if (const auto value = ReadConditionalProperty(key, AName); !value.empty())
            list = ReplaceAllText(value, inherited, list);
    // Expansion waits until the levels are joined, when the property's references to itself have
    // been replaced. TPathList then removes duplicates.
    return TPathList(ExpandPathList(list, AContext)).Folders();
}

} // namespace Kelm::Sbom
