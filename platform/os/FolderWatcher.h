// Change notification for folders, over inotify.
//
// Any thread may add and remove watches, the handler too. The handler runs on the watcher's own thread, with no lock
// held, and never after the destructor has returned; it must not destroy the watcher. An event that was already on
// its way may still arrive after Remove.
#pragma once

#include "platform/os/OsError.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Kelm {

using TWatchId = std::uint64_t;

enum class TFolderEventKind {
    feAdded,      ///< Created, or moved in from elsewhere.
    feRemoved,    ///< Deleted, or moved out.
    feModified,   ///< Written to.
    feAttributes, ///< Time stamps or permissions changed.
    feRenamedOld, ///< Followed by feRenamedNew. Replacing a file shows as a rename onto its name.
    feRenamedNew,
    feOverflow,  ///< Events were lost. Path is the watched folder.
    feFolderGone ///< The watched folder (Path) was deleted or moved away; the watch has ended.
};

struct TFolderEvent
{
    TWatchId Watch = 0;
    TFolderEventKind Kind = TFolderEventKind::feModified;
    std::string Path; ///< Begins with the expanded folder given to Add.
    bool IsDirectory = false;
};

class TFolderWatcher
{
public:
    using THandler = std::function<void(const TFolderEvent&)>;

    /// Throws EOSError when the system has no watcher to spare. Exceptions of the handler are dropped.
    explicit TFolderWatcher(THandler AHandler);
    ~TFolderWatcher();
    TFolderWatcher(const TFolderWatcher&) = delete;
    TFolderWatcher& operator=(const TFolderWatcher&) = delete;

    /// Ids count from 1 and are never reused; nothing when the folder cannot be watched. With ASubtree, folders that
    /// appear later are watched too, and what they already hold is reported as added. Links below are not followed.
    std::optional<TWatchId> Add(std::string_view AFolder, bool ASubtree);
    void SetSubtree(TWatchId AWatch, bool ASubtree);
    void Remove(TWatchId AWatch);

private:
    class TWorker;
    std::unique_ptr<TWorker> FWorker;
};

} // namespace Kelm
