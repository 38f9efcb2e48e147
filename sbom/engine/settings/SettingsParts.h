// The parts into which the SBOM data folder is divided for moving it between machines, and what belongs to each.
// Any thread.
#pragma once

#include "platform/runtime/Text.h"

#include <set>

namespace Kelm::Sbom {

enum TSettingsPart { stDetection, stLists, stDefaults, stScanner, stPackageMap, stVirtualSboms, stExternalModules };
using TSettingsParts = std::set<TSettingsPart>;

enum TSettingsImportMode { simReplace, simMerge };

inline constexpr char SettingsConfigFile[] = "config.json";
inline constexpr char SettingsPackageMapFile[] = "package-map.json";

struct TSettingsPartDef
{
    TSettingsPart Part;
    std::string_view Name;
    std::vector<std::string_view> ConfigMembers; ///< For a part of "config.json".
    std::string_view Folder;                     ///< For a part that is a folder of files with these Endings.
    std::vector<std::string_view> Endings;

    /// Whether a file of that name in Folder is part of the settings. No name that could leave the folder is.
    bool OwnsFile(std::string_view AName) const;
    /// The name without its ending, which the files of one subject share.
    std::string_view SubjectOf(std::string_view AName) const;
    /// The file name in a package path of this part's folder; empty for any other path.
    std::string_view FileNameIn(std::string_view APackagePath) const;
};

const TSettingsPartDef& DefinitionOf(TSettingsPart APart);
TSettingsParts AllSettingsParts();
TSettingsParts ConfigPartsOf(const TSettingsParts& AParts);
TSettingsParts FolderPartsOf(const TSettingsParts& AParts);
/// Whether a package of these parts may hold a file under that path.
bool BelongsToParts(std::string_view APackagePath, const TSettingsParts& AParts);

/// "detection, lists"
std::string PartNames(const TSettingsParts& AParts);
std::string_view ImportModeName(TSettingsImportMode AMode);

template <typename T>
struct TParsed
{
    T Value{};
    std::string Error;

    explicit operator bool() const { return Error.empty(); }
};

/// Names separated by commas, in any case. A text without names means all parts.
TParsed<TSettingsParts> ParseSettingsParts(std::string_view AText);
/// An empty text means simReplace.
TParsed<TSettingsImportMode> ParseImportMode(std::string_view AText);

} // namespace Kelm::Sbom
