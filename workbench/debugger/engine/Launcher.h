// Starts gdb, and the program under it, so that nothing of the launch is read as a command. Used on the main thread
// while a session is made.
#pragma once

#include "platform/os/TempFolder.h"
#include "workbench/debugger/engine/SessionTypes.h"
#include "workbench/debugger/gdb/Gdb.h"

namespace Kelm::Debug {

class TLauncher
{
public:
    /// Throws `EDebuggerFailure` for a program that is missing or not for this system.
    explicit TLauncher(const TLaunch& ALaunch);

    TProcessOptions GdbProcess() const;
    void Prepare(TGdb& AGdb, const std::string& ATerminal) const;
    /// Returns the id of the running process.
    int Run(TGdb& AGdb) const;

private:
    void PrepareEnvironment(TGdb& AGdb) const;

    const TLaunch FLaunch;
    std::optional<TTempFolder> FLinkFolder;
    /// The name under which gdb knows it.
    std::string FProgram;
};

} // namespace Kelm::Debug
