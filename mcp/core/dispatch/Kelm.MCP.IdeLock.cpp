/*
 * Keeps one record of who has the IDE, shared by all threads. TIdeLock enters and leaves it for
 * the length of a scope, and a TIdeLockHold keeps it taken after that scope has ended. The IDE is
 * free only when both the depth and the number of holds are zero. The mutex guards the record for
 * a moment at a time and is not the IDE lock itself.
 */
#include "mcp/core/dispatch/Kelm.MCP.IdeLock.h"

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/plugin/Kelm.Plugin.Services.h"
#include "mcp/core/dispatch/Kelm.MCP.Refusals.Wordings.h"
#include "mcp/core/dispatch/Kelm.MCP.Tools.Args.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/TimeLimits.h"

#include <mutex>

namespace Kelm::Mcp {

namespace {

/// The IDE is taken while a call is inside the lock or one of that call's holds lives.
class TReservation
{
public:
    /// Nothing on success; else who has it.
    std::optional<TIdeLockState> TryEnter(const std::string& AToolName)
    {
        const std::lock_guard lock(FLock);
        // Only the outermost entry sets owner and start time, so a nested one keeps the first
        // tool's name and its running clock.
        if (!IsTaken()) {
            FOwnerTool = AToolName;
            FStartTick = TickCount();
            FThread = std::this_thread::get_id();
        } else if (FThread != std::this_thread::get_id()) {
            // When only a hold is left, FThread is empty and matches no running thread, so even
            // the thread that began the work is refused.
            return Describe();
        }
        ++FDepth;
        return std::nullopt;
    }

    void Leave()
    {
        const std::lock_guard lock(FLock);
        // The name and start time stay, because a remaining hold still reports them.
        if (--FDepth == 0)
            FThread = {};
    }

    void ChangeHolds(int AStep)
    {
        const std::lock_guard lock(FLock);
        FHolds += AStep;
    }

    TIdeLockState State() const
    {
        const std::lock_guard lock(FLock);
        return IsTaken() ? Describe() : TIdeLockState();
    }

private:
    // This and Describe expect FLock to be held by the caller; they must not take it, as the mutex
    // is not recursive.
    bool IsTaken() const { return FDepth > 0 || FHolds > 0; }

    TIdeLockState Describe() const
    {
        return {true, FOwnerTool, static_cast<int64_t>(TickCount() - FStartTick), FDepth, FThread, FHolds > 0};
    }

    mutable std::mutex FLock;
    std::string FOwnerTool;
    uint64_t FStartTick = 0;
    std::thread::id FThread;
    int FDepth = 0;
    int FHolds = 0;
};

TReservation Reservation;

class TIdeLockHold : public TInterfacedObject<>
{
public:
    TIdeLockHold() { Reservation.ChangeHolds(+1); }
    ~TIdeLockHold() override { Reservation.ChangeHolds(-1); }

private:
    // Set up before the constructor's body, so if this throws, the count of holds has not been
    // raised.
    TRef<IInterface> FAutomationHold = BeginAutomationHold();
};

std::string BusyMessage(const std::string& AOwnerTool, int64_t AElapsedMs, bool AContinuesAfterCall)
{
    using namespace RefusalWordings;
    if (AOwnerTool.empty())
        return English(BusyAnyTool);
    const auto elapsed = std::to_string(AElapsedMs);
    return AContinuesAfterCall ? English(BusyAfterCall, AOwnerTool, elapsed) : English(BusyTool, AOwnerTool, elapsed);
}

} // namespace

EIdeBusy::EIdeBusy(const std::string& AMessage, std::string AOwnerTool, int64_t AElapsedMs)
    : Exception(AMessage), OwnerTool(std::move(AOwnerTool)), ElapsedMs(AElapsedMs)
{}

EIdeBusy::EIdeBusy(const std::string& AOwnerTool, int64_t AElapsedMs, bool AContinuesAfterCall)
    : EIdeBusy(BusyMessage(AOwnerTool, AElapsedMs, AContinuesAfterCall), AOwnerTool, AElapsedMs)
{
    ContinuesAfterCall = AContinuesAfterCall;
}

EIdeBusy EIdeBusy::CreateNested(const std::string& AOwnerTool, int64_t AElapsedMs)
{
    EIdeBusy busy(RefusalWordings::English(RefusalWordings::BusyNested, AOwnerTool, std::to_string(AElapsedMs)),
                  AOwnerTool, AElapsedMs);
    busy.NestedCall = true;
    return busy;
}

TIdeLock::TIdeLock() : TIdeLock(CurrentToolName()) {}

TIdeLock::TIdeLock(const std::string& AToolName)
{
    const auto holder = Reservation.TryEnter(AToolName);
    if (!holder)
        return;
    // Depth above zero limits the warning to a call still inside the lock; work that goes on after
    // its call may take long without it.
    if (holder->Depth > 0 && holder->ElapsedMs > TimeLimits::Mcp::StuckLock.Value().count())
        PluginLogWarning(Loc::FormatBoth("IdeLock.Stuck",
                                         "IdeLock: \"%s\" holds the lock for %d ms - a tool may be stuck on the main "
                                         "thread (unhandled modal dialog?).",
                                         holder->OwnerTool, holder->ElapsedMs));
    // The destructor does not run for a constructor that throws, so Leave is called only after a
    // successful entry.
    throw EIdeBusy(holder->OwnerTool, holder->ElapsedMs, holder->ContinuesAfterCall);
}

TIdeLock::~TIdeLock()
{
    Reservation.Leave();
}

TIdeLockState GetIdeLockState()
{
    return Reservation.State();
}

bool IdeLockHeldByCurrentThread()
{
    // A free IDE reports an empty thread ID, which equals no running thread.
    return GetIdeLockState().OwnerThreadId == std::this_thread::get_id();
}

TRef<IInterface> HoldIdeLockBeyondCall()
{
    // A hold taken without the lock would reserve the IDE under an earlier owner's name, or
    // prolong another tool's reservation.
    if (!IdeLockHeldByCurrentThread())
        throw EInvalidOpException("HoldIdeLockBeyondCall: the calling thread does not hold the IDE lock.");
    return MakeRef<TIdeLockHold>();
}

TRef<IInterface> BeginAutomationHold()
{
    if (const auto automation = GetAutomation())
        return automation->BeginAutomation();
    // test_and_set returns the former value, so only the first caller logs this.
    if (static std::atomic_flag reported; !reported.test_and_set())
        PluginLogError(
            Loc::FormatBoth("IdeLock.NoAutomation",
                            "The host provides no IKelmAutomation - it is older than this plugin (rebuild and "
                            "reload the host). Other plugins treat actions of tools as started by a person; their "
                            "dialogs stay open after a failure."));
    return nullptr;
}

} // namespace Kelm::Mcp
