// One tool at a time works in the IDE. Nobody waits for the lock: a second caller is told at once who has it, so an
// agent is never left hanging behind a build or a dialog. Any thread.
#pragma once

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Interface.h"

#include <thread>

namespace Kelm::Mcp {

struct TIdeLockState
{
    /// By a call, or by work that outlasts its call.
    bool Held = false;
    std::string OwnerTool;
    /// Since the owner's call took the lock.
    int64_t ElapsedMs = 0;
    int Depth = 0;
    std::thread::id OwnerThreadId;
    bool ContinuesAfterCall = false;
};

class EIdeBusy : public Exception
{
public:
    EIdeBusy(const std::string& AOwnerTool, int64_t AElapsedMs, bool AContinuesAfterCall);
    /// For work that would have run inside another tool's work on the main thread.
    static EIdeBusy CreateNested(const std::string& AOwnerTool, int64_t AElapsedMs);

    std::string OwnerTool;
    int64_t ElapsedMs = 0;
    bool ContinuesAfterCall = false;
    bool NestedCall = false;

private:
    EIdeBusy(const std::string& AMessage, std::string AOwnerTool, int64_t AElapsedMs);
};

/// Holds the lock until the scope is left. Throws `EIdeBusy` if another has it; its own thread may take it again.
class [[nodiscard]] TIdeLock
{
public:
    /// In the name of the current tool.
    TIdeLock();
    explicit TIdeLock(const std::string& AToolName);
    ~TIdeLock();
    TIdeLock(const TIdeLock&) = delete;
    TIdeLock& operator=(const TIdeLock&) = delete;
};

TIdeLockState GetIdeLockState();
bool IdeLockHeldByCurrentThread();

/// For the holder only: keeps the IDE reserved, after the call has returned, until the result is released.
[[nodiscard]] TRef<IInterface> HoldIdeLockBeyondCall();

/// While the result lives, other plug-ins know that an agent is at work. Empty if the host cannot tell them.
[[nodiscard]] TRef<IInterface> BeginAutomationHold();

} // namespace Kelm::Mcp
