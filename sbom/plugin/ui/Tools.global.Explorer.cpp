/*
 * File helpers for the plug-in's windows that log failures instead of throwing them: one shows a
 * path in the file manager, the other deletes a list of files and returns the failures as text.
 */
#include "sbom/plugin/ui/Tools.global.Explorer.h"

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "platform/os/FileManager.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/os/ShellOpen.h"
#include "sbom/engine/log/SbomLog.h"
#include "sbom/plugin/SBOM.EngineLog.h"

#include <fmt/format.h>

namespace Kelm::Sbom {
namespace {

/// What the desktop opens for the path, or nothing.
std::optional<std::string> FolderToOpen(const std::string& APath)
{
    if (DirectoryExists(APath))
        return APath;
    // A path that no longer exists still leads to its parent folder, if that is there.
    if (const auto folder = ExtractFileDir(APath); !folder.empty() && DirectoryExists(folder))
        return folder;
    return std::nullopt;
}

} // namespace

void ShowInExplorer(const std::string& APath)
{
    if (FileExists(APath) && ShowItemInFileManager(APath))
        return;
    const auto folder = FolderToOpen(APath);
    // As with ShellExecute on Windows, results up to 32 mean failure.
    if (!folder || ShellOpen(*folder) <= 32)
        LOG.Log(Loc::FormatBoth("Log.ExplorerFailed", "[ShowInExplorer] Failed to open: %s", APath), llError);
}

std::string DeleteFiles(const TStringArray& AFiles, const std::string& AContext)
{
    std::string failures;
    for (const auto& file : AFiles) {
        if (!FileExists(file))
            continue;
        // Caught per file, so one locked file does not keep the rest from being deleted.
        try {
            DeleteFile(file);
        } catch (const std::exception& error) {
            LOG.Log(
                Loc::FormatBoth("Log.NotDeleted", "[%s] %s NOT deleted: %s", AContext, file, EngineErrorText(error)),
                llError);
            // The leading line break lets a caller append the result to a sentence; it stays empty
            // when nothing failed.
            failures += "\r\n" + file + ": " + EngineErrorText(error).Shown;
        }
    }
    return failures;
}

} // namespace Kelm::Sbom
