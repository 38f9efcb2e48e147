// What the system tells about other processes: their program, their memory, and what their threads wait for; and a
// safe way to signal one. Memory and waits can be read of our descendants only, unless we are privileged. Any thread.
#pragma once

#include "platform/os/FileDescriptor.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kelm {

/// The program file the process started from, also once that file has been deleted or replaced; empty when it cannot
/// be read.
std::string ProcessImagePath(int AProcessId);
std::string ThreadName(int AThreadId);
/// True once every thread of the process that has not ended has halted for a stop signal or a debugger. A stop signal
/// is only queued when it is sent: a thread that is running on another core goes on for a moment.
bool IsProcessStopped(int AProcessId);
/// The thread of the process that ASignal, sent to it alone, reaches soonest: the first thread if it runs and does not
/// block it, else another such, else one that a stop signal or a debugger halts, as a debugger does for a moment at
/// each event and with the others while it runs code in one thread; it takes the signal as it goes on. None where each
/// has ended or blocks ASignal.
std::optional<int> ThreadThatTakes(int AProcessId, int ASignal);
/// True while ASignal, sent to that thread alone, waits for it to take it.
bool IsSignalPending(int AProcessId, int AThreadId, int ASignal);
/// True while ASignal is pending there and the thread blocks it; and once the thread has ended, which drops what was
/// pending for it.
bool IsSignalHeldBack(int AProcessId, int AThreadId, int ASignal);

class TProcessMemory
{
public:
    /// If the process cannot be opened, every access fails.
    explicit TProcessMemory(int AProcessId);

    /// All of the bytes or nothing.
    std::optional<std::string> Read(uint64_t AAddress, size_t ASize) const;
    /// A little-endian number of up to eight bytes.
    std::optional<uint64_t> ReadNumber(uint64_t AAddress, size_t ASize = 8) const;
    bool Write(uint64_t AAddress, std::string_view ABytes) const;
    /// Opens the memory anew: a process that has started another program (exec) has new memory, and what was opened
    /// before reads nothing from then on.
    void Renew();

private:
    int FProcessId;
    TFileDescriptor FFile;
};

/// A process that is not our child, such as the one a debugger runs. Its id may pass to a stranger as soon as its own
/// parent has collected it, so a signal goes through a handle that stays with the process that was there when it was
/// made.
/// How a process ended: with an exit code, or killed by a signal such as "SIGKILL". Neither is known of a process that
/// its parent has collected.
struct TProcessEnding
{
    std::optional<int> ExitCode;
    std::string Signal;
};

class TProcessHandle
{
public:
    explicit TProcessHandle(int AProcessId);

    /// False once that process has ended, also when another process has its id by now.
    bool Signal(int ASignal) const;
    /// To that thread of the process alone, as long as the process has not ended.
    bool SignalThread(int AThreadId, int ASignal) const;
    /// True once the process has ended, which it has also while its parent has not collected it yet.
    bool WaitForEnd(std::chrono::milliseconds ATimeout) const;
    /// As long as its parent has not collected it.
    TProcessEnding Ending() const;

private:
    int FId;
    TFileDescriptor FHandle;
    /// Set only on kernels without process handles, where nothing better than the id is to be had.
    int FFallbackId = 0;
};

enum TWaitKind { wkCriticalSection, wkMutex, wkThreadWait, wkThread };

struct TWaitNode
{
    TWaitKind Kind = wkThread;
    /// With `wkThread`.
    int ThreadId = 0;
    int ProcessId = 0;
};

struct TWaitChain
{
    /// The thread itself, then in turn what is waited for and the thread that holds it.
    std::vector<TWaitNode> Nodes;
    bool IsCycle = false;
};

/// Follows waits for a mutex and for a thread's end; other waits have no owner to name. Empty for an unknown thread.
TWaitChain GetThreadWaitChain(int AThreadId, size_t AMaxNodes = 16);

} // namespace Kelm
