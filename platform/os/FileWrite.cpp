#include "platform/os/FileWrite.h"

#include "platform/os/AppendFile.h"
#include "platform/os/Directory.h"
#include "platform/os/FileReader.h"
#include "platform/os/Files.h"
#include "platform/os/FolderReplacement.h"
#include "platform/os/Native.h"
#include "platform/os/OwnerTag.h"
#include "platform/os/Path.h"
#include "platform/os/TempFolder.h"
#include "platform/os/WriteGuard.h"
#include "platform/runtime/Failure.h"
#include "platform/runtime/Text.h"

#include <fmt/format.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <set>

namespace Kelm {
namespace {

using Native::Fail;
using Native::MayWrite;
using Native::SystemPath;
using enum TWriteStep;

constexpr mode_t PermissionBits = 07777;

/// Throws the write guard's refusal of the target before anything is changed.
template <typename TError = EInOutError>
void RequireUnguarded(const TWriteTarget& ATarget)
{
    if (auto refusal = WriteGuardRefusal(ATarget); !refusal.empty())
        throw TError(refusal, ErrorAccessDenied);
}

/// A path that names what the descriptor holds, or an entry of the folder that it holds, also after the names that
/// led there have changed.
std::string ThroughDescriptor(int ADescriptor, std::string_view AName = {})
{
    auto path = fmt::format("/proc/self/fd/{}", ADescriptor);
    if (!AName.empty())
        path.append("/").append(AName);
    return path;
}

TFileIdentity IdentityOf(const struct stat& AFacts)
{
    return {AFacts.st_dev, AFacts.st_ino};
}

/// The target that the guard judges when the change acts on the object that it has opened.
TWriteTarget OpenedTarget(std::string_view AName, int ADescriptor)
{
    struct stat facts
    {};
    const bool known = fstat(ADescriptor, &facts) == 0;
    return {std::string(AName), ThroughDescriptor(ADescriptor),
            known ? std::optional(IdentityOf(facts)) : std::nullopt};
}

/// What the entry of the held folder leads to now; nothing when it is not there.
std::optional<TFileIdentity> IdentityAt(int AFolder, const char* AName)
{
    struct stat facts
    {};
    return fstatat(AFolder, AName, &facts, 0) == 0 ? std::optional(IdentityOf(facts)) : std::nullopt;
}

/// Asks the guard once more about an entry that leads elsewhere than when it was judged: another process may have
/// renamed another name of a guarded file into it meanwhile. What remains is the moment between this look and the
/// system call that follows it.
void RequireAsJudged(std::string_view AName, int AFolder, const char* AEntry,
                     const std::optional<TFileIdentity>& AJudged)
{
    if (const auto now = IdentityAt(AFolder, AEntry); now != AJudged)
        RequireUnguarded({std::string(AName), ThroughDescriptor(AFolder, AEntry), now});
}

/// An entry whose folder is held open from the guard's look to the system call, which acts relative to that handle:
/// a folder along the name swapped for a link meanwhile changes nothing of which entry the call reaches.
class THeldEntry
{
public:
    /// Takes a system path. Empty, with errno set, when its folder is not there.
    explicit THeldEntry(std::string_view APath) : FName(ExtractFileName(ExcludeTrailingPathDelimiter(APath)))
    {
        const auto folder = ExtractFileDir(ExcludeTrailingPathDelimiter(APath));
        if (FName.empty())
            errno = ENOENT;
        else
            FFolder.Reset(open(folder.empty() ? "." : folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    }

    explicit operator bool() const { return static_cast<bool>(FFolder); }
    int Folder() const { return FFolder.Get(); }
    const char* Name() const { return FName.c_str(); }

    /// What the guard judges: the entry, and what it leads to now.
    TWriteTarget Target(std::string_view AGivenName) const
    {
        return {std::string(AGivenName), ThroughDescriptor(FFolder.Get(), FName), IdentityAt(FFolder.Get(), Name())};
    }

private:
    std::string FName;
    TFileDescriptor FFolder;
};

constexpr std::string_view TemporarySuffix = ".tmp";

/// The start of the names of the target's temporary files, "<name>.".
std::string TemporaryStemOf(const std::string& ATarget)
{
    constexpr std::size_t longestStem = 200; // leaves room for the suffix in a name of 255 bytes
    return ExtractFileName(ATarget).substr(0, longestStem) + '.';
}

std::string TemporaryNameFor(const std::string& ATarget, std::string_view ATag)
{
    const auto tag = ATag.empty() ? NewOwnerTag() : std::string(ATag);
    return ExtractFilePath(ATarget) + TemporaryStemOf(ATarget) + tag + std::string(TemporarySuffix);
}

/// The name that "<name>.<tag>.tmp" stands beside, when a replacement whose process has ended left it; else empty.
/// With AStem, only a leftover of "<AStem><tag>.tmp" counts.
std::string_view LeftoverOf(std::string_view AName, std::string_view AStem)
{
    if (!AName.ends_with(TemporarySuffix) || !AName.starts_with(AStem))
        return {};
    AName.remove_suffix(TemporarySuffix.size());
    const auto dot = AName.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || (!AStem.empty() && dot + 1 != AStem.size()) ||
        !IsAbandonedOwnerTag(AName.substr(dot + 1)))
        return {};
    return AName.substr(0, dot);
}

/// Reads names only: a folder of thousands of files is passed at every write.
void RemoveLeftovers(const std::string& AFolder, std::string_view AStem)
{
    const std::unique_ptr<DIR, int (*)(DIR*)> folder(opendir(AFolder.empty() ? "." : AFolder.c_str()), closedir);
    if (!folder)
        return;
    while (const auto* entry = readdir(folder.get())) {
        const auto original = LeftoverOf(entry->d_name, AStem);
        if (original.empty())
            continue;
        const auto path = CombinePath(AFolder, entry->d_name);
        struct stat facts
        {};
        if (lstat(path.c_str(), &facts) != 0 || !MayWrite(wsDelete, path))
            continue;
        try {
            if (S_ISDIR(facts.st_mode))
                RemoveAbandonedStage(path, CombinePath(AFolder, original));
            else
                unlink(path.c_str());
        } catch (const EOSError&) {
            // Another process may be removing it too; what stays goes next time.
        }
    }
}

constexpr std::string_view FolderNotesPrefix = "replacing-";

/// The folders in which this process replaces files, noted once each in "replacing-<process id>.txt" in the user's
/// temporary folder before the first replacement there, so that a later start can tidy up folders that it does not
/// open itself when this process is killed. The note goes when the process ends normally.
class TFolderNotes
{
public:
    TFolderNotes() = default;
    TFolderNotes(const TFolderNotes&) = delete;
    TFolderNotes& operator=(const TFolderNotes&) = delete;
    ~TFolderNotes()
    {
        if (FProcess == CurrentProcessId())
            unlink(FPath.c_str());
    }

