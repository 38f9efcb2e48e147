// A session bus of a test's own. Its socket lies in a scratch folder, so that it goes with the test even when the
// daemon is killed: the desktop's configuration would put it into /tmp, where a killed daemon leaves it behind.
#pragma once

#include "platform/os/Process.h"
#include "tests/support/TestSupport.h"

namespace Kelm::Testing {

class TSessionBus
{
public:
    /// AEnvironment holds "NAME=value" for the daemon. Throws when it does not come up.
    explicit TSessionBus(const std::vector<std::string>& AEnvironment = {});

    /// For DBUS_SESSION_BUS_ADDRESS.
    const std::string& Address() const { return FAddress; }
    int ProcessId() const { return FDaemon.Id(); }

private:
    TScratchFolder FFolder;
    TChildProcess FDaemon;
    std::string FAddress;
};

} // namespace Kelm::Testing
