// The one place where a test can watch or fail the steps of FileWrite.h. File permissions provoke nothing when
// tests run as the superuser, and no permission produces a full disk.
//
// A hook applies to the whole process, loaded modules included, and is called on the writing thread.
#pragma once

#include "platform/runtime/ProcessHook.h"

#include <atomic>
#include <string>

namespace Kelm {

enum class TWriteStep { wsCreate, wsWrite, wsFlush, wsRename, wsDelete, wsMakeDirectory, wsSetAttributes };

/// Gets the step about to be taken and the file it is for (the target, never a temporary name). Returns the errno
/// value with which the step shall fail, or 0.
using TWriteSeamHook = TProcessHook<int(TWriteStep AStep, const std::string& APath)>;
using TWriteHook = TWriteSeamHook::TFunction;

/// Installs a hook for its own lifetime. Hooks nest; the innermost one is asked.
class TScopedWriteHook : public TWriteSeamHook::TScope
{
public:
    explicit TScopedWriteHook(TWriteHook AHook);
};

/// Fails the n-th step from now (counted from 1) with "disk full". To fail each step of an operation in turn:
///
///     for (int step = 1;; ++step) {
///         TWriteFault fault(step);
///         const bool saved = TrySave();
///         if (!fault.Fired())
///             break;
///         EXPECT_FALSE(saved);
///     }
class TWriteFault
{
public:
    explicit TWriteFault(int AStepNumber);

    bool Fired() const { return FStepsLeft <= 0; }

private:
    std::atomic<int> FStepsLeft;
    TScopedWriteHook FHook;
};

} // namespace Kelm
