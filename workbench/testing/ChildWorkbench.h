// The built kelm-workbench as a headless child process, with user folders of its own and a free port for the MCP
// server. The test's target NEEDS kelm-workbench, and the modules that it is to load.
#pragma once

#include "platform/os/Process.h"
#include "workbench/testing/Example.h"

#include <csignal>
#include <mutex>
#include <thread>

namespace Kelm::Testing {

struct TChildOptions
{
    /// Files to open, and further options.
    std::vector<std::string> Arguments;
    /// "NAME=value".
    std::vector<std::string> Environment;
    /// Holds "HOME", "APPDATA" and "ProgramData". Empty gives a fresh folder; name one to prepare settings in it or
    /// to restart with them.
    std::string UserFolder;
    /// Shows the windows on the display of the environment rather than off screen.
    bool OnScreen = false;
    /// Empty for the built program. A copy elsewhere loads the host that lies beside the copy.
    std::string Program;
};

class TChildWorkbench
{
public:
    /// Returns when the workbench is ready; throws with its output when it ends or hangs instead.
    explicit TChildWorkbench(const TChildOptions& AOptions = {});
    /// Stops it, and fails the test unless it ends in order.
    ~TChildWorkbench();

    int Port() const { return FPort; }
    int ProcessId() const { return FProcess.Id(); }
    std::string AppDataFolder() const { return FUserFolder + "/APPDATA"; }
    /// All that it has printed so far: the lines of the message view, and errors. Any thread.
    std::string Output() const;
    [[nodiscard]] bool WaitForOutput(std::string_view AText) const;
    /// Sends the signal and returns the exit code, with the output complete. It is killed if it does not end.
    int Stop(int ASignal = SIGTERM);

private:
    TProcessOptions ProcessOptions(const TChildOptions& AOptions) const;
    void CollectOutput(const std::stop_token& AStop);

    TScratchFolder FScratch;
    std::string FUserFolder;
    int FPort;
    TChildProcess FProcess;
    std::optional<int> FExitCode;
    mutable std::mutex FLock;
    std::string FOutput;
    std::jthread FReader;
};

} // namespace Kelm::Testing
