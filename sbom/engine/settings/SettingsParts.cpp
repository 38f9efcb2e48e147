/*
 * Holds the table of settings parts and answers from it which configuration members, folders and
 * file names belong to a part. DefinitionOf is the common way into the table, and the filters and
 * BelongsToParts build on it. The text parsers match against the same names that are used for
 * output, so a printed name can be read back. The table is built on first use and does not change
 * afterwards.
 */
#include "sbom/engine/settings/SettingsParts.h"

#include "sbom/engine/log/SbomLogLines.h"

#include <algorithm>

namespace Kelm::Sbom {
namespace {

const std::vector<TSettingsPartDef>& Definitions()
{
    // The rows must stay in the order of TSettingsPart, because DefinitionOf uses the enum value
    // as the index.
    static const std::vector<TSettingsPartDef> definitions = {
        {stDetection, LogLines::PartDetection.English, {"packageDetection"}},
        {stLists, LogLines::PartLists.English, {"licenses", "ecosystems", "extRefTypes", "linuxSystemLibraries"}},
        {stDefaults, LogLines::PartDefaults.English, {"projectDefaults"}},
        {stScanner, LogLines::PartScanner.English, {"gitScanMode", "peScanMethod"}},
        {stPackageMap, LogLines::PartPackageMap.English},
        {stVirtualSboms, LogLines::PartVirtualSboms.English, {}, "VirtualSBOM", {".cdx.json"}},
        {stExternalModules, LogLines::PartExternalModules.English, {}, "ExternalModules", {".cdx.json", ".meta.json"}},
    };
    return definitions;
}

} // namespace

// A name counts only if one of the Endings matches, so an empty name and a part without Endings
// give false. The leading dot rules out ".." and also a bare ".cdx.json", which has no subject.
bool TSettingsPartDef::OwnsFile(std::string_view AName) const
{
    // The explicit length of 4 keeps the NUL character in the set; without it the view would end
    // before it.
    constexpr std::string_view forbidden{"/\\:\0", 4};
    return SubjectOf(AName) != AName && !AName.starts_with('.') && AName.find_first_of(forbidden) == AName.npos;
}

// "zlib.cdx.json" and "zlib.meta.json" both give "zlib". An unchanged name means that no ending
// matched, which OwnsFile relies on.
std::string_view TSettingsPartDef::SubjectOf(std::string_view AName) const
{
    for (const auto ending : Endings) {
        if (EndsWithText(AName, ending))
            return AName.substr(0, AName.size() - ending.size());
    }
    return AName;
}

std::string_view TSettingsPartDef::FileNameIn(std::string_view APackagePath) const
{
    // Package paths use a forward slash. For "VirtualSBOM/sub/a.cdx.json" the result is
    // "sub/a.cdx.json", which OwnsFile then refuses for its slash.
    const auto prefix = std::string(Folder) + '/';
    return StartsWithText(APackagePath, prefix) ? APackagePath.substr(prefix.size()) : std::string_view();
}

const TSettingsPartDef& DefinitionOf(TSettingsPart APart)
{
    return Definitions().at(APart);
}

TSettingsParts AllSettingsParts()
{
    TSettingsParts parts;
    for (const auto& definition : Definitions())
        parts.insert(definition.Part);
    return parts;
}

TSettingsParts ConfigPartsOf(const TSettingsParts& AParts)
{
    auto parts = AParts;
    std::erase_if(parts, [](TSettingsPart part) { return DefinitionOf(part).ConfigMembers.empty(); });
    return parts;
}

TSettingsParts FolderPartsOf(const TSettingsParts& AParts)
{
    auto parts = AParts;
    std::erase_if(parts, [](TSettingsPart part) { return DefinitionOf(part).Folder.empty(); });
    return parts;
}

bool BelongsToParts(std::string_view APackagePath, const TSettingsParts& AParts)
{
    // Several parts share this file, so one part with configuration members is enough.
    if (SameText(APackagePath, SettingsConfigFile))
        return !ConfigPartsOf(AParts).empty();
    if (SameText(APackagePath, SettingsPackageMapFile))
        return AParts.contains(stPackageMap);
    return std::ranges::any_of(AParts, [&](TSettingsPart part) {
        const auto& definition = DefinitionOf(part);
        return definition.OwnsFile(definition.FileNameIn(APackagePath));
    });
}

std::string PartNames(const TSettingsParts& AParts)
{
    TStringArray names;
    for (const auto part : AParts)
        names.emplace_back(DefinitionOf(part).Name);
    return Join(names, ", ");
}

std::string_view ImportModeName(TSettingsImportMode AMode)
{
    return (AMode == simMerge ? LogLines::ModeMerge : LogLines::ModeReplace).English;
}

// A single unknown name fails the whole text, and the error lists the valid names. Repeated names
// collapse in the set.
TParsed<TSettingsParts> ParseSettingsParts(std::string_view AText)
{
    TSettingsParts parts;
    for (const auto& name : SplitTrimmed(AText, ",")) {
        const auto found =
            std::ranges::find_if(Definitions(), [&](const auto& part) { return SameText(part.Name, name); });
        if (found == Definitions().end())
            return {.Error = Format(LogLines::UnknownSettingsPart.English, name, PartNames(AllSettingsParts()))};
        parts.insert(found->Part);
    }
    return {parts.empty() ? AllSettingsParts() : parts};
}

TParsed<TSettingsImportMode> ParseImportMode(std::string_view AText)
{
    // Trimmed first, so a text of blanks also means replace.
    const auto name = TrimView(AText);
    if (name.empty() || SameText(name, ImportModeName(simReplace)))
        return {simReplace};
    if (SameText(name, ImportModeName(simMerge)))
        return {simMerge};
    return {.Error = Format(LogLines::UnknownImportMode.English, name)};
}

} // namespace Kelm::Sbom
