/*
 * File access for settings import and export: looks up names regardless of case, turns failures
 * into ESettingsBundleWrite and stages writes. TSettingsChanges first puts new content on disk
 * through Write and makes it take effect in Apply.
 */
#include "sbom/engine/settings/SettingsFolder.h"

#include "platform/os/CaseBlind.h"
#include "platform/os/Directory.h"
#include "platform/os/Path.h"
#include "sbom/engine/document/Tools.global.Files.h"
#include "sbom/engine/log/SbomLogLines.h"
#include "sbom/engine/settings/SettingsBundle.h"

namespace Kelm::Sbom {
namespace {

// Returns what the action returns. Exceptions not derived from Exception pass through unchanged.
template <typename TAction>
auto Attempt(const Loc::TWording& AFailure, const std::string& APath, TAction AAction)
{
    try {
        return AAction();
    } catch (const Exception& error) {
        throw ESettingsBundleWrite(Format(RuntimePattern(AFailure.English), APath, error.what()));
    }
}

} // namespace

std::string TSettingsFolder::PathOf(std::string_view AName) const
{
    // Takes only the last component of the resolved path, so FPath keeps its own spelling. AName
    // must therefore be a single name without folders.
    return CombinePath(FPath, ExtractFileName(ResolvePathCase(CombinePath(FPath, AName))));
}

TStringArray TSettingsFolder::FilesOf(const TSettingsPartDef& APart) const
{
    const auto folder = PathOf(APart.Folder);
    if (!DirectoryExists(folder))
        return {};
    TStringArray names;
    for (const auto& entry : Attempt(LogLines::CannotRead, folder, [&] { return ListDirectory(folder); })) {
        if (entry.IsFile && APart.OwnsFile(entry.Name))
            names.push_back(entry.Name);
    }
    return names;
}

std::optional<TJson> TSettingsFolder::ReadObject(std::string_view AName) const
{
    const auto path = PathOf(AName);
    if (!FileExists(path))
        return std::nullopt;
    return Attempt(LogLines::CannotRead, path, [&] { return LoadJsonObject(path); });
}

std::string ReadSettingsFile(const std::string& APath)
{
    return Attempt(LogLines::CannotRead, APath, [&] { return ReadFileBytes(APath); });
}

void CreateSettingsFolder(const std::string& APath)
{
    Attempt(LogLines::CannotWrite, APath, [&] { ForceDirectories(APath); });
}

void TSettingsChanges::Write(const std::string& APath, std::string_view ABytes)
{
    Attempt(LogLines::CannotWrite, APath, [&] {
        ForceDirectories(ExtractFileDir(APath));
        // The replacement is added before its path, so if its constructor throws, both lists still
        // match index by index, as Apply needs.
        auto& file = FStaged.emplace_back(APath);
        FStagedPaths.push_back(APath);
        file.Write(ABytes);
        file.Flush();
    });
}

void TSettingsChanges::Apply()
{
    // Files are committed one after another; if one fails, those before it stay replaced and no
    // deletion has begun.
    for (std::size_t i = 0; i < FStaged.size(); ++i) {
        Attempt(LogLines::CannotWrite, FStagedPaths[i], [&] { FStaged[i].Commit(); });
        // A path that was also written leaves the deletion list, or the loop below would delete
        // the new file.
        FDoomed.erase(FStagedPaths[i]);
    }
    for (const auto& path : FDoomed)
        Attempt(LogLines::CannotDelete, path, [&] { DeleteFile(path); });
}

void AttemptWrite(const std::string& APath, const std::function<void()>& AWrite)
{
    Attempt(LogLines::CannotWrite, APath, AWrite);
}

void WriteSettingsFile(const std::string& APath, std::string_view ABytes)
{
    TSettingsChanges changes;
    changes.Write(APath, ABytes);
    changes.Apply();
}

} // namespace Kelm::Sbom
