/*
 * Takes over a settings package into the data folder. ImportFrom reads the package and checks the
 * requested parts, writes a backup if asked, and then lets TImport change the configuration, the
 * package map and the folder parts in that order. Each part is written on its own and its outcome
 * logged, so a failure midway leaves the earlier parts imported; the backup is the way back.
 */
#include "sbom/engine/settings/SettingsBundle.h"

#include "platform/os/CaseBlind.h"
#include "platform/os/FolderReplacement.h"
#include "platform/os/Path.h"
#include "sbom/engine/detection/paths/Tools.PathResolver.h"
#include "sbom/engine/document/KelmSBom.Document.h"
#include "sbom/engine/document/Tools.global.Files.h"
#include "sbom/engine/log/SbomLog.h"
#include "sbom/engine/log/SbomLogLines.h"
#include "sbom/engine/settings/SettingsFolder.h"
#include "sbom/engine/settings/SettingsMerge.h"
#include "sbom/engine/settings/SettingsPackage.h"

#include <fmt/core.h>

#include <algorithm>

namespace Kelm::Sbom {
namespace {

using TNameSet = std::set<std::string, TTextLess>;

void LogOutcome(TSettingsPart APart, std::string_view AOutcome)
{
    LOG.Log(Format(LogLines::SettingsImport.English, DefinitionOf(APart).Name, AOutcome));
}

// The state of one import, made of references to locals of ImportFrom, so it must not outlive that
// call. The map and folder methods return their outcome as text for LogOutcome; ImportConfig
// covers several parts and logs them itself.
struct TImport
{
    const TSettingsFolder& Data;
    const TSettingsPackage& Package;
    TSettingsImportMode Mode;

    void ImportConfig(const TSettingsParts& AParts) const
    {
        const auto imported = Package.JsonOf(SettingsConfigFile);
        // The selected parts are applied to one object in memory and written once, so the file
        // never holds just some of them. A missing file, or one that holds no JSON object, counts
        // as an empty configuration.
        auto config = Data.ReadObject(SettingsConfigFile).value_or(TJson::Object());
        for (const auto part : AParts) {
            const auto changes = ImportConfigPart(config, imported, part, Mode);
            LogOutcome(part, changes.empty() ? LogLines::Unchanged.English : Join(changes, "; "));
        }
        WriteSettingsFile(Data.PathOf(SettingsConfigFile), FormatJson(config));
    }

    // Makes the local map equal to the package's, byte for byte. An export lists the map part even
    // when there was no map, so a package without the file means "no map", and the local one is
    // deleted.
    std::string ReplaceMap() const
    {
        const auto path = Data.PathOf(SettingsPackageMapFile);
        if (const auto* bytes = Package.Find(SettingsPackageMapFile)) {
            WriteSettingsFile(path, *bytes);
            return std::string(LogLines::ReplacedByThePackage.English);
        }
        if (!FileExists(path))
            return std::string(LogLines::Unchanged.English);
        TSettingsChanges changes;
        changes.Delete(path);
        changes.Apply();
        return std::string(LogLines::RemovedThePackageHasNone.English);
    }

    // Unlike ReplaceMap, a package without a map changes nothing here. The merged map is written
    // anew by FormatJson, so the old file's layout isn't kept.
    std::string MergeMap() const
    {
        if (!Package.Find(SettingsPackageMapFile))
            return std::string(LogLines::UnchangedThePackageHasNone.English);
        auto map = Data.ReadObject(SettingsPackageMapFile).value_or(TJson::Object());
        const auto counts = MergePackageMap(map, Package.JsonOf(SettingsPackageMapFile));
        WriteSettingsFile(Data.PathOf(SettingsPackageMapFile), FormatJson(map));
        return Format(LogLines::AddedReplaced.English, counts.Added, counts.Replaced);
    }

