#include "platform/os/Process.h"

#include "platform/os/CommandLine.h"
#include "platform/os/Environment.h"
#include "platform/os/FileDescriptor.h"
#include "platform/os/Files.h"
#include "platform/os/Native.h"
#include "platform/os/Path.h"

#include <fmt/core.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <mutex>

namespace Kelm {
namespace {

using namespace std::chrono_literals;
using std::chrono::milliseconds;
using TClock = std::chrono::steady_clock;

constexpr milliseconds PollInterval = 20ms;

TClock::time_point DeadlineAfter(milliseconds ATimeout)
{
    constexpr milliseconds forever = 24h * 365 * 10; // milliseconds::max() would overflow the clock
    return TClock::now() + std::min(ATimeout, forever);
}

struct TPipe
{
    TFileDescriptor ReadEnd;
    TFileDescriptor WriteEnd;
};

TPipe OpenPipe(std::string_view AProgram)
{
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        Native::Fail<EOSError>("start", AProgram);
    return {TFileDescriptor(ends[0]), TFileDescriptor(ends[1])};
}

/// Has the kernel kill the group when this process dies, even by SIGKILL: closing either end of the pipe signals the
/// owner of the other. PR_SET_PDEATHSIG would miss grandchildren and fire when the starting thread ends.
void ArmLifeline(const TPipe& ALifeline, pid_t AGroup)
{
    for (const int end : {ALifeline.ReadEnd.Get(), ALifeline.WriteEnd.Get()}) {
        fcntl(end, F_SETOWN, -AGroup);
        fcntl(end, F_SETSIG, SIGKILL);
        fcntl(end, F_SETFL, O_ASYNC);
    }
}

std::vector<std::string> EnvironmentWith(const std::vector<std::string>& AOverrides)
{
    auto variables = GetEnvironmentStrings();
    for (const auto& change : AOverrides) {
        const auto equals = change.find('=');
        const auto prefix = change.substr(0, equals) + '=';
        std::erase_if(variables, [&](const std::string& variable) { return variable.starts_with(prefix); });
        if (equals != std::string::npos)
            variables.push_back(change);
    }
    return variables;
}

std::vector<char*> NullTerminated(std::vector<std::string>& ATexts)
{
    std::vector<char*> pointers;
    for (auto& text : ATexts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

/// Starts a program in a new session, with default signal handling and no descriptors but the three standard ones.
class TLauncher
{
public:
    TLauncher()
    {
        posix_spawn_file_actions_init(&FActions);
        posix_spawnattr_init(&FAttributes);
        sigset_t signals;
        sigemptyset(&signals);
        posix_spawnattr_setsigmask(&FAttributes, &signals);
        sigfillset(&signals);
        posix_spawnattr_setsigdefault(&FAttributes, &signals);
        posix_spawnattr_setflags(&FAttributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    ~TLauncher()
    {
        posix_spawnattr_destroy(&FAttributes);
        posix_spawn_file_actions_destroy(&FActions);
    }
    TLauncher(const TLauncher&) = delete;
    TLauncher& operator=(const TLauncher&) = delete;

    /// Without a descriptor the stream goes to the null device.
    void Connect(int AStream, const TFileDescriptor& ADescriptor)
    {
        if (ADescriptor)
            posix_spawn_file_actions_adddup2(&FActions, ADescriptor.Get(), AStream);
        else
            posix_spawn_file_actions_addopen(&FActions, AStream, "/dev/null", O_RDWR, 0);
    }

    /// Above every descriptor that the child is given, so that no move overwrites a source that is still to come.
    void Inherit(const std::vector<std::string>& AInputs)
    {
        for (std::size_t index = 0; index < AInputs.size(); ++index) {
            auto pipe = OpenPipe("a pipe for a child");
            if (AInputs[index].size() > 64 * 1024 || !Native::WriteAll(pipe.WriteEnd.Get(), AInputs[index]))
                Native::Fail<EOSError>("hand over", "an input of a child", E2BIG);
            TFileDescriptor high(fcntl(pipe.ReadEnd.Get(), F_DUPFD_CLOEXEC, 100 + static_cast<int>(AInputs.size())));
            if (!high)
                Native::Fail<EOSError>("hand over", "an input of a child");
            posix_spawn_file_actions_adddup2(&FActions, high.Get(), InheritedInputDescriptor(index));
            FInherited.push_back(std::move(high));
        }
    }

    pid_t Launch(const TProcessOptions& AOptions)
    {
        const auto program = FindTool(AOptions.Program);
        if (!program) {
            const bool isThere = !ExtractFileDir(AOptions.Program).empty() && PathExists(AOptions.Program);
            Native::Fail<EOSError>("start", AOptions.Program, isThere ? EACCES : ENOENT);
        }
        if (!AOptions.WorkingFolder.empty()) {
            if (!DirectoryExists(AOptions.WorkingFolder))
                Native::Fail<EOSError>("start a program in", AOptions.WorkingFolder, ENOTDIR);
            posix_spawn_file_actions_addchdir_np(&FActions, Native::SystemPath(AOptions.WorkingFolder).c_str());
        }
        posix_spawn_file_actions_addclosefrom_np(&FActions, InheritedInputDescriptor(FInherited.size()));

        auto arguments = AOptions.Arguments;
        arguments.insert(arguments.begin(), CombinePath(CurrentFolder(), *program));
        auto variables = EnvironmentWith(AOptions.Environment);
        pid_t id = 0;
        if (const int error = posix_spawn(&id, arguments.front().c_str(), &FActions, &FAttributes,
                                          NullTerminated(arguments).data(), NullTerminated(variables).data()))
            Native::Fail<EOSError>("start", AOptions.Program, error);
        return id;
    }

private:
    posix_spawn_file_actions_t FActions;
    posix_spawnattr_t FAttributes;
    std::vector<TFileDescriptor> FInherited; ///< Closed here once the child has its copies.
};

/// Keeps a write to a closed pipe from killing this process, without touching its signal handlers.
class TBrokenPipeGuard
{
public:
    TBrokenPipeGuard()
    {
        sigemptyset(&FSignal);
        sigaddset(&FSignal, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &FSignal, &FPrevious);
    }
    ~TBrokenPipeGuard()
    {
        const timespec noWait{};
        sigtimedwait(&FSignal, nullptr, &noWait);
        pthread_sigmask(SIG_SETMASK, &FPrevious, nullptr);
    }
    TBrokenPipeGuard(const TBrokenPipeGuard&) = delete;
    TBrokenPipeGuard& operator=(const TBrokenPipeGuard&) = delete;

private:
    sigset_t FSignal;
    sigset_t FPrevious;
};

/// What a ready stream holds; closes it at its end.
std::string TakeFrom(TFileDescriptor& AStream)
{
    std::array<char, 64 * 1024> buffer;
    const auto count = Native::Uninterrupted([&] { return read(AStream.Get(), buffer.data(), buffer.size()); });
    if (count > 0)
        return {buffer.data(), static_cast<std::size_t>(count)};
    AStream.Reset();
    return {};
}

} // namespace

struct TChildProcess::TState
{
    pid_t Id = 0;
    TFileDescriptor Exit; ///< Readable once the child has ended; absent on old kernels.
    TPipe Lifeline;
    std::mutex InputLock;
    TFileDescriptor Input;
    TFileDescriptor Output;
    TFileDescriptor Errors;

    /// Leaves the child uncollected, so that its id, which names the group, cannot pass to a stranger.
    std::optional<int> ExitCode() const
    {
        siginfo_t info{};
        if (waitid(P_PID, static_cast<id_t>(Id), &info, WEXITED | WNOHANG | WNOWAIT) != 0)
            return -1;
        if (info.si_pid == 0)
            return std::nullopt;
        return info.si_code == CLD_EXITED ? info.si_status : 128 + info.si_status;
    }

    int PollTimeout(TClock::time_point ADeadline) const
    {
        const auto rest = std::chrono::ceil<milliseconds>(ADeadline - TClock::now());
        return static_cast<int>(std::clamp<milliseconds>(rest, 0ms, Exit ? 1h : PollInterval).count());
    }
};

TChildProcess::TChildProcess(const TProcessOptions& AOptions) : FState(std::make_unique<TState>())
{
    auto input = AOptions.PipeInput ? OpenPipe(AOptions.Program) : TPipe{};
    auto output = OpenPipe(AOptions.Program);
    auto errors = AOptions.SeparateErrors ? OpenPipe(AOptions.Program) : TPipe{};
    FState->Lifeline = OpenPipe(AOptions.Program);

    TLauncher launcher;
    launcher.Connect(STDIN_FILENO, input.ReadEnd);
    launcher.Connect(STDOUT_FILENO, output.WriteEnd);
    launcher.Connect(STDERR_FILENO, AOptions.SeparateErrors ? errors.WriteEnd : output.WriteEnd);
    launcher.Inherit(AOptions.InheritedInputs);
    FState->Id = launcher.Launch(AOptions);

    ArmLifeline(FState->Lifeline, FState->Id);
    FState->Exit.Reset(static_cast<int>(syscall(SYS_pidfd_open, FState->Id, 0)));
    FState->Input = std::move(input.WriteEnd);
    FState->Output = std::move(output.ReadEnd);
    FState->Errors = std::move(errors.ReadEnd);
}

TChildProcess::~TChildProcess()
{
    Kill();
    Native::Uninterrupted([this] { return waitpid(FState->Id, nullptr, 0); });
}

int TChildProcess::Id() const
{
    return FState->Id;
}

bool TChildProcess::Write(std::string_view ABytes)
{
    const std::lock_guard lock(FState->InputLock);
    const TBrokenPipeGuard guard;
    return FState->Input && Native::WriteAll(FState->Input.Get(), ABytes);
}

void TChildProcess::CloseInput()
{
    const std::lock_guard lock(FState->InputLock);
    FState->Input.Reset();
}

std::optional<TProcessOutput> TChildProcess::Read(milliseconds ATimeout)
{
    const auto deadline = DeadlineAfter(ATimeout);
    auto& state = *FState;
    while (state.Output || state.Errors) {
        // Asked before the streams are, so that what the child wrote just before its end is not lost.
        const bool ended = state.ExitCode().has_value();
        pollfd watched[] = {
            {state.Output.Get(), POLLIN, 0}, {state.Errors.Get(), POLLIN, 0}, {state.Exit.Get(), POLLIN, 0}};
        Native::Uninterrupted(
            [&] { return poll(watched, std::size(watched), ended ? 0 : state.PollTimeout(deadline)); });

        TProcessOutput taken{watched[0].revents ? TakeFrom(state.Output) : "",
                             watched[1].revents ? TakeFrom(state.Errors) : ""};
        if (!taken.Output.empty() || !taken.Errors.empty())
            return taken;
        if (ended)
            break;
        if (TClock::now() >= deadline)
            return taken;
    }
    return std::nullopt;
}

std::optional<int> TChildProcess::Wait(milliseconds ATimeout)
{
    const auto deadline = DeadlineAfter(ATimeout);
    for (;;) {
        const auto code = FState->ExitCode();
        if (code || TClock::now() >= deadline)
            return code;
        pollfd watched{FState->Exit.Get(), POLLIN, 0};
        poll(&watched, 1, FState->PollTimeout(deadline));
    }
}

void TChildProcess::Interrupt()
{
    kill(FState->Id, SIGINT);
}

void TChildProcess::Kill()
{
    kill(-FState->Id, SIGKILL);
}

void TChildProcess::Stop(milliseconds AGrace)
{
    kill(-FState->Id, SIGTERM);
    (void)Wait(AGrace);
    Kill();
}

TProcessResult RunAndCapture(const TProcessOptions& AProcess, const TRunOptions& ARun)
{
    const auto deadline = DeadlineAfter(ARun.Timeout.value_or(milliseconds::max()));
    TChildProcess child(AProcess);
    child.CloseInput();
    TProcessResult result;
    for (;;) {
        if (const auto piece = child.Read(PollInterval)) {
            result.Output += piece->Output;
            result.Errors += piece->Errors;
            if (ARun.OnOutput && !(piece->Output.empty() && piece->Errors.empty()))
                ARun.OnOutput(piece->Output + piece->Errors);
        } else if (const auto code = child.Wait(PollInterval)) {
            result.ExitCode = *code;
            return result;
        }
        const bool cancelled = ARun.Cancelled && ARun.Cancelled();
        if (!cancelled && TClock::now() < deadline)
            continue;
        const bool endedByItself = !child.IsRunning();
        child.Kill();
        if (endedByItself)
            continue; // with its group gone, what is left in the pipes is finite
        result.End = cancelled ? TProcessEnd::peCancelled : TProcessEnd::peTimedOut;
        result.ExitCode = -1;
        return result;
    }
}

int CurrentProcessId()
{
    return getpid();
}

int CurrentThreadId()
{
    return gettid();
}

bool IsProcessAlive(int AProcessId)
{
    // "<id> (<name>) <state> ...", where the name may hold any character.
    const auto status = TryReadFileBytes(fmt::format("/proc/{}/stat", AProcessId)).value_or("");
    const auto nameEnd = status.rfind(") ");
    return nameEnd != std::string::npos && status[nameEnd + 2] != 'Z' && status[nameEnd + 2] != 'X';
}

} // namespace Kelm
