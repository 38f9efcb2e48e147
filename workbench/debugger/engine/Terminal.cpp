/*
 * Opens a pseudo-terminal and runs a watcher thread that moves what the program prints into a
 * buffer, which `TakeLines` hands out as lines. The watcher calls back once and then stays quiet
 * until `TakeLines` clears the flag, so a burst of output causes one call. Buffer and flag are
 * guarded by the lock. The callback runs while it is held, so calling `TakeLines` from inside the
 * callback would deadlock.
 */
#include "workbench/debugger/engine/Terminal.h"

#include "platform/runtime/Encoding.h"
#include "platform/runtime/Text.h"
#include "workbench/debugger/gdb/Gdb.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace Kelm::Debug {

namespace {

constexpr int OpenFlags = O_RDWR | O_NOCTTY | O_CLOEXEC;
constexpr int PollMs = 20;
/// With this much unfetched, reading pauses, so a program that prints without end waits for the IDE.
constexpr size_t MaxPending = 64 * 1024;

} // namespace

TTerminal::TTerminal(std::function<void()> AOnOutput)
    : FOnOutput(std::move(AOnOutput)), FOurSide(::posix_openpt(OpenFlags | O_NONBLOCK))
{
    char name[64];
    if (!FOurSide || ::unlockpt(FOurSide.Get()) != 0 || ::ptsname_r(FOurSide.Get(), name, sizeof name) != 0)
        throw EDebuggerFailure("No terminal is available for the program.");
    FDeviceName = name;
    FProgramSide.Reset(::open(name, OpenFlags));
    FWatcher = std::jthread([this](std::stop_token AStop) { Watch(AStop); });
}

std::vector<std::string> TTerminal::TakeLines(bool AToTheEnd)
{
    const std::lock_guard lock(FLock);
    while (AToTheEnd && FPending.size() < 2 * MaxPending && ReadAvailable()) {
    }
    const auto lastBreak = FPending.rfind('\n');
    const bool all = AToTheEnd || (lastBreak == FPending.npos && FPending.size() >= MaxPending);
    // Without a line break `lastBreak + 1` wraps to 0 and nothing is taken. For "ab", a line feed
    // and "cd" the break is at 2, so 3 bytes go and "cd" waits for its end.
    const auto length = all ? FPending.size() : lastBreak + 1;

    // The terminal writes a line feed as CR LF, also the one of a CR LF.
    auto lines = SplitLines(DecodeAnyText(ReplaceAll(FPending.substr(0, length), "\r\r\n", "\n")));
    FPending.erase(0, length);
    FAnnounced = false;
    return lines;
}

void TTerminal::Watch(std::stop_token AStop)
{
    for (bool full = false; !AStop.stop_requested();) {
        // `poll` ignores a negative descriptor, so with a full buffer this just sleeps for the
        // timeout instead of spinning on readable data.
        pollfd readable{full ? -1 : FOurSide.Get(), POLLIN, 0};
        ::poll(&readable, 1, PollMs);
        const std::lock_guard lock(FLock);
        full = FPending.size() >= MaxPending;
        if ((full || ReadAvailable()) && !std::exchange(FAnnounced, true))
            FOnOutput();
    }
}

bool TTerminal::ReadAvailable()
{
    char buffer[4096];
    const auto count = ::read(FOurSide.Get(), buffer, sizeof buffer);
    if (count > 0)
        FPending.append(buffer, count);
    return count > 0;
}

} // namespace Kelm::Debug
