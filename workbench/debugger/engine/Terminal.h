// The terminal of the debugged program. It keeps the program's output apart from gdb's, and unlike a pipe it makes the
// program write each line at once. Any thread.
#pragma once

#include "platform/os/FileDescriptor.h"

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Kelm::Debug {

class TTerminal
{
public:
    /// AOnOutput is called on a thread of its own when `TakeLines` has something new. Throws `EDebuggerFailure`.
    explicit TTerminal(std::function<void()> AOnOutput);

    const std::string& DeviceName() const { return FDeviceName; }
    /// The complete lines printed since the last time. With AToTheEnd also what is unread or unfinished.
    std::vector<std::string> TakeLines(bool AToTheEnd);

private:
    void Watch(std::stop_token AStop);
    bool ReadAvailable();

    const std::function<void()> FOnOutput;
    TFileDescriptor FOurSide;
    /// Held open, or reading would fail whenever the program does not have it open.
    TFileDescriptor FProgramSide;
    std::string FDeviceName;

    std::mutex FLock;
    std::string FPending;
    bool FAnnounced = false;
    std::jthread FWatcher;
};

} // namespace Kelm::Debug
