/*
 * Turns inotify notices into events for the handler on a thread of its own. Run waits for a stop
 * signal, a notice or a timeout, reads what is queued, lets TWatchTable translate it into events
 * under FLock, and calls the handler after the lock is released, so the handler may call Add or
 * Remove. The table maps kernel descriptors to folder paths per watch, and one notice can give an
 * event for several watches. The public methods change the same table through WithTable.
 */
#include "platform/os/FolderWatcher.h"

#include "platform/os/Directory.h"
#include "platform/os/FileDescriptor.h"
#include "platform/os/Files.h"
#include "platform/os/Native.h"
#include "platform/os/Path.h"
#include "platform/runtime/TimeLimits.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace Kelm {
namespace {

using enum TFolderEventKind;
using TEvents = std::vector<TFolderEvent>;

// IN_ONLYDIR makes adding a watch on a file fail, and IN_EXCL_UNLINK silences entries that are
// already deleted but still open. IN_IGNORED, which Translate tests, arrives without being asked
// for.
constexpr std::uint32_t WatchMask = IN_CREATE | IN_DELETE | IN_MODIFY | IN_ATTRIB | IN_MOVE | IN_DELETE_SELF |
                                    IN_MOVE_SELF | IN_ONLYDIR | IN_EXCL_UNLINK;

/// The two halves of a rename are queued one after the other, and a read can fall between them.
constexpr int RenameGraceMilliseconds = 20;

struct TNotice
{
    int Descriptor = 0;
    std::uint32_t Mask = 0;
    std::string Name;
    std::uint32_t Cookie = 0;
    int OtherHalf = -1; ///< For a rename, the descriptor of the folder on its other side.
};

// Takes one read's worth of notices. The descriptor does not block, so an empty queue gives -1,
// which counts as no bytes.
void AppendNotices(int AInotify, std::vector<TNotice>& ANotices)
{
    std::array<char, 64 * 1024> buffer;
    const auto count = read(AInotify, buffer.data(), buffer.size());
    const std::string_view bytes(buffer.data(), static_cast<std::size_t>(std::max<ssize_t>(count, 0)));
    for (std::size_t offset = 0; offset + sizeof(inotify_event) <= bytes.size();) {
        inotify_event header;
        // Copied out because the buffer has no alignment fit for the struct.
        std::memcpy(&header, bytes.data() + offset, sizeof header);
        const auto name = bytes.substr(offset + sizeof header, header.len);
        // The name is padded with zeros up to header.len. For "a.txt" that length is 16, so with
        // the 16-byte header the next notice starts 32 bytes on.
        ANotices.push_back({header.wd, header.mask, std::string(name.substr(0, name.find('\0'))), header.cookie});
        offset += sizeof header + header.len;
    }
}

// Reads the queued notices and joins the halves of renames by their cookie. A move from descriptor
// 3 to 5 leaves OtherHalf 5 on the departure and 3 on the arrival; a half without its partner
// keeps -1.
std::vector<TNotice> ReadNotices(int AInotify)
{
    std::vector<TNotice> notices;
    AppendNotices(AInotify, notices);
    pollfd more{AInotify, POLLIN, 0};
    if (!notices.empty() && (notices.back().Mask & IN_MOVED_FROM) && poll(&more, 1, RenameGraceMilliseconds) > 0)
        AppendNotices(AInotify, notices);

    // Points into the vector, so nothing may be appended to it from here on.
    std::map<std::uint32_t, TNotice*> departures;
    for (auto& notice : notices) {
        if (notice.Mask & IN_MOVED_FROM) {
            departures[notice.Cookie] = &notice;
        } else if (const auto from = departures.find(notice.Cookie); from != departures.end()) {
            from->second->OtherHalf = notice.Descriptor;
            notice.OtherHalf = from->second->Descriptor;
        }
    }
    return notices;
}

// AIsRename holds when the watch covers both sides of the move. A move across its border is a
// plain addition or removal instead.
TFolderEventKind KindOf(std::uint32_t AMask, bool AIsRename)
{
    if (AMask & (IN_CREATE | IN_MOVED_TO))
        return AIsRename ? feRenamedNew : feAdded;
    if (AMask & (IN_DELETE | IN_MOVED_FROM))
        return AIsRename ? feRenamedOld : feRemoved;
    return (AMask & IN_MODIFY) ? feModified : feAttributes;
}

/// Which folders each watch covers. The kernel has one descriptor for a folder, however many watches cover it.
class TWatchTable
{
public:
    explicit TWatchTable(int AInotify) : FInotify(AInotify) {}

