// Replaces the files of a folder as one. Any thread, one folder by one replacement at a time.
//
// The new content is made in "<folder>.<GUID>.tmp" beside the folder, whose GUID is an owner tag (OwnerTag.h), and
// swapped in with one rename: readers, and the folder after a kill, see the old files or the new ones, never a mix.
// The files that stay are linked into the stage, not copied. Each step passes the seam of WriteSeam.h.
#pragma once

#include <set>
#include <string>
#include <string_view>

namespace Kelm {

class TFolderReplacement
{
public:
    /// The folder need not exist yet. What an earlier replacement of it left when it was killed is removed first.
    explicit TFolderReplacement(std::string_view AFolder);
    /// Removes the stage unless Commit has succeeded, and the old content where Commit could not.
    ~TFolderReplacement();
    TFolderReplacement(const TFolderReplacement&) = delete;
    TFolderReplacement& operator=(const TFolderReplacement&) = delete;

    /// A file of the new content, by its name in the folder.
    void Write(std::string_view AName, std::string_view ABytes);
    /// A file of the folder that the new content lacks. Every other entry of the folder stays.
    void Drop(std::string_view AName);
    /// Forces the new content to disk and swaps it in. Throws EOSError only before the swap, with the folder as it
    /// was; a file written where the folder holds a subfolder or link of that name fails so, and one that the write
    /// guard refuses to write or drop. Once swapped in, the new
    /// content is the outcome: old content that cannot be removed yet is tried again by the destructor, and else
    /// by the next replacement.
    void Commit();

private:
    void RequireUnguarded() const;
    void RefuseOthersInTheWay() const;
    void CarryOverFiles() const;
    void RemoveReplaced() noexcept;

    std::string FFolder;
    std::string FStage;
    /// The old content, swapped out, while it could not be removed.
    std::string FReplaced;
    std::set<std::string> FWritten;
    std::set<std::string> FDropped;
};

/// For RemoveReplacementLeftovers and Commit: a stage goes, but an entry that only it holds, a folder that was to be
/// carried over after the swap, goes back into the folder first. Throws EInOutError when that cannot be done.
void RemoveAbandonedStage(const std::string& AStage, const std::string& AFolder);

} // namespace Kelm