    /// The whole part changes in one step, so that a kill leaves the old part or the new one.
    std::string ImportFolder(const TSettingsPartDef& APart) const
    {
        const auto folder = Data.PathOf(APart.Folder);
        const auto existing = Data.FilesOf(APart);
        std::optional<TFolderReplacement> stage;
        // The constructor can fail too, so it runs inside AttemptWrite; the optional lets the
        // stage live on after the lambda.
        AttemptWrite(folder, [&] { stage.emplace(folder); });
        auto& changes = *stage;
        TNameSet incoming, subjects;
        for (const auto& [path, bytes] : Package.Files) {
            // The loop runs over the whole package; FileNameIn gives an empty name for a path
            // outside this part.
            if (const auto name = APart.FileNameIn(path); !name.empty()) {
                AttemptWrite(CombinePath(folder, name), [&] { changes.Write(name, bytes); });
                incoming.emplace(name);
                subjects.emplace(APart.SubjectOf(name));
            }
        }

        // A merge replaces a module's SBOM and its description together, or one would describe the wrong version.
        TNameSet replaced, removed;
        // In a merge, sharing a subject is enough to drop a file. If two existing files have one
        // subject and the package brings only the first, the first counts as replaced and the
        // second as removed.
        for (const auto& name : existing) {
            if (Mode == simReplace || subjects.contains(APart.SubjectOf(name))) {
                changes.Drop(name);
                (incoming.contains(name) ? replaced : removed).insert(name);
            }
        }
        if (!incoming.empty() || !replaced.empty() || !removed.empty())
            AttemptWrite(folder, [&] { changes.Commit(); });
        // A name enters replaced only if incoming has it, and both sets ignore case, so the
        // unsigned subtraction can't wrap: 5 incoming files, 2 of them present before, give 3
        // added and 2 replaced.
        return Format(LogLines::AddedReplacedRemoved.English, incoming.size() - replaced.size(), replaced.size(),
                      removed.size());
    }
};

/// Ceilings name folders of the machine that exported them.
void WarnOfForeignCeilings(const TSettingsFolder& AData)
{
    const auto config = AData.ReadObject(SettingsConfigFile).value_or(TJson());
    for (const auto& entry : config["packageDetection"]["ceilings"].Items()) {
        const auto ceiling = Trim(entry.Text());
        const auto expansion = TPathResolver::TryExpandMacros(ceiling);
        // A ceiling with an unknown macro has no usable path, so the folder test is skipped for
        // it. Both findings are mere warnings; the imported value stays.
        if (!expansion)
            LOG.Log(Format(LogLines::SettingsImportTheMacroOf.English, expansion.Missing, ceiling), llWarning);
        else if (!ceiling.empty() && !LocateDirectory(expansion.Text))
            LOG.Log(Format(LogLines::SettingsImportTheCeilingDoes.English, expansion.Text), llWarning);
    }
}

} // namespace

void TSettingsBundle::ImportFrom(const std::string& ASource, const TSettingsParts& AParts, TSettingsImportMode AMode,
                                 bool ABackup)
{
    // Cleared first, so that after a failed import BackupFile doesn't name the backup of an
    // earlier one.
    FBackupFile.clear();
    const auto package = TSettingsPackage::Read(ExpandFileNameCase(ASource));
    const auto& parts = AParts.empty() ? package.Parts : AParts;
    TSettingsParts missing;
    // Needs both ranges sorted, which the sets are. Asking for stDetection and stPackageMap from a
    // package with only stPackageMap leaves stDetection as missing.
    std::ranges::set_difference(parts, package.Parts, std::inserter(missing, missing.end()));
    if (!missing.empty())
        throw EArgumentException(Format(LogLines::PackageLacksParts.English, ASource, PartNames(missing)));

    // Comes after the checks and before the first change. If the backup fails, its exception ends
    // the import with the settings untouched.
    if (ABackup)
        WriteBackup();
    CreateSettingsFolder(FDataDir);
    const TSettingsFolder data(FDataDir);
    const TImport run{data, package, AMode};
    if (const auto configParts = ConfigPartsOf(parts); !configParts.empty())
        run.ImportConfig(configParts);
    if (parts.contains(stPackageMap))
        LogOutcome(stPackageMap, AMode == simMerge ? run.MergeMap() : run.ReplaceMap());
    for (const auto part : FolderPartsOf(parts))
        LogOutcome(part, run.ImportFolder(DefinitionOf(part)));

    LOG.Log(
        Format(LogLines::SettingsImportedIntoFrom.English, FDataDir, ASource, ImportModeName(AMode), PartNames(parts)));
    // Reads the configuration back from the data folder, so it has to run after ImportConfig.
    if (parts.contains(stDetection))
        WarnOfForeignCeilings(data);
}

void TSettingsBundle::WriteBackup()
{
    auto stamp = UtcTimestamp();
    // A colon isn't allowed in a Windows file name; 12:30:05 becomes 123005.
    std::erase_if(stamp, [](char character) { return character == '-' || character == ':'; });
    const auto stem = CombinePath(TSettingsFolder(FDataDir).PathOf("Backups"), "settings-" + stamp);
    auto path = stem + ".zip";
    // Avoids the name of an existing backup: a second one with the same stamp ends in "-2.zip", a
    // third in "-3.zip".
    for (int number = 2; PathExists(path); ++number)
        path = fmt::format("{}-{}.zip", stem, number);
    ExportTo(path, {});
    // Set only once the export has succeeded, so BackupFile never names a file that failed to be
    // written.
    FBackupFile = path;
    LOG.Log(Format(LogLines::SettingsBackupWritten.English, path));
}

} // namespace Kelm::Sbom
