// One watched folder of a file-system monitor: who listens, and what they have been told. Private to the monitor,
// which guards it with its lock.
#pragma once

#include "common/monitor/KelmLib.FileSystemMonitor.h"
#include "platform/os/FolderWatcher.h"

#include <map>
#include <optional>
#include <vector>

namespace Kelm::Monitor {

/// A path in the spellings by which it may be registered, reported and removed again.
struct TWatchedPath
{
    explicit TWatchedPath(std::string_view APath);

    /// The real path alone would not do: it can no longer be worked out once a link on the way is gone.
    bool IsSameAs(const TWatchedPath& AOther) const { return Given == AOther.Given || Real == AOther.Real; }

    std::string Given;
    std::string Reported; ///< In the letter case found on disk.
    std::string Real;
};

enum class TScope { scFolder, scSubtree, scFile };

struct TRegistration
{
    TWatchedPath Path;
    TScope Scope;
    TMonitorChangeHandler Handler;
    std::uint64_t Id = 0;
};

struct TChange
{
    TWatchId Watch;
    std::string Path; ///< Below the watch's real folder.
    TFileChangeType ChangeType;
    bool IsDirectory;

    bool operator==(const TChange&) const = default;
};

struct TCall
{
    std::uint64_t Registration;
    TMonitorChangeHandler Handler;
    std::string Path;
    TFileChangeType ChangeType;
};

class TWatch
{
public:
    TWatch(TWatchId AId, std::string ADirectory, int ABufferSize);

    TWatchId Id() const { return FId; }
    const std::string& Directory() const { return FDirectory; }
    /// The folder has vanished; the watch stays only until its handlers have been told.
    bool IsGone() const { return FGone; }
    bool IsUnused() const { return FRegistrations.empty(); }
    bool WatchSubtree() const;
    bool Holds(std::uint64_t ARegistration) const;

    void Add(TRegistration ARegistration, std::uint8_t AFilter);
    bool Remove(const TRegistration& ARegistration);
    bool Has(const TRegistration& ARegistration) const;

    /// The change to queue for an event; nothing when it is unwanted, finds no room or concerns the whole folder.
    std::optional<TChange> Accept(const TFolderEvent& AEvent);
    /// Appends the calls that report a queued change, folder handlers before file handlers.
    void Resolve(const TChange& AChange, std::vector<TCall>& ACalls);
    /// Empties the buffer, and appends the calls that make up for changes that were lost.
    void CatchUp(std::vector<TCall>& ACalls);
    /// Appends, once, the calls that report that the folder has vanished; true when it did.
    bool ReportEnd(std::vector<TCall>& ACalls);

private:
    /// Whether each path is a folder.
    using TListing = std::map<std::string, bool>;

    /// The newest registration of that handler on that path and scope.
    std::vector<TRegistration>::const_reverse_iterator Find(const TRegistration& ARegistration) const;
    TListing List() const;
    void Rescan(std::vector<TCall>& ACalls);
    bool Wants(TFileChangeType AChangeType, bool AIsDirectory) const;

    TWatchId FId;
    std::string FDirectory;
    int FBufferSize;
    std::uint8_t FFilter = 0;
    std::vector<TRegistration> FRegistrations; ///< Folders first, then files; each in the order of registration.
    TListing FKnown;                           ///< What the handlers believe to exist.
    std::int64_t FWaitingBytes = 0;
    bool FOverflowed = false;
    bool FGone = false;
    bool FEndReported = false;
};

} // namespace Kelm::Monitor
