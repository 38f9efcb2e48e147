#include "platform/os/ProcessFacts.h"

#include "platform/os/Files.h"
#include "platform/os/Process.h"
#include "platform/runtime/Text.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <fmt/format.h>
#include <linux/futex.h>
#include <poll.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <thread>

namespace Kelm {

namespace {

std::string ReadProcFile(int AId, std::string_view AName)
{
    const TFileDescriptor file(::open(fmt::format("/proc/{}/{}", AId, AName).c_str(), O_RDONLY | O_CLOEXEC));
    std::string text(4096, '\0');
    text.resize(std::max<ssize_t>(0, ::read(file.Get(), text.data(), text.size())));
    return text;
}

/// The state letter of a "<id> (<name>) <state> ..." line, where the name may hold any character.
char StateOf(std::string_view AStat)
{
    const auto nameEnd = AStat.rfind(") ");
    return nameEnd == std::string_view::npos || nameEnd + 2 >= AStat.size() ? '\0' : AStat[nameEnd + 2];
}

int ProcessOfThread(int AThreadId)
{
    constexpr std::string_view Label = "Tgid:";
    for (const auto& line : SplitLines(ReadProcFile(AThreadId, "status")))
        if (line.starts_with(Label))
            return StrToIntDef(Trim(line.substr(Label.size())), 0);
    return 0;
}

struct TFutexWait
{
    uint64_t Address;
    int Expected;
};

/// A thread that a debugger has halted inside the call still shows it.
std::optional<TFutexWait> CurrentFutexWait(int AThreadId)
{
    const auto fields = SplitTrimmed(ReadProcFile(AThreadId, "syscall"), " ");
    if (fields.size() < 4 || TryStrToInt(fields[0]) != SYS_futex)
        return std::nullopt;
    const auto argument = [&](size_t AIndex) { return TryStrToInt64(fields[AIndex]).value_or(-1); };
    const auto operation = argument(2) & FUTEX_CMD_MASK;
    if (operation != FUTEX_WAIT && operation != FUTEX_WAIT_BITSET)
        return std::nullopt;
    return TFutexWait{static_cast<uint64_t>(argument(1)), static_cast<int>(argument(3))};
}

struct TWait
{
    TWaitKind Kind;
    int Owner;
};

std::optional<TWait> CurrentWait(int AThreadId, int AProcessId, const TProcessMemory& AMemory)
{
    constexpr int Contended = 2;
    const auto futex = CurrentFutexWait(AThreadId);
    const auto bytes = futex ? AMemory.Read(futex->Address, sizeof(pthread_mutex_t)) : std::nullopt;
    if (!bytes)
        return std::nullopt;
    pthread_mutex_t mutex;
    std::memcpy(&mutex, bytes->data(), sizeof mutex);
    const auto& fields = mutex.__data;
    const auto isSibling = [&](int AId) { return AId > 0 && ProcessOfThread(AId) == AProcessId; };

    // Nothing says what a futex belongs to, so it counts as a mutex only if it reads like one with a living owner.
    if (futex->Expected == Contended && fields.__lock == Contended && isSibling(fields.__owner))
        return TWait{fields.__kind == PTHREAD_MUTEX_RECURSIVE ? wkCriticalSection : wkMutex, fields.__owner};
    // A join waits on a word that holds the other thread's id.
    if (futex->Expected > Contended && fields.__lock == futex->Expected && isSibling(futex->Expected))
        return TWait{wkThreadWait, futex->Expected};
    return std::nullopt;
}

} // namespace

std::string ProcessImagePath(int AProcessId)
{
    constexpr std::string_view Gone = " (deleted)";
    const auto link = fmt::format("/proc/{}/exe", AProcessId);
    std::error_code ignored;
    std::string path = std::filesystem::read_symlink(link, ignored);
    // The system marks a program that was deleted or replaced since it started, as a rebuild replaces it; a file
    // whose own name ends so is still the one that runs.
    const auto named = path.ends_with(Gone) ? GetFileFacts(path) : std::nullopt;
    const auto running = named ? GetFileFacts(link) : std::nullopt;
    if (path.ends_with(Gone) && !(named && running && named->Identity == running->Identity))
        path.resize(path.size() - Gone.size());
    return path;
}

std::string ThreadName(int AThreadId)
{
    return Trim(ReadProcFile(AThreadId, "comm"));
}

namespace {

/// Whether AHolds is true of the named file of each thread of the process; false without threads.
bool EveryThreadsFile(int AProcessId, std::string_view AName, const std::function<bool(std::string_view)>& AHolds)
{
    std::error_code error;
    bool anyThread = false;
    for (const auto& thread : std::filesystem::directory_iterator(fmt::format("/proc/{}/task", AProcessId), error)) {
        if (!AHolds(ReadProcFile(AProcessId, fmt::format("task/{}/{}", thread.path().filename().string(), AName))))
            return false;
        anyThread = true;
    }
    return anyThread;
}

/// The mask of a "SigBlk:\t0000000000000002" line of a status file.
uint64_t SignalMask(std::string_view AStatus, std::string_view ALabel)
{
    for (const auto& line : SplitLines(std::string(AStatus)))
        if (line.starts_with(ALabel))
            return std::strtoull(line.c_str() + ALabel.size(), nullptr, 16);
    return 0;
}

uint64_t SignalBit(int ASignal)
{
    return uint64_t(1) << (ASignal - 1);
}

/// A thread that has ended stays listed in that state, as a process's first thread does until the last one ends.
bool IsEndedState(char AState)
{
    return AState == 'Z' || AState == 'X';
}

/// By a stop signal or a debugger.
bool IsHaltedState(char AState)
{
    return AState == 'T' || AState == 't';
}

/// The state letter of a status file; none once the thread is gone.
char StateIn(std::string_view AStatus)
{
    for (const auto& line : SplitLines(std::string(AStatus)))
        if (line.starts_with("State:")) {
            const auto state = TrimView(std::string_view(line).substr(6));
            return state.empty() ? '\0' : state.front();
        }
    return '\0';
}

bool HasEnded(std::string_view AStatus)
{
    const char state = StateIn(AStatus);
    return state == '\0' || IsEndedState(state);
}

/// Whether the state of each thread of the process is one of AStates; false without threads.
bool EveryThreadIsIn(int AProcessId, std::string_view AStates)
{
    return EveryThreadsFile(AProcessId, "stat", [AStates](std::string_view AStat) {
        return AStates.find(StateOf(AStat)) != std::string_view::npos;
    });
}

std::string ThreadStatus(int AProcessId, int AThreadId)
{
    return ReadProcFile(AProcessId, fmt::format("task/{}/status", AThreadId));
}

} // namespace

bool IsProcessStopped(int AProcessId)
{
    bool anyLive = false;
    const bool stopped = EveryThreadsFile(AProcessId, "stat", [&anyLive](std::string_view AStat) {
        const char state = StateOf(AStat);
        if (IsEndedState(state))
            return true;
        anyLive = true;
        return IsHaltedState(state);
    });
    return stopped && anyLive;
}

std::optional<int> ThreadThatTakes(int AProcessId, int ASignal)
{
    std::vector<int> threads{AProcessId};
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(fmt::format("/proc/{}/task", AProcessId), error))
        if (const auto thread = TryStrToInt(entry.path().filename().string()); thread && *thread != AProcessId)
            threads.push_back(*thread);
    std::optional<int> halted;
    for (const int thread : threads) {
        const auto status = ThreadStatus(AProcessId, thread);
        if (HasEnded(status) || (SignalMask(status, "SigBlk:") & SignalBit(ASignal)) != 0)
            continue;
        if (!IsHaltedState(StateIn(status)))
            return thread;
        if (!halted)
            halted = thread;
    }
    return halted;
}

