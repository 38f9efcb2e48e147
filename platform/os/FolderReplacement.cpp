#include "platform/os/FolderReplacement.h"

#include "platform/os/Directory.h"
#include "platform/os/FileDescriptor.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Files.h"
#include "platform/os/Native.h"
#include "platform/os/OwnerTag.h"
#include "platform/os/Path.h"
#include "platform/os/WriteGuard.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <utility>

namespace Kelm {
namespace {

using Native::Fail;
using Native::MayWrite;
using enum TWriteStep;

std::optional<struct stat> EntryFacts(const std::string& APath)
{
    struct stat facts
    {};
    return lstat(APath.c_str(), &facts) == 0 ? std::optional(facts) : std::nullopt;
}

bool IsRegularFile(const std::string& APath)
{
    const auto facts = EntryFacts(APath);
    return facts && S_ISREG(facts->st_mode);
}

std::vector<TDirectoryEntry> ListOthers(const std::string& AFolder)
{
    auto entries = TryListDirectory(AFolder).value_or(std::vector<TDirectoryEntry>());
    std::erase_if(entries, [](const TDirectoryEntry& AEntry) { return IsRegularFile(AEntry.Path); });
    return entries;
}

/// Folders, links and the like are not linked into a stage: they move back from the old content after the swap.
/// Throws when one cannot, so that the old content, which still holds it, is not removed.
void MoveBackOthers(const std::string& AFrom, const std::string& AInto)
{
    for (const auto& entry : ListOthers(AFrom)) {
        const auto target = CombinePath(AInto, entry.Name);
        if (EntryFacts(target))
            Fail<EInOutError>("move \"" + entry.Path + "\" back to", target, EEXIST);
        if (!MayWrite(wsRename, target) || rename(entry.Path.c_str(), target.c_str()) != 0)
            Fail<EInOutError>("move \"" + entry.Path + "\" back to", target);
    }
}

} // namespace

TFolderReplacement::TFolderReplacement(std::string_view AFolder)
    : FFolder(ExpandFileName(ExcludeTrailingPathDelimiter(AFolder)))
{
    RemoveReplacementLeftovers(ExtractFileDir(FFolder));
    auto stage = FFolder + '.' + NewOwnerTag() + ".tmp";
    if (!MayWrite(wsMakeDirectory, FFolder) || mkdir(stage.c_str(), 0777) != 0)
        Fail<EFCreateError>("create folder", AFolder);
    FStage = std::move(stage);
}

TFolderReplacement::~TFolderReplacement()
{
    std::error_code ignored;
    if (!FStage.empty())
        std::filesystem::remove_all(FStage, ignored);
    RemoveReplaced();
}

void TFolderReplacement::Write(std::string_view AName, std::string_view ABytes)
{
    const auto target = CombinePath(FFolder, AName);
    const auto path = CombinePath(FStage, AName);
    TFileDescriptor file;
    if (MayWrite(wsCreate, target))
        file.Reset(open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!file)
        Fail<EFCreateError>("create file", target);
    if (!MayWrite(wsWrite, target) || !Native::WriteAll(file.Get(), ABytes))
        Fail<EWriteError>("write file", target);
    FWritten.emplace(AName);
}

void TFolderReplacement::Drop(std::string_view AName)
{
    FDropped.emplace(AName);
}

/// A folder or link of the folder that the new content writes a file over would have nowhere to move back to.
void TFolderReplacement::RefuseOthersInTheWay() const
{
    for (const auto& entry : ListOthers(FFolder))
        if (FWritten.contains(entry.Name) && !FDropped.contains(entry.Name))
            Fail<EFCreateError>("create file", entry.Path, EEXIST);
}

void TFolderReplacement::CarryOverFiles() const
{
    for (const auto& entry : TryListDirectory(FFolder).value_or(std::vector<TDirectoryEntry>())) {
        if (FWritten.contains(entry.Name) || FDropped.contains(entry.Name) || !IsRegularFile(entry.Path))
            continue;
        const auto copy = CombinePath(FStage, entry.Name);
        if (!MayWrite(wsCreate, entry.Path))
            Fail<EFCreateError>("create file", entry.Path);
        // Not every file system has links.
        if (link(entry.Path.c_str(), copy.c_str()) != 0)
            CopyFile(entry.Path, copy, TIfExists::ieReplace);
    }
}

/// The files that the swap replaces, takes away or carries over under a name of the new folder, as the folder's names
/// lead to them now: the folder may be a link, and a file of it another name of one that the guard keeps from every
/// writer.
void TFolderReplacement::RequireUnguarded() const
{
    auto names = FWritten;
    names.insert(FDropped.begin(), FDropped.end());
    for (const auto& entry : TryListDirectory(FFolder).value_or(std::vector<TDirectoryEntry>()))
        if (IsRegularFile(entry.Path))
            names.insert(entry.Name);
    for (const auto& name : names) {
        const auto path = CombinePath(FFolder, name);
        const auto facts = GetFileFacts(path);
        if (auto refusal = WriteGuardRefusal({path, path, facts ? std::optional(facts->Identity) : std::nullopt});
            !refusal.empty())
            throw EFCreateError(refusal, ErrorAccessDenied);
    }
}

void TFolderReplacement::Commit()
{
    RequireUnguarded();
    RefuseOthersInTheWay();
    CarryOverFiles();
    const TFileDescriptor stage(open(FStage.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!stage || !MayWrite(wsFlush, FFolder) || syncfs(stage.Get()) != 0)
        Fail<EWriteError>("flush folder", FFolder);
    const auto old = EntryFacts(FFolder);
    if (old)
        fchmod(stage.Get(), old->st_mode & 07777);
    if (!MayWrite(wsRename, FFolder) ||
        renameat2(AT_FDCWD, FStage.c_str(), AT_FDCWD, FFolder.c_str(), old ? RENAME_EXCHANGE : RENAME_NOREPLACE) != 0)
        Fail<EInOutError>("replace folder", FFolder);
    // The stage's name holds the old content now.
    FReplaced = std::exchange(FStage, {});
    if (const TFileDescriptor parent(open(ExtractFileDir(FFolder).c_str(), O_RDONLY | O_CLOEXEC)); parent)
        fsync(parent.Get());
    RemoveReplaced();
}

void TFolderReplacement::RemoveReplaced() noexcept
{
    if (FReplaced.empty())
        return;
    try {
        // A dropped link is not linked into the stage either, and would move back with the folders.
        for (const auto& name : FDropped)
            if (const auto path = CombinePath(FReplaced, name); IsSymbolicLink(path))
                DeleteFile(path);
        RemoveAbandonedStage(FReplaced, FFolder);
        FReplaced.clear();
    } catch (const std::exception&) {
        // The new content is in place. The old stays for the destructor, and else for the next replacement of the
        // folder, which removes it first.
    }
}

void RemoveAbandonedStage(const std::string& AStage, const std::string& AFolder)
{
    if (EntryFacts(AFolder))
        MoveBackOthers(AStage, AFolder);
    DeleteTree(AStage);
}

} // namespace Kelm
