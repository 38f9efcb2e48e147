/*
 * Exports settings as a package. ExportTo gathers the chosen parts from the data folder into a
 * TSettingsPackage in memory, warns of what a reader should know and writes the target last, so a
 * file that can't be read stops the export before the target is written.
 */
#include "sbom/engine/settings/SettingsBundle.h"

#include "platform/os/Directory.h"
#include "platform/os/Path.h"
#include "sbom/engine/document/Tools.global.Files.h"
#include "sbom/engine/document/Tools.global.Urls.h"
#include "sbom/engine/log/SbomLog.h"
#include "sbom/engine/log/SbomLogLines.h"
#include "sbom/engine/settings/SettingsFolder.h"
#include "sbom/engine/settings/SettingsPackage.h"

#include <fmt/core.h>

namespace Kelm::Sbom {
namespace {

// Copies just the members that belong to the chosen parts. Without a readable configuration it
// warns and still adds an empty object, so the package has its configuration file whenever a
// configuration part is listed.
void CollectConfig(const TSettingsFolder& AData, TSettingsPackage& APackage)
{
    const auto parts = ConfigPartsOf(APackage.Parts);
    if (parts.empty())
        return;
    const auto current = AData.ReadObject(SettingsConfigFile);
    if (!current) {
        LOG.Log(Format(LogLines::SettingsExportHasNoThe.English, AData.Path(), SettingsConfigFile, PartNames(parts)),
                llWarning);
    }
    auto config = TJson::Object();
    for (const auto part : parts) {
        for (const auto member : DefinitionOf(part).ConfigMembers) {
            if (current && current->Has(member))
                config.Set(member, (*current)[member]);
        }
    }
    APackage.Files[SettingsConfigFile] = FormatJson(config);
}

void CollectFolder(const TSettingsFolder& AData, const TSettingsPartDef& APart, TSettingsPackage& APackage)
{
    const auto folder = AData.PathOf(APart.Folder);
    for (const auto& name : AData.FilesOf(APart))
        APackage.Files[CombinePath(APart.Folder, name)] = ReadSettingsFile(CombinePath(folder, name));
    // A second look at the folder finds entries that the part doesn't own, subfolders included. It
    // serves only the warnings, so a folder that can't be listed counts as empty.
    for (const auto& entry : TryListDirectory(folder).value_or(std::vector<TDirectoryEntry>{})) {
        if (!APackage.Files.contains(CombinePath(APart.Folder, entry.Name)))
            LOG.Log(Format(LogLines::SettingsExportNotExportedThe.English, entry.Path), llWarning);
    }
}

void WarnOfCredentials(const TSettingsPackage& APackage)
{
    for (const auto& [path, bytes] : APackage.Files) {
        // The URLs are stripped from a parsed copy just to learn which of them carry user info;
        // the package keeps its bytes unchanged.
        auto copy = ParseSettingsJson(bytes);
        for (const auto& url : StripJsonUrls(copy)) {
            if (url.Removed.UserInfo)
                LOG.Log(Format(LogLines::SettingsExportContainsAURL.English, path, url.Path), llWarning);
        }
    }
}

} // namespace

// The path is expanded once, so a later change of the current directory doesn't move the data
// folder.
TSettingsBundle::TSettingsBundle(std::string_view ADataDir) : FDataDir(ExpandFileName(ADataDir)) {}

void TSettingsBundle::ExportTo(const std::string& ATarget, TSettingsParts AParts) const
{
    const auto target = ExpandFileName(ATarget);
    if (SameFile(target, FDataDir))
        throw ESettingsBundleWrite(Format(LogLines::TargetIsDataFolder.English, target));

    const TSettingsFolder data(FDataDir);
    TSettingsPackage package{.Parts = AParts.empty() ? AllSettingsParts() : std::move(AParts)};
    CollectConfig(data, package);
    // A missing map is no error: the part stays listed without a file, which a replacing import
    // takes as "delete the map".
    if (const auto map = data.PathOf(SettingsPackageMapFile); package.Parts.contains(stPackageMap) && FileExists(map))
        package.Files[SettingsPackageMapFile] = ReadSettingsFile(map);
    for (const auto part : FolderPartsOf(package.Parts))
        CollectFolder(data, DefinitionOf(part), package);

    WarnOfCredentials(package);
    package.Write(target);
    LOG.Log(Format(LogLines::SettingsExportedFromToFile.English, FDataDir, target, PartNames(package.Parts),
                   package.Files.size()));
}

} // namespace Kelm::Sbom
