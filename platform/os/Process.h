// Child processes, started from an argument vector and never through a shell.
//
// Each child leads a process group of its own. The group is killed when its TChildProcess is destroyed and when this
// process ends, however it ends. Any thread may start a child.
#pragma once

#include "platform/os/OsError.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kelm {

struct TProcessOptions
{
    std::string Program;                    ///< A path, or a bare name to search for; see FindTool.
    std::vector<std::string> Arguments{};   ///< Without the program; SplitCommandLine makes them from a text.
    std::string WorkingFolder{};            ///< Empty: ours.
    std::vector<std::string> Environment{}; ///< "NAME=value" sets a variable, "NAME" removes it; the rest is ours.
    bool SeparateErrors = false;            ///< Otherwise the error stream is merged into the output.
    bool PipeInput = false;                 ///< Otherwise the child reads from the null device.
    /// Each is the whole content of a pipe that the child reads from descriptor 3, 4, ... in order: the way to hand
    /// over a secret, which an argument or a variable would show to every local user. At most 64 KiB each.
    std::vector<std::string> InheritedInputs{};
};

/// The descriptor from which the child reads InheritedInputs[AIndex].
constexpr int InheritedInputDescriptor(std::size_t AIndex)
{
    return 3 + static_cast<int>(AIndex);
}

struct TProcessOutput
{
    std::string Output;
    std::string Errors; ///< Only with SeparateErrors.
};

/// A running program with pipes to it. One thread may read while another writes; any may wait, interrupt or kill.
class TChildProcess
{
public:
    /// Throws EOSError when the program cannot be started (code 2 when it does not exist).
    explicit TChildProcess(const TProcessOptions& AOptions);
    ~TChildProcess();
    TChildProcess(const TChildProcess&) = delete;
    TChildProcess& operator=(const TChildProcess&) = delete;

    int Id() const;

    /// Blocks until the child has taken all bytes; false when it no longer reads.
    bool Write(std::string_view ABytes);
    void CloseInput();

    /// What the child has printed, waiting up to ATimeout for the first byte (both texts are empty after that).
    /// Nothing once all output has been read: the streams are closed, or the child has ended and they are drained.
    std::optional<TProcessOutput> Read(std::chrono::milliseconds ATimeout);

    /// The exit code (128 plus the signal for a killed child), or nothing if it still runs after ATimeout. A child
    /// that prints much ends only if somebody reads.
    std::optional<int> Wait(std::chrono::milliseconds ATimeout);
    bool IsRunning() { return !Wait({}); }

    /// Ctrl+C for the child alone.
    void Interrupt();
    /// Kills the child and all it has started.
    void Kill();
    /// Asks the child and all it has started to end (SIGTERM), so that they can remove what they made, and kills them
    /// once the child has ended or AGrace has passed.
    void Stop(std::chrono::milliseconds AGrace);

private:
    struct TState;
    std::unique_ptr<TState> FState;
};

struct TRunOptions
{
    std::optional<std::chrono::milliseconds> Timeout{};
    /// Asked about every 20 ms on the calling thread; true kills the child.
    std::function<bool()> Cancelled{};
    /// Gets output and errors as they arrive, on the calling thread, in pieces that may end inside a line.
    std::function<void(std::string_view)> OnOutput{};
};

enum class TProcessEnd { peExited, peTimedOut, peCancelled };

struct TProcessResult
{
    TProcessEnd End = TProcessEnd::peExited;
    int ExitCode = 0;
    std::string Output; ///< Raw bytes; after a time-out, what had arrived.
    std::string Errors;

    bool Succeeded() const { return End == TProcessEnd::peExited && ExitCode == 0; }
};

/// Runs a program to its end, without input. Throws EOSError when it cannot be started.
TProcessResult RunAndCapture(const TProcessOptions& AProcess, const TRunOptions& ARun = {});

int CurrentProcessId();
int CurrentThreadId();
/// False for a process that has ended, even if its parent has not collected it yet.
bool IsProcessAlive(int AProcessId);

} // namespace Kelm
