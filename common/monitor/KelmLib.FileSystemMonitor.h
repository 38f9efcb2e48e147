// Watches folders and single files, and reports their changes on the main thread.
//
// Any thread may add and remove registrations. A handler that was removed, or whose monitor was released, is not
// called again, also in the middle of a delivery. Exceptions of handlers are dropped.
#pragma once

#include "platform/runtime/Interface.h"
#include "platform/runtime/Method.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Kelm {

/// A rename is two changes, the old name first. A file replaced by renaming another onto it shows as fcRenamedNew, or
/// as fcAdded when the other came from another folder.
enum TFileChangeType { fcAdded, fcRemoved, fcModified, fcRenamedOld, fcRenamedNew };

/// The bits of a filter. A folder reports what any of its registrations has ever asked for.
enum TChangeFilter : std::uint8_t {
    nfFileName = 1,
    nfDirName = 2,
    nfAttributes = 4,
    nfSize = 8,
    nfLastWrite = 16,
    nfLastAccess = 32,
    nfCreation = 64,
    nfSecurity = 128
};

struct IFileSystemMonitor;

/// `TMonitorChangeHandler::Of<&TOwner::Changed>(this)`. The path is spelled as it was registered, made absolute.
using TMonitorChangeHandler =
    TMethod<void(IFileSystemMonitor& ASender, const std::string& APath, TFileChangeType AChangeType)>;

struct IFileSystemMonitor : virtual IInterface
{
    static constexpr TGuid Iid{"{83753FF0-14C9-4F3D-B5F1-7C0C3A468A6E}"};

    /// How many bytes of changes may wait for the main thread, for each folder watched from now on. Beyond that, or
    /// when the system loses changes, the folder is scanned again: what came and went is reported as added and
    /// removed, and every other file as modified.
    virtual int GetBufferSize() = 0;
    virtual void SetBufferSize(int AValue) = 0;

    /// False when the folder does not exist or cannot be watched. When it vanishes later, the handler hears of it
    /// once, as fcRemoved with the registered path, and the registration ends.
    virtual bool AddDirectory(std::string_view ADir, bool AWatchSubtree, const TMonitorChangeHandler& AHandler,
                              std::uint8_t AFilter) = 0;
    /// The file need not exist yet, but its folder must.
    virtual bool AddFile(std::string_view AFileName, const TMonitorChangeHandler& AHandler, std::uint8_t AFilter) = 0;

    /// Each removes one registration; false when there is none.
    virtual bool RemoveDirectory(std::string_view ADir, const TMonitorChangeHandler& AHandler) = 0;
    virtual bool RemoveFile(std::string_view AFileName, const TMonitorChangeHandler& AHandler) = 0;
    /// Whether the file's registration still hears of changes; false once its folder has vanished.
    virtual bool WatchesFile(std::string_view AFileName, const TMonitorChangeHandler& AHandler) = 0;

    /// Whether the worker thread runs; the first successful registration starts it.
    virtual bool IsActive() = 0;
};

TRef<IFileSystemMonitor> NewFileSystemMonitor();

} // namespace Kelm