bool IsSignalPending(int AProcessId, int AThreadId, int ASignal)
{
    return (SignalMask(ThreadStatus(AProcessId, AThreadId), "SigPnd:") & SignalBit(ASignal)) != 0;
}

bool IsSignalHeldBack(int AProcessId, int AThreadId, int ASignal)
{
    // A thread that ends takes its pending signals with it.
    const auto status = ThreadStatus(AProcessId, AThreadId);
    const auto bit = SignalBit(ASignal);
    return HasEnded(status) ||
           ((SignalMask(status, "SigPnd:") & bit) != 0 && (SignalMask(status, "SigBlk:") & bit) != 0);
}

TProcessMemory::TProcessMemory(int AProcessId) : FProcessId(AProcessId)
{
    Renew();
}

void TProcessMemory::Renew()
{
    FFile.Reset(::open(fmt::format("/proc/{}/mem", FProcessId).c_str(), O_RDWR | O_CLOEXEC));
}

std::optional<std::string> TProcessMemory::Read(uint64_t AAddress, size_t ASize) const
{
    std::string bytes(ASize, '\0');
    if (ASize > 0 && ::pread(FFile.Get(), bytes.data(), ASize, static_cast<off_t>(AAddress)) != std::ssize(bytes))
        return std::nullopt;
    return bytes;
}