    // The watch starts without its subtree, since SetSubtree acts on a change alone and would
    // otherwise cover nothing below the root.
    std::optional<TWatchId> Add(const std::string& AFolder, bool ASubtree)
    {
        const int descriptor = inotify_add_watch(FInotify, Native::SystemPath(AFolder).c_str(), WatchMask);
        if (descriptor < 0)
            return std::nullopt;
        const auto id = ++FLastId;
        FWatches[id] = {AFolder, descriptor, false, {{descriptor, AFolder}}};
        SetSubtree(id, ASubtree);
        return id;
    }

    void SetSubtree(TWatchId AId, bool ASubtree)
    {
        const auto found = FWatches.find(AId);
        // Stores the new setting and compares the old one in one go; an unknown id or an unchanged
        // setting ends here.
        if (found == FWatches.end() || std::exchange(found->second.Subtree, ASubtree) == ASubtree)
            return;
        auto& watch = found->second;
        if (ASubtree)
            CoverBelow(watch, watch.Root);
        else
            Uncover(watch, [&](const std::string& folder) { return folder != watch.Root; });
    }

    void Remove(TWatchId AId)
    {
        if (const auto found = FWatches.find(AId); found != FWatches.end()) {
            // Must come before the erase: Uncover counts this watch among the holders of a
            // descriptor when it decides whether to release it.
            Uncover(found->second, [](const std::string&) { return true; });
            FWatches.erase(found);
        }
    }

    void Translate(const TNotice& ANotice, TEvents& AEvents)
    {
        for (auto next = FWatches.begin(); next != FWatches.end();) {
            // Steps on before the entry is handled, because End erases it.
            auto& [id, watch] = *next++;
            if (ANotice.Mask & IN_Q_OVERFLOW) {
                AEvents.push_back({id, feOverflow, watch.Root, true});
                // Notices of new folders may be among those lost, so the tree is walked again to
                // cover them.
                if (watch.Subtree)
                    CoverBelow(watch, watch.Root);
            } else if (ANotice.Descriptor == watch.RootDescriptor && (ANotice.Mask & (IN_MOVE_SELF | IN_IGNORED))) {
                End(id, AEvents);
            } else if (!ANotice.Name.empty() && watch.Folders.contains(ANotice.Descriptor)) {
                Report(id, watch, ANotice, AEvents);
            }
        }
    }

    // Renaming a folder above the root raises no notice on the root, so its path has to be checked
    // from time to time. Run does so when a wait brought no notices.
    void EndVanished(TEvents& AEvents)
    {
        for (auto next = FWatches.begin(); next != FWatches.end();) {
            if (const auto& [id, watch] = *next++; !DirectoryExists(watch.Root))
                End(id, AEvents);
        }
    }

private:
    struct TWatch
    {
        std::string Root;
        int RootDescriptor = 0;
        bool Subtree = false;
        // By kernel descriptor, the root included, with the path under which this watch reports
        // the folder.
        std::map<int, std::string> Folders;
    };

    // The event is made first, as Remove destroys the root's text. References to the watch are
    // invalid afterwards.
    void End(TWatchId AId, TEvents& AEvents)
    {
        AEvents.push_back({AId, feFolderGone, FWatches.at(AId).Root, true});
        Remove(AId);
    }

    void Report(TWatchId AId, TWatch& AWatch, const TNotice& ANotice, TEvents& AEvents)
    {
        const auto path = IncludeTrailingPathDelimiter(AWatch.Folders.at(ANotice.Descriptor)) + ANotice.Name;
        const auto kind = KindOf(ANotice.Mask, AWatch.Folders.contains(ANotice.OtherHalf));
        const bool isDirectory = (ANotice.Mask & IN_ISDIR) != 0;
        AEvents.push_back({AId, kind, path, isDirectory});
        if (!isDirectory || !AWatch.Subtree)
            return;

        if (kind == feRemoved || kind == feRenamedOld) {
            // Paths below a folder that left are stale. After a rename inside the watch, the
            // arrival covers them again under the new name.
            Uncover(AWatch, [&](const std::string& folder) { return IsPathInside(folder, path); });
        } else if (kind == feAdded || kind == feRenamedNew) {
            // Covered before the walk, so that an entry made meanwhile is not missed; it may then
            // be reported by both the walk and its own notice. After a rename the contents are
            // covered but not reported, as they are not new.
            Cover(AWatch, path);
            // Whatever was put into a new folder before it was covered has raised no notice.
            for (auto& entry : CoverBelow(AWatch, path)) {
                if (kind == feAdded)
                    AEvents.push_back({AId, feAdded, std::move(entry.Path), entry.IsDirectory});
            }
        }
    }

    // A folder that cannot be watched, perhaps because it is already gone, is left out silently.
    void Cover(TWatch& AWatch, const std::string& AFolder) const
    {
        if (const int descriptor = inotify_add_watch(FInotify, AFolder.c_str(), WatchMask | IN_DONT_FOLLOW);
            descriptor >= 0)
            AWatch.Folders[descriptor] = AFolder;
    }

