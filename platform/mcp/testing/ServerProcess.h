// A server program that prints its port as its first line and ends when its input closes.
#pragma once

#include "platform/os/Process.h"

namespace Kelm::Testing {

class TServerProcess
{
public:
    /// Waits until the program listens; throws when it ends before.
    explicit TServerProcess(std::string AProgram, std::vector<std::string> AArguments = {});

    int Port() const { return FPort; }
    int Id() const { return FProcess.Id(); }

private:
    TChildProcess FProcess;
    int FPort = 0;
};

} // namespace Kelm::Testing