std::optional<uint64_t> TProcessMemory::ReadNumber(uint64_t AAddress, size_t ASize) const
{
    uint64_t number = 0;
    const auto bytes = Read(AAddress, std::min(ASize, sizeof number));
    if (!bytes)
        return std::nullopt;
    std::memcpy(&number, bytes->data(), bytes->size());
    return number;
}

bool TProcessMemory::Write(uint64_t AAddress, std::string_view ABytes) const
{
    return ::pwrite(FFile.Get(), ABytes.data(), ABytes.size(), static_cast<off_t>(AAddress)) == std::ssize(ABytes);
}

TWaitChain GetThreadWaitChain(int AThreadId, size_t AMaxNodes)
{
    const int process = ProcessOfThread(AThreadId);
    if (process == 0)
        return {};
    const TProcessMemory memory(process);
    TWaitChain chain{{{wkThread, AThreadId, process}}};
    while (!chain.IsCycle && chain.Nodes.size() + 2 <= AMaxNodes) {
        const auto wait = CurrentWait(chain.Nodes.back().ThreadId, process, memory);
        if (!wait)
            break;
        chain.IsCycle = std::ranges::count(chain.Nodes, wait->Owner, &TWaitNode::ThreadId) > 0;
        chain.Nodes.push_back({wait->Kind});
        chain.Nodes.push_back({wkThread, wait->Owner, process});
    }
    return chain;
}

TProcessHandle::TProcessHandle(int AProcessId)
    : FId(AProcessId), FHandle(static_cast<int>(syscall(SYS_pidfd_open, AProcessId, 0)))
{
    if (!FHandle && errno == ENOSYS)
        FFallbackId = AProcessId;
}

bool TProcessHandle::Signal(int ASignal) const
{
    if (FFallbackId > 0)
        return ::kill(FFallbackId, ASignal) == 0;
    return FHandle && syscall(SYS_pidfd_send_signal, FHandle.Get(), ASignal, nullptr, 0) == 0;
}

bool TProcessHandle::SignalThread(int AThreadId, int ASignal) const
{
    // The system checks that the thread belongs to the process of that id, which is still ours while it has not
    // ended; a thread's id alone may have passed to a stranger.
    const int process = FFallbackId > 0 ? FFallbackId : FId;
    return !WaitForEnd(std::chrono::milliseconds(0)) && syscall(SYS_tgkill, process, AThreadId, ASignal) == 0;
}

bool TProcessHandle::WaitForEnd(std::chrono::milliseconds ATimeout) const
{
    if (FFallbackId > 0) {
        std::this_thread::sleep_for(ATimeout);
        return !IsProcessAlive(FFallbackId);
    }
    // A process handle becomes readable when its process ends, but not while a debugger has yet to collect the ended
    // threads of a process that it traces; until the handle says so, the id is still the process's own.
    pollfd handle{.fd = FHandle.Get(), .events = POLLIN, .revents = 0};
    return !FHandle || ::poll(&handle, 1, static_cast<int>(ATimeout.count())) > 0 || EveryThreadIsIn(FId, "ZX");
}

TProcessEnding TProcessHandle::Ending() const
{
    // Behind the name: the state, and 49 fields later the status that the parent will collect.
    constexpr size_t StateField = 0;
    constexpr size_t StatusField = 49;
    const auto stat = ReadProcFile(FId, "stat");
    const auto nameEnd = stat.rfind(") ");
    // Once collected, the id may belong to a stranger, and the handle no longer lets a signal through.
    if (nameEnd == std::string::npos || !Signal(0))
        return {};
    const auto fields = Split(Trim(stat.substr(nameEnd + 2)), ' ');
    if (fields.size() <= StatusField || fields[StateField] != "Z")
        return {};
    const int status = StrToIntDef(fields[StatusField], 0);
    if (WIFEXITED(status))
        return {WEXITSTATUS(status)};
    const char* name = WIFSIGNALED(status) ? sigabbrev_np(WTERMSIG(status)) : nullptr;
    return {.Signal = name ? std::string("SIG") + name : std::string()};
}

} // namespace Kelm
