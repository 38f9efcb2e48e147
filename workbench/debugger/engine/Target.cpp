#include "workbench/debugger/engine/Target.h"

#include "platform/runtime/Polling.h"
#include "platform/runtime/TimeLimits.h"

#include <fmt/format.h>

#include <csignal>

namespace Kelm::Debug {

namespace {

using namespace std::chrono_literals;

std::vector<uint64_t> ReadRegisters(TGdb& AGdb, int AThread, std::initializer_list<int> ARegisters)
{
    const auto reply = AGdb.Execute(
        fmt::format("-data-list-register-values --thread {} --frame 0 x {}", AThread, fmt::join(ARegisters, " ")));
    std::vector<uint64_t> values;
    while (values.size() < ARegisters.size())
        values.push_back(MiNumber(reply["register-values"][values.size()]["value"]));
    return values;
}

} // namespace

bool IsInterrupt(std::string_view ASignal)
{
    return ASignal == "SIGINT" || ASignal == "SIGSTOP";
}

void TTarget::Interrupt(std::optional<int> AThread) const
{
    // Sent to one thread, our SIGINT stays apart from one that the program sends to its whole process: two pending
    // SIGINTs of one process, or of one thread, would merge into one, and either the pause or the program's own would
    // be lost.
    const auto thread = AThread ? AThread : ThreadThatTakes(ProcessId, SIGINT);
    if (!thread || !Process.SignalThread(*thread, SIGINT)) {
        Process.Signal(SIGSTOP);
        return;
    }
    // The thread may block SIGINT, as it may have done since its mask was read, or have ended: the SIGINT then waits
    // for good, and SIGSTOP halts the program in its place. Taken, it is on its way to the debugger; a thread that the
    // debugger holds for a moment takes it as it goes on.
    bool heldBack = false;
    PollUntil(TimeLimits::Debugger::InterruptWatch.Value(), 1ms, [&] {
        heldBack = IsSignalHeldBack(ProcessId, *thread, SIGINT);
        return heldBack || !IsSignalPending(ProcessId, *thread, SIGINT) || IsProcessStopped(ProcessId);
    });
    if (heldBack)
        Process.Signal(SIGSTOP);
}

uint64_t TTarget::Register(int AThread, TRegister ARegister)
{
    return ReadRegisters(Gdb, AThread, {ARegister}).front();
}

const TFrames& TTarget::Frames(int AThread)
{
    auto& frames = FFrames[AThread];
    if (frames.empty()) {
        const auto values = ReadRegisters(Gdb, AThread, {rgPc, rgStackPointer, rgFramePointer});
        frames = Unwind({values[0], values[1], values[2]}, Symbols, Memory);
    }
    return frames;
}

void TTarget::DeleteBreakpoint(int ANumber)
{
    Gdb.Execute(fmt::format("-break-delete {}", ANumber));
}

int TTarget::InsertBreakpoint(const std::string& ALocation)
{
    return static_cast<int>(MiNumber(Gdb.Execute("-break-insert " + ALocation)["bkpt"]["number"]));
}

} // namespace Kelm::Debug
