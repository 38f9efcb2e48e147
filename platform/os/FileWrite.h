// Everything that changes the file system. Any thread.
//
// Each routine first asks the write guard of WriteGuard.h whether the name that it is given may be changed, and each
// step passes the seam of WriteSeam.h, where a test can make it fail. Failures are EOSError: EFCreateError when
// a file cannot be created, EWriteError when it cannot be written, EInOutError otherwise. No routine creates missing
// parent folders except ForceDirectories and CopyTree.
#pragma once

#include "platform/os/FileDescriptor.h"
#include "platform/os/Files.h"
#include "platform/os/OsError.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kelm {

/// Who may read a newly created file. faOwnerOnly (mode 0600) is also imposed on a file that is replaced.
enum class TFileAccess { faDefault, faOwnerOnly };

/// Creates or replaces a file so that readers, and the disk after a crash, see the old or the new content, whole.
/// Mode and owner are kept; a link keeps pointing at the replaced target. A read-only file is refused.
void ReplaceFileBytes(std::string_view APath, std::string_view ABytes, TFileAccess AAccess = TFileAccess::faDefault);

/// The steps of ReplaceFileBytes, for callers that stream, retry or word each failure themselves. The content goes to
/// "<target>.<GUID>.tmp", which the destructor removes unless Commit has succeeded; the GUID is an owner tag
/// (OwnerTag.h). What a killed process left so beside the target is removed first.
class TFileReplacement
{
public:
    /// ATag stands in for the GUID; a file of that name is then taken for the leftover of a crash and removed.
    explicit TFileReplacement(std::string_view ATarget, TFileAccess AAccess = TFileAccess::faDefault,
                              std::string_view ATag = {});
    ~TFileReplacement();
    TFileReplacement(const TFileReplacement&) = delete;
    TFileReplacement& operator=(const TFileReplacement&) = delete;

    void Write(std::string_view ABytes);
    /// Forces the content to disk; nothing can be written afterwards. Commit does this if the caller has not.
    void Flush();
    /// Ends the writing without forcing the content to disk, for a scratch file that nobody needs after a crash.
    void Close();
    /// Moves the content over the target. May be called again after a failure.
    void Commit();
    /// Like Commit, but false when the target exists, which is then left alone.
    bool CommitIfAbsent();

private:
    /// The guard judged the target's entry as the replacement began; another process may have put something else
    /// under its name since, which is judged anew before it is replaced.
    void RequireTargetAsJudged() const;

    std::string FTarget;
    /// The target's folder as it was when the replacement began: a folder swapped for a link meanwhile changes
    /// nothing of where the content goes.
    TFileDescriptor FFolder;
    /// Of what the target's entry led to when the guard judged it.
    std::optional<TFileIdentity> FJudged;
    std::string FTemporary;
    TFileDescriptor FFile;
};

/// Removes the temporary files that replacements of the folder's files left when their process was killed. Files
/// that merely look alike, and those of replacements still under way, stay.
void RemoveReplacementLeftovers(std::string_view AFolder);
/// The same in every folder where a process of this user's that has ended replaced files: each process notes its
/// folders in the user's temporary folder, so that a start finds what a killed one left beside files it does not open.
void RemoveAbandonedReplacements();

/// Moves a finished file over the target, which keeps its mode and owner: for content that a program wrote elsewhere.
/// Both must lie on one file system.
void ReplaceFileWith(std::string_view ATarget, std::string_view AFinished);

/// Creates the file with its whole content; false, with nothing changed, when the name is taken.
[[nodiscard]] bool CreateFileExclusive(std::string_view APath, std::string_view ABytes,
                                       TFileAccess AAccess = TFileAccess::faDefault);

/// Appends to the file, creating it if needed. Not forced to disk.
void AppendFileBytes(std::string_view APath, std::string_view ABytes);

enum class TIfExists { ieFail, ieReplace };
/// A scratch copy is not forced to disk: after a crash it may hold less, though readers still see it whole or not at
/// all. For a working copy that is rewritten or removed anyway, where forcing hundreds of megabytes costs seconds.
enum class TCopyKind { ckDurable, ckScratch };

/// The target appears whole or not at all. A new target is executable, or private, if the source is; with
/// faOwnerOnly it is private (mode 0600) whatever the source is.
void CopyFile(std::string_view ASource, std::string_view ATarget, TIfExists AIfExists = TIfExists::ieFail,
              TFileAccess AAccess = TFileAccess::faDefault, TCopyKind AKind = TCopyKind::ckDurable);
/// Copies a folder's content into ATarget, which is created if needed; files of the same name are replaced.
void CopyTree(std::string_view ASource, std::string_view ATarget);
/// Renames a file or a folder. Only files move to another file system.
void MoveFile(std::string_view ASource, std::string_view ATarget, TIfExists AIfExists = TIfExists::ieFail);

/// Removes a file or a link; false when there was none. A device, pipe or socket is refused.
bool DeleteFile(std::string_view APath);
/// Removes a folder if it is empty; false when it is missing or not empty.
bool RemoveEmptyDirectory(std::string_view APath);
/// Removes a file, or a folder with all below it. Links are removed, never followed. A missing path is no error.
void DeleteTree(std::string_view APath);

/// Creates the folder and its missing parents. A failure leaves none of the folders it created. An empty path is the
/// working folder, which needs none.
void ForceDirectories(std::string_view APath);

/// The missing folders of a path, created for a write into it. Unless Keep is called, they go again (where still
/// empty) as this ends, so that a write that fails after them leaves the disk as it was. Throws as ForceDirectories.
class TNewFolders
{
public:
    explicit TNewFolders(std::string_view APath);
    ~TNewFolders();
    TNewFolders(const TNewFolders&) = delete;
    TNewFolders& operator=(const TNewFolders&) = delete;

    void Keep() { FCreated.clear(); }

private:
    [[noreturn]] void FailAndRemoveCreated(std::string_view APath);
    void RemoveCreated() noexcept;

    /// Outermost first.
    std::vector<std::string> FCreated;
};

void SetFileModified(std::string_view APath, TFileTime ATime);
void SetFileReadOnly(std::string_view APath, bool AReadOnly);
void SetFileExecutable(std::string_view APath);

} // namespace Kelm