    /// Never throws, and passes the write seam by: without the note, a leftover goes with the next write of its file.
    void Note(const std::string& AFolder) noexcept
    {
        try {
            const std::lock_guard lock(FLock);
            // A forked child notes its folders anew, under its own id.
            if (const int process = CurrentProcessId(); process != FProcess) {
                FNoted.clear();
                FPath = CombinePath(UserTemporaryFolder(), fmt::format("{}{}.txt", FolderNotesPrefix, process));
                FProcess = process;
            }
            if (AFolder.empty() || AFolder.find('\n') != std::string::npos || FNoted.contains(AFolder))
                return;
            const TFileDescriptor file(open(FPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600));
            if (file && Native::WriteAll(file.Get(), AFolder + '\n'))
                FNoted.insert(AFolder);
        } catch (...) {
            // No temporary folder of the user's: nothing is noted.
        }
    }

private:
    std::mutex FLock;
    std::set<std::string> FNoted;
    std::string FPath;
    int FProcess = 0;
};

TFolderNotes& FolderNotes()
{
    static TFolderNotes notes;
    return notes;
}

/// Makes a rename durable. Some file systems cannot, a folder that may be written but not read cannot be opened for
/// it, and the file is in place anyway, so a failure is not reported.
void FlushFolder(int AFolder)
{
    if (const TFileDescriptor readable(openat(AFolder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)); readable)
        fsync(readable.Get());
}

/// Renames the entry of one held folder to that of another, AT_FDCWD standing for the working folder; the seam hears
/// of ATargetPath. False, with errno set, on failure.
bool RenameBetween(int ASourceFolder, const char* ASource, int ATargetFolder, const char* ATarget,
                   const std::string& ATargetPath, TIfExists AIfExists)
{
    if (!MayWrite(wsRename, ATargetPath))
        return false;
    if (AIfExists == TIfExists::ieFail) {
        if (renameat2(ASourceFolder, ASource, ATargetFolder, ATarget, RENAME_NOREPLACE) == 0)
            return true;
        if (errno != EINVAL)
            return false;
        // Network file systems do not know the flag.
        struct stat existing
        {};
        if (fstatat(ATargetFolder, ATarget, &existing, AT_SYMLINK_NOFOLLOW) == 0) {
            errno = EEXIST;
            return false;
        }
    }
    return renameat(ASourceFolder, ASource, ATargetFolder, ATarget) == 0;
}

bool RenameIn(int AFolder, const std::string& ASource, const std::string& ATarget, const std::string& ATargetPath,
              TIfExists AIfExists)
{
    return RenameBetween(AFolder, ASource.c_str(), AFolder, ATarget.c_str(), ATargetPath, AIfExists);
}

/// The folder of a replacement's target, held by a handle that needs no right to read it: a folder that may be
/// written but not listed takes files as before.
TFileDescriptor OpenFolderOf(const std::string& ATarget, std::string_view ANamed)
{
    if (ATarget.empty())
        Fail<EFCreateError>("create file", ANamed, ENOENT);
    const auto folder = ExtractFileDir(ATarget);
    TFileDescriptor descriptor(open(folder.empty() ? "." : folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!descriptor)
        Fail<EFCreateError>("create file", ANamed);
    return descriptor;
}

/// The file that a replacement of the name writes: a link's target.
std::string ReplacedFileOf(std::string_view ATarget)
{
    return IsSymbolicLink(ATarget) ? RealPath(ATarget) : SystemPath(ATarget);
}

/// The file or folder of the name, held without a right to read or write it and asked about once held, so that a
/// change of its attributes acts on what the guard judged; empty, with errno set, when it is not there.
TFileDescriptor OpenForAttributes(std::string_view AName)
{
    TFileDescriptor object(open(SystemPath(AName).c_str(), O_PATH | O_CLOEXEC));
    if (object)
        RequireUnguarded(OpenedTarget(AName, object.Get()));
    return object;
}

template <typename TChange>
void ChangeMode(std::string_view APath, TChange AChange)
{
    const auto object = OpenForAttributes(APath);
    struct stat status
    {};
    if (!object || fstat(object.Get(), &status) != 0 || !MayWrite(wsSetAttributes, SystemPath(APath)) ||
        chmod(ThroughDescriptor(object.Get()).c_str(), AChange(status.st_mode & PermissionBits)) != 0)
        Fail<EInOutError>("change the attributes of", APath);
}

/// The names in the folder that the descriptor holds, without "." and "..".
std::vector<std::string> NamesIn(int AFolder)
{
    std::vector<std::string> names;
    // The listing owns the copy of the handle once it has one.
    TFileDescriptor copy(dup(AFolder));
    const std::unique_ptr<DIR, int (*)(DIR*)> folder(copy ? fdopendir(copy.Get()) : nullptr, closedir);
    if (folder)
        copy.Release();
    while (const auto* entry = folder ? readdir(folder.get()) : nullptr)
        if (std::string_view name = entry->d_name; name != "." && name != "..")
            names.emplace_back(name);
    return names;
}

/// Calls AVisit(folder, name, path below the start, facts of the entry itself) for the entry of the held folder and,
/// inside a folder that is no link, for everything below it, the folder last. Each folder is held while its entries
/// are visited, so a folder swapped for a link meanwhile leads the walk nowhere else.
template <typename TVisit>
void ForEachEntry(int AFolder, const char* AName, const std::string& ABelow, const TVisit& AVisit)
{
    struct stat facts
    {};
    if (fstatat(AFolder, AName, &facts, AT_SYMLINK_NOFOLLOW) != 0)
        return;
    if (S_ISDIR(facts.st_mode)) {
        if (const TFileDescriptor folder(openat(AFolder, AName, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            folder) {
            for (const auto& name : NamesIn(folder.Get()))
                ForEachEntry(folder.Get(), name.c_str(), ABelow + '/' + name, AVisit);
        }
    }
    AVisit(AFolder, AName, ABelow, facts);
}

} // namespace

TFileReplacement::TFileReplacement(std::string_view ATarget, TFileAccess AAccess, std::string_view ATag)
    : FTarget(ReplacedFileOf(ATarget)), FFolder(OpenFolderOf(FTarget, ATarget))
{
    const auto name = ExtractFileName(FTarget);
    struct stat old
    {};
    const bool exists = fstatat(FFolder.Get(), name.c_str(), &old, 0) == 0;
    if (exists)
        FJudged = IdentityOf(old);
    // The rename at the end replaces this entry of the held folder.
    RequireUnguarded<EFCreateError>({std::string(ATarget), ThroughDescriptor(FFolder.Get(), name), FJudged});
    if (exists && S_ISDIR(old.st_mode))
        Fail<EFCreateError>("create file", ATarget, EISDIR);
    if (exists && (!S_ISREG(old.st_mode) || (old.st_mode & 0222) == 0))
        Fail<EFCreateError>("create file", ATarget, EACCES);

    const bool ownerOnly = AAccess == TFileAccess::faOwnerOnly;
    RemoveLeftovers(ExtractFileDir(FTarget), TemporaryStemOf(FTarget));
    FolderNotes().Note(ExtractFileDir(FTarget));
    auto temporary = TemporaryNameFor(FTarget, ATag);
    const auto temporaryName = ExtractFileName(temporary);
    if (!ATag.empty())
        unlinkat(FFolder.Get(), temporaryName.c_str(), 0);
    if (MayWrite(wsCreate, FTarget))
        FFile.Reset(openat(FFolder.Get(), temporaryName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                           ownerOnly || exists ? 0600 : 0666));
    if (!FFile)
        Fail<EFCreateError>("create file", ATarget);
    FTemporary = std::move(temporary);

    if (exists) {
        // Only the superuser may give a file away, and not every file system has modes: keep what can be kept.
        [[maybe_unused]] const int owned = fchown(FFile.Get(), old.st_uid, old.st_gid);
        if (!ownerOnly)
            fchmod(FFile.Get(), old.st_mode & PermissionBits);
    }
}

TFileReplacement::~TFileReplacement()
{
    if (!FTemporary.empty())
        unlinkat(FFolder.Get(), ExtractFileName(FTemporary).c_str(), 0);
}

void TFileReplacement::Write(std::string_view ABytes)
{
    if (!MayWrite(wsWrite, FTarget) || !Native::WriteAll(FFile.Get(), ABytes))
        Fail<EWriteError>("write file", FTarget);
}

void TFileReplacement::Flush()
{
    if (!FFile)
        return;
    if (!MayWrite(wsFlush, FTarget) || fsync(FFile.Get()) != 0)
        Fail<EWriteError>("flush file", FTarget);
    FFile.Reset();
}

void TFileReplacement::Close()
{
    FFile.Reset();
}

void TFileReplacement::RequireTargetAsJudged() const
{
    RequireAsJudged(FTarget, FFolder.Get(), ExtractFileName(FTarget).c_str(), FJudged);
}

void TFileReplacement::Commit()
{
    Flush();
    RequireTargetAsJudged();
    if (!RenameIn(FFolder.Get(), ExtractFileName(FTemporary), ExtractFileName(FTarget), FTarget, TIfExists::ieReplace))
        Fail<EInOutError>("replace file", FTarget);
    FTemporary.clear();
    FlushFolder(FFolder.Get());
}

bool TFileReplacement::CommitIfAbsent()
{
    Flush();
    RequireTargetAsJudged();
    if (!RenameIn(FFolder.Get(), ExtractFileName(FTemporary), ExtractFileName(FTarget), FTarget, TIfExists::ieFail)) {
        if (errno == EEXIST)
            return false;
        Fail<EFCreateError>("create file", FTarget);
    }
    FTemporary.clear();
    FlushFolder(FFolder.Get());
    return true;
}

void ReplaceFileBytes(std::string_view APath, std::string_view ABytes, TFileAccess AAccess)
{
    TFileReplacement replacement(APath, AAccess);
    replacement.Write(ABytes);
    replacement.Commit();
}

void RemoveReplacementLeftovers(std::string_view AFolder)
{
    RemoveLeftovers(SystemPath(ExcludeTrailingPathDelimiter(AFolder)), "");
}

void RemoveAbandonedReplacements()
{
    try {
        for (const auto& entry : TryListDirectory(UserTemporaryFolder()).value_or(std::vector<TDirectoryEntry>())) {
            if (entry.IsDirectory || entry.IsLink ||
                !HasProcessEnded(ProcessInName(entry.Name, FolderNotesPrefix, ".txt")))
                continue;
            for (const auto& folder : SplitLines(TryReadFileBytes(entry.Path).value_or("")))
                if (!folder.empty())
                    RemoveLeftovers(folder, "");
            unlink(entry.Path.c_str());
        }
    } catch (const EOSError&) {
        // No temporary folder of the user's, so no notes either.
    }
}

void ReplaceFileWith(std::string_view ATarget, std::string_view AFinished)
{
    const auto target = ReplacedFileOf(ATarget);
    const auto finished = SystemPath(AFinished);
    const THeldEntry entry(target);
    if (!entry)
        Fail<EInOutError>("replace file", ATarget);
    const auto judged = entry.Target(ATarget);
    RequireUnguarded(judged);
    struct stat old
    {};
    if (fstatat(entry.Folder(), entry.Name(), &old, 0) != 0 || !S_ISREG(old.st_mode))
        Fail<EInOutError>("replace file", ATarget, ENOENT);
    {
        const TFileDescriptor file(open(finished.c_str(), O_RDONLY | O_CLOEXEC));
        if (!file)
            Fail<EInOutError>("replace file", ATarget);
        [[maybe_unused]] const int owned = fchown(file.Get(), old.st_uid, old.st_gid);
        if (fchmod(file.Get(), old.st_mode & PermissionBits) != 0 || !MayWrite(wsFlush, target) ||
            fsync(file.Get()) != 0)
            Fail<EWriteError>("flush file", AFinished);
    }
    RequireAsJudged(ATarget, entry.Folder(), entry.Name(), judged.Identity);
    if (!RenameBetween(AT_FDCWD, finished.c_str(), entry.Folder(), entry.Name(), target, TIfExists::ieReplace))
        Fail<EInOutError>("replace file", ATarget);
    FlushFolder(entry.Folder());
}

bool CreateFileExclusive(std::string_view APath, std::string_view ABytes, TFileAccess AAccess)
{
    if (PathExists(APath))
        return false;
    TFileReplacement replacement(APath, AAccess);
    replacement.Write(ABytes);
    return replacement.CommitIfAbsent();
}

TAppendFile::TAppendFile(std::string_view APath) : FPath(APath)
{
    const auto path = SystemPath(APath);
    constexpr int flags = O_WRONLY | O_APPEND | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    // A file that is there is asked about once it is open, and a new one as the entry of the held folder that it
    // becomes, which no link can take beforehand: what the guard judged is what the appends reach. Another writer
    // that creates the file in between sends us round once more.
    for (int turn = 0; turn < 3 && MayWrite(wsCreate, path); ++turn) {
        if (FFile.Reset(open(path.c_str(), flags)); FFile) {
            RequireUnguarded<EFCreateError>(OpenedTarget(APath, FFile.Get()));
            break;
        }
        const THeldEntry entry(path);
        if (errno != ENOENT || !entry)
            break;
        RequireUnguarded<EFCreateError>(entry.Target(APath));
        if (FFile.Reset(openat(entry.Folder(), entry.Name(), flags | O_CREAT | O_EXCL, 0666)); FFile || errno != EEXIST)
            break;
    }
    struct stat status
    {};
    if (!FFile || fstat(FFile.Get(), &status) != 0)
        Fail<EFCreateError>("create file", APath);
    FIdentity = {status.st_dev, status.st_ino};
}

void TAppendFile::Append(std::string_view ABytes)
{
    if (!MayWrite(wsWrite, SystemPath(FPath)) || !Native::WriteAll(FFile.Get(), ABytes))
        Fail<EWriteError>("write file", FPath);
}

void AppendFileBytes(std::string_view APath, std::string_view ABytes)
{
    TAppendFile(APath).Append(ABytes);
}

void CopyFile(std::string_view ASource, std::string_view ATarget, TIfExists AIfExists, TFileAccess AAccess,
              TCopyKind AKind)
{
    TFileReader source(ASource);
    const bool isNew = !PathExists(ATarget);
    if (!isNew && AIfExists == TIfExists::ieFail)
        Fail<EFCreateError>("create file", ATarget, EEXIST);

    // A copy of a secret must not be more public than the secret.
    struct stat status
    {};
    const bool known = stat(SystemPath(ASource).c_str(), &status) == 0;
    const bool ownerOnly = AAccess == TFileAccess::faOwnerOnly;
    const bool isPrivate = ownerOnly || (isNew && known && (status.st_mode & 0077) == 0);
    TFileReplacement target(ATarget, isPrivate ? TFileAccess::faOwnerOnly : TFileAccess::faDefault);
    source.ReadBlocks([&](std::string_view block) { target.Write(block); });
    if (AKind == TCopyKind::ckScratch)
        target.Close();
    if (AIfExists == TIfExists::ieReplace)
        target.Commit();
    else if (!target.CommitIfAbsent())
        Fail<EFCreateError>("create file", ATarget, EEXIST);
    if (isNew && !ownerOnly && (status.st_mode & 0111) != 0)
        SetFileExecutable(ATarget);
}

void CopyTree(std::string_view ASource, std::string_view ATarget)
{
    if (!DirectoryExists(ASource))
        Fail<EInOutError>("copy folder", ASource, ENOTDIR);
    if (IsRealPathInside(ATarget, ASource))
        Fail<EInOutError>("copy a folder into itself,", ATarget, EINVAL);
    ForceDirectories(ATarget);
    WalkDirectory(ASource, [&](const TDirectoryEntry& entry) {
        const auto target = CombinePath(ATarget, ExtractRelativePath(ASource, entry.Path));
        if (entry.IsDirectory)
            ForceDirectories(target);
        else if (entry.IsFile)
            CopyFile(entry.Path, target, TIfExists::ieReplace);
        return TWalkAction::waContinue;
    });
}

void MoveFile(std::string_view ASource, std::string_view ATarget, TIfExists AIfExists)
{
    const THeldEntry source(SystemPath(ASource));
    const int sourceError = errno;
    const THeldEntry target(SystemPath(ATarget));
    const int targetError = errno;
    if (source)
        RequireUnguarded(source.Target(ASource));
    if (target)
        RequireUnguarded(target.Target(ATarget));
    const bool moved =
        source && target &&
        RenameBetween(source.Folder(), source.Name(), target.Folder(), target.Name(), SystemPath(ATarget), AIfExists);
    if (moved)
        return;
    const int error = !source ? sourceError : !target ? targetError : errno;
    if (error != EXDEV || !FileExists(ASource))
        Fail<EInOutError>("move \"" + ToSlashes(ASource) + "\" to", ATarget, error);
    const bool existed = PathExists(ATarget);
    CopyFile(ASource, ATarget, AIfExists);
    try {
        DeleteFile(ASource);
    } catch (const EOSError&) {
        // A file that stays where it was has not moved, so the copy goes; one that it replaced cannot come back.
        if (!existed)
            CatchFailure([&] { DeleteFile(ATarget); });
        throw;
    }
}

bool DeleteFile(std::string_view APath)
{
    const auto path = SystemPath(APath);
    const THeldEntry entry(path);
    struct stat facts
    {};
    if (path.empty() || !entry || fstatat(entry.Folder(), entry.Name(), &facts, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    RequireUnguarded(entry.Target(APath));
    // Removing a device or pipe would let the next writer create a plain file in its place.
    if (!S_ISREG(facts.st_mode) && !S_ISLNK(facts.st_mode) && !S_ISDIR(facts.st_mode))
        Fail<EInOutError>("delete", APath, EPERM);
    if (MayWrite(wsDelete, path) && unlinkat(entry.Folder(), entry.Name(), 0) == 0)
        return true;
    if (errno != ENOENT)
        Fail<EInOutError>("delete", APath);
    return false;
}

bool RemoveEmptyDirectory(std::string_view APath)
{
    const auto path = SystemPath(APath);
    const THeldEntry entry(path);
    if (entry)
        RequireUnguarded(entry.Target(APath));
    if (entry && MayWrite(wsDelete, path) && unlinkat(entry.Folder(), entry.Name(), AT_REMOVEDIR) == 0)
        return true;
    if (errno != ENOENT && errno != ENOTEMPTY && errno != EEXIST)
        Fail<EInOutError>("delete", APath);
    return false;
}

void DeleteTree(std::string_view APath)
{
    // With a trailing delimiter the system would follow a link.
    const auto tree = SystemPath(ExcludeTrailingPathDelimiter(APath));
    const THeldEntry root(tree);
    if (tree.empty() || !root)
        return;
    const auto ask = [&](int AFolder, const char* AName, const std::string& ABelow) {
        RequireUnguarded({tree + ABelow, ThroughDescriptor(AFolder, AName), IdentityAt(AFolder, AName)});
    };
    // Every entry is asked about before any goes, so that a refusal leaves the whole tree; one that is not what was
    // asked about when its turn comes is asked about again.
    std::map<std::string, TFileIdentity> asked;
    ForEachEntry(root.Folder(), root.Name(), "",
                 [&](int AFolder, const char* AName, const std::string& ABelow, const struct stat& AFacts) {
                     ask(AFolder, AName, ABelow);
                     asked.emplace(ABelow, IdentityOf(AFacts));
                 });
    ForEachEntry(root.Folder(), root.Name(), "",
                 [&](int AFolder, const char* AName, const std::string& ABelow, const struct stat& AFacts) {
                     if (const auto known = asked.find(ABelow);
                         known == asked.end() || known->second != IdentityOf(AFacts))
                         ask(AFolder, AName, ABelow);
                     const auto path = tree + ABelow;
                     if (!MayWrite(wsDelete, path) ||
                         (unlinkat(AFolder, AName, S_ISDIR(AFacts.st_mode) ? AT_REMOVEDIR : 0) != 0 && errno != ENOENT))
                         Fail<EInOutError>("delete", path);
                 });
}

void ForceDirectories(std::string_view APath)
{
    TNewFolders(APath).Keep();
}

TNewFolders::TNewFolders(std::string_view APath)
{
    // The folder of a file named without one is the working folder, which is there.
    if (APath.empty())
        return;
    auto path = SystemPath(ExcludeTrailingPathDelimiter(APath));
    if (path.empty())
        Fail<EInOutError>("create folder", APath, ENOENT);
    std::vector<std::string> missing;
    for (auto folder = std::move(path); !folder.empty() && !DirectoryExists(folder);) {
        missing.push_back(folder);
        if (auto parent = ExtractFileDir(folder); parent != folder)
            folder = std::move(parent);
        else
            break;
    }
    if (missing.empty())
        return;
    // The folder that takes the outermost new one is held from the guard's look on, and each new folder as it is
    // made, so that no link that takes a name meanwhile leads a folder elsewhere.
    const THeldEntry outermost(missing.back());
    if (!outermost)
        Fail<EInOutError>("create folder", APath);
    std::vector<std::string> names;
    for (auto folder = missing.rbegin(); folder != missing.rend(); ++folder)
        names.push_back(ExtractFileName(*folder));
    // A folder made in the place of a file that is not there yet would keep its owner from ever writing it.
    auto below = ThroughDescriptor(outermost.Folder());
    for (std::size_t index = 0; index < names.size(); ++index)
        RequireUnguarded({missing[missing.size() - 1 - index], below.append("/").append(names[index]), std::nullopt});
    TFileDescriptor held;
    int parent = outermost.Folder();
    for (std::size_t index = 0; index < names.size(); ++index) {
        const auto& folder = missing[missing.size() - 1 - index];
        const char* name = names[index].c_str();
        if (MayWrite(wsMakeDirectory, folder) && mkdirat(parent, name, 0777) == 0)
            FCreated.push_back(folder);
        else if (errno != EEXIST)
            FailAndRemoveCreated(APath);
        held.Reset(openat(parent, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!held)
            FailAndRemoveCreated(APath);
        parent = held.Get();
    }
}

void TNewFolders::FailAndRemoveCreated(std::string_view APath)
{
    const int error = errno;
    RemoveCreated();
    Fail<EInOutError>("create folder", APath, error);
}

TNewFolders::~TNewFolders()
{
    RemoveCreated();
}

void TNewFolders::RemoveCreated() noexcept
{
    for (auto folder = FCreated.rbegin(); folder != FCreated.rend(); ++folder)
        if (CatchFailure([&] { RemoveEmptyDirectory(*folder); }))
            break;
    FCreated.clear();
}

void SetFileModified(std::string_view APath, TFileTime ATime)
{
    const auto object = OpenForAttributes(APath);
    const auto seconds = std::chrono::floor<std::chrono::seconds>(ATime);
    const timespec times[] = {{0, UTIME_OMIT},
                              {seconds.time_since_epoch().count(), std::chrono::nanoseconds(ATime - seconds).count()}};
    if (!object || !MayWrite(wsSetAttributes, SystemPath(APath)) ||
        utimensat(AT_FDCWD, ThroughDescriptor(object.Get()).c_str(), times, 0) != 0)
        Fail<EInOutError>("change the attributes of", APath);
}

void SetFileReadOnly(std::string_view APath, bool AReadOnly)
{
    ChangeMode(APath, [&](mode_t mode) { return AReadOnly ? mode & ~mode_t{0222} : mode | 0200; });
}

void SetFileExecutable(std::string_view APath)
{
    ChangeMode(APath, [](mode_t mode) { return mode | (mode & 0444) >> 2; });
}

} // namespace Kelm
