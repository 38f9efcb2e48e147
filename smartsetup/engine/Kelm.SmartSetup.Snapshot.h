// Reads a snapshot file, which "tms snapshot" writes and "tms restore" reads, so that the confirmation of a restore can
// say how many products it lists and how many of them are not installed here. Any thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Kelm::SmartSetup {

struct TSnapshotEntry
{
    std::string Id;
    std::string Version;
    std::string Server;
};

enum class TSnapshotFailure { sfNone, sfFileNotFound, sfNoProducts, sfProductsNotList, sfNoEntries, sfException };

struct TSnapshotInfo
{
    std::vector<TSnapshotEntry> Entries;
    TSnapshotFailure Failure = TSnapshotFailure::sfNone;
    std::string ErrorText; ///< "ClassName: Message" for sfException, the message in the windows' language.
    bool EncodingFlawed = false;

    bool IsUsable() const { return Failure == TSnapshotFailure::sfNone; }
    /// The entries whose id is none of the installed ones (trimmed, ignoring case).
    int CountMissing(const std::vector<std::string>& AInstalledIds) const;
};

TSnapshotInfo ReadSnapshot(std::string_view AFileName);

} // namespace Kelm::SmartSetup