    /// Returns everything it met.
    std::vector<TDirectoryEntry> CoverBelow(TWatch& AWatch, const std::string& AFolder) const
    {
        std::vector<TDirectoryEntry> entries;
        WalkDirectory(AFolder, [&](const TDirectoryEntry& entry) {
            entries.push_back(entry);
            // Links are returned to the caller like files, but neither covered nor entered.
            if (!entry.IsDirectory || entry.IsLink)
                return TWalkAction::waSkipFolder;
            Cover(AWatch, entry.Path);
            return TWalkAction::waContinue;
        });
        return entries;
    }

    template <typename TPredicate>
    void Uncover(TWatch& AWatch, TPredicate AChosen)
    {
        std::erase_if(AWatch.Folders, [&](const auto& folder) {
            if (!AChosen(folder.second))
                return false;
            const auto covers = [&](const auto& watch) { return watch.second.Folders.contains(folder.first); };
            // The entry is still in this watch's map while the predicate runs, so a count of 1
            // means that no other watch needs the descriptor. With 2 it stays open in the kernel.
            if (std::ranges::count_if(FWatches, covers) == 1)
                inotify_rm_watch(FInotify, folder.first);
            return true;
        });
    }

    int FInotify;
    TWatchId FLastId = 0;
    std::map<TWatchId, TWatch> FWatches;
};

TFileDescriptor Checked(int ADescriptor)
{
    if (ADescriptor < 0) {
        // Read at once, before another call can change errno.
        const int code = Win32ErrorOf(errno);
        throw EOSError(OsText(OsWordings::WatchFolders, {SysErrorMessage(code)}), code);
    }
    return TFileDescriptor(ADescriptor);
}

} // namespace

class TFolderWatcher::TWorker
{
public:
    explicit TWorker(THandler AHandler) : FHandler(std::move(AHandler)) {}
    ~TWorker()
    {
        // Wakes the thread from poll; join then waits for a handler call in progress to return.
        eventfd_write(FStop.Get(), 1);
        FThread.join();
    }

    template <typename TAction>
    auto WithTable(TAction AAction)
    {
        const std::lock_guard lock(FLock);
        return AAction(FTable);
    }

private:
    void Run()
    {
        // Linux allows at most 15 characters here.
        pthread_setname_np(pthread_self(), "Folder watcher");
        for (;;) {
            pollfd watched[] = {{FStop.Get(), POLLIN, 0}, {FInotify.Get(), POLLIN, 0}};
            poll(watched, std::size(watched), static_cast<int>(TimeLimits::Os::FolderVanishedCheck.Value().count()));
            // Checked before the notices, so that a stop is not held up by a full queue.
            if (watched[0].revents)
                return;
            const auto notices = ReadNotices(FInotify.Get());
            TEvents events;
            WithTable([&](TWatchTable& table) {
                for (const auto& notice : notices)
                    table.Translate(notice, events);
                if (notices.empty())
                    table.EndVanished(events);
            });
            for (const auto& event : events)
                Deliver(event);
        }
    }

    void Deliver(const TFolderEvent& AEvent) const
    {
        try {
            FHandler(AEvent);
        } catch (...) {
            // Nobody is there to tell, and the other events still have to go out.
        }
    }

    THandler FHandler;
    TFileDescriptor FInotify = Checked(inotify_init1(IN_CLOEXEC | IN_NONBLOCK));
    TFileDescriptor FStop = Checked(eventfd(0, EFD_CLOEXEC));
    std::mutex FLock;
    TWatchTable FTable{FInotify.Get()};
    // Declared last, so that the thread starts once the members it uses are ready.
    std::thread FThread{[this] { Run(); }};
};

TFolderWatcher::TFolderWatcher(THandler AHandler) : FWorker(std::make_unique<TWorker>(std::move(AHandler))) {}

TFolderWatcher::~TFolderWatcher() = default;

// The path is made absolute, so a later change of the current directory affects neither the events
// nor the check for vanished roots.
std::optional<TWatchId> TFolderWatcher::Add(std::string_view AFolder, bool ASubtree)
{
    return FWorker->WithTable([&](TWatchTable& table) { return table.Add(ExpandFileName(AFolder), ASubtree); });
}

void TFolderWatcher::SetSubtree(TWatchId AWatch, bool ASubtree)
{
    FWorker->WithTable([&](TWatchTable& table) { table.SetSubtree(AWatch, ASubtree); });
}

void TFolderWatcher::Remove(TWatchId AWatch)
{
    FWorker->WithTable([&](TWatchTable& table) { table.Remove(AWatch); });
}

} // namespace Kelm
