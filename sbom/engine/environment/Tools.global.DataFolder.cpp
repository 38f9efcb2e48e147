/*
 * Resolves the data folders and, on the first use of the default one, copies in data from the
 * former per-user locations. One state object holds the overrides and remembers what has been
 * announced. The other folders derive from GetDataDir unless overridden, so asking for them can
 * start the takeover too. Existing data in the new place takes precedence, and a failed copy is
 * logged without stopping the rest.
 */
#include "sbom/engine/environment/Tools.global.DataFolder.h"

#include "platform/os/Directory.h"
#include "platform/os/Environment.h"
#include "platform/os/FileWrite.h"
#include "platform/os/OsError.h"
#include "platform/os/Path.h"
#include "sbom/engine/log/SbomLog.h"
#include "sbom/engine/log/SbomLogLines.h"

#include <algorithm>
#include <utility>

namespace Kelm::Sbom {

namespace {

constexpr auto VendorFolder = "Quarnel Systems";
constexpr auto SbomFolder = "KELM SBOM";
constexpr auto VirtualSbomFolder = "VirtualSBOM";
constexpr auto ExternalModulesFolder = "ExternalModules";

// An empty folder text means that no override is set. The last two members keep log lines, and for
// the default folder the takeover, from repeating.
struct TFolders
{
    std::string DataDir;
    std::string VirtualSbomDir;
    std::string ExternalModulesDir;
    std::string AnnouncedDataDir;
    bool DefaultAnnounced = false;
} Folders;

bool HaveSameBytes(const std::string& AFirst, const std::string& ASecond)
{
    const auto first = TryReadFileBytes(AFirst);
    // A file that cannot be read counts as different, whichever of the two it is.
    return first && first == TryReadFileBytes(ASecond);
}

void LogSuperseded(const std::string& ALegacy, const std::string& ATarget)
{
    LOG.Log(Format(LogLines::SBOMDataIsNoLonger.English, ALegacy, ATarget));
}

bool TryCopy(const std::string& ALegacy, const std::string& ATarget)
{
    try {
        // Folders come into being only here, right before a file is copied into them.
        ForceDirectories(ExtractFileDir(ATarget));
        CopyFile(ALegacy, ATarget);
        return true;
    } catch (const EOSError& error) {
        LOG.Log(Format(LogLines::SBOMDataCouldNotBe.English, ALegacy, ATarget, error.what()), llError);
        return false;
    }
}

int TakeOverFile(const std::string& ALegacy, const std::string& ATarget)
{
    if (!FileExists(ALegacy))
        return 0;
    // An existing target is never overwritten. The log line appears only when the contents differ,
    // so an unchanged copy from an earlier run stays quiet.
    if (FileExists(ATarget)) {
        if (!HaveSameBytes(ALegacy, ATarget))
            LogSuperseded(ALegacy, ATarget);
        return 0;
    }
    if (!TryCopy(ALegacy, ATarget))
        return 0;
    LOG.Log(Format(LogLines::SBOMDataTakenOverInto.English, ALegacy, ATarget));
    return 1;
}

int TakeOverFolder(const std::string& ALegacy, const std::string& ATarget)
{
    const auto files = ListFiles(ALegacy, "*", TSearchDepth::sdRecursive);
    if (files.empty())
        return 0;
    const auto targetOf = [&](const std::string& AFile) {
        // Keeps the structure below the folder: "a/b.json" under the former folder becomes
        // "a/b.json" under the new one.
        return CombinePath(ATarget, ExtractRelativePath(ALegacy, AFile));
    };
    // The folder is taken over as a whole or not at all: a single file anywhere in the target
    // rules out copying, so old and new data are not mixed. Additional files in the target do not
    // count as a difference.
    if (!ListFiles(ATarget, "*", TSearchDepth::sdRecursive).empty()) {
        if (!std::ranges::all_of(files, [&](const auto& AFile) { return HaveSameBytes(AFile, targetOf(AFile)); }))
            LogSuperseded(ALegacy, ATarget);
        return 0;
    }
    int copied = 0;
    // With three files of which one fails, the log reports 2 of 3 and the result is 2.
    for (const auto& file : files)
        copied += TryCopy(file, targetOf(file)) ? 1 : 0;
    LOG.Log(Format(LogLines::SBOMDataOfFilesOf.English, copied, files.size(), ALegacy, ATarget));
    return copied;
}

} // namespace

void SetDataDirOverride(std::string AFolder)
{
    Folders.DataDir = std::move(AFolder);
}

void SetVirtualSBOMDirOverride(std::string AFolder)
{
    Folders.VirtualSbomDir = std::move(AFolder);
}

void SetExternalModulesDirOverride(std::string AFolder)
{
    Folders.ExternalModulesDir = std::move(AFolder);
}

void ResetDataFolders()
{
    // Forgets the announcements as well, so the next request for the default folder logs and
    // migrates again.
    Folders = {};
}

std::string GetDataDir()
{
    if (!Folders.DataDir.empty()) {
        // Logs when the override differs from the one last announced: requests under A, A, B give
        // two lines. No former data is taken over into an override.
        if (std::exchange(Folders.AnnouncedDataDir, Folders.DataDir) != Folders.DataDir)
            LOG.Log(Format(LogLines::SBOMDataFolderSetForThisRun.English, Folders.DataDir));
        return Folders.DataDir;
    }
    auto folder = CombinePath(GetCommonAppDataDir(), VendorFolder, SbomFolder);
    // The flag is set before the work, so a nested request would not start a second takeover. If
    // GetCommonAppDataDir raises, it remains unset and a later call tries again.
    if (!std::exchange(Folders.DefaultAnnounced, true)) {
        LOG.Log(Format(LogLines::SBOMDataFolder.English, folder));
        MigrateLegacyData(folder, AppDataFolder());
    }
    return folder;
}

std::string GetConfigDir()
{
    return GetDataDir();
}

std::string GetVirtualSBOMDir()
{
    // With its own override, this does not touch the data folder, so it starts no takeover.
    return Folders.VirtualSbomDir.empty() ? CombinePath(GetDataDir(), VirtualSbomFolder) : Folders.VirtualSbomDir;
}

std::string GetExternalModulesDir()
{
    return Folders.ExternalModulesDir.empty() ? CombinePath(GetDataDir(), ExternalModulesFolder)
                                              : Folders.ExternalModulesDir;
}

std::string GetCommonAppDataDir()
{
    auto folder = ProgramDataFolder();
    if (folder.empty())
        throw EInOutError(std::string(LogLines::NoProgramDataFolder.English));
    return folder;
}

int MigrateLegacyData(std::string_view ADataDir, std::string_view AUserAppData)
{
    // Without this folder the former paths would be relative and depend on the current directory.
    if (AUserAppData.empty())
        return 0;
    const auto legacy = CombinePath(AUserAppData, VendorFolder);
    int copied = 0;
    // The two kinds have different origins: the files come from the tools' folder, the directories
    // from the SBOM folder beside it.
    for (const auto* file : {"config.json", "package-map.json"})
        copied += TakeOverFile(CombinePath(legacy, "KELM Delphi Tools", file), CombinePath(ADataDir, file));
    for (const auto* folder : {VirtualSbomFolder, ExternalModulesFolder})
        copied += TakeOverFolder(CombinePath(legacy, SbomFolder, folder), CombinePath(ADataDir, folder));
    return copied;
}

} // namespace Kelm::Sbom
