// One gdb process and the conversation with it. One thread at a time gives commands; any thread may kill.
#pragma once

#include "platform/os/Process.h"
#include "workbench/debugger/gdb/MiRecord.h"

#include <condition_variable>
#include <thread>

namespace Kelm::Debug {

/// gdb refused a command; the session goes on.
struct EGdbError : Exception
{
    using Exception::Exception;
};

/// gdb is missing, has died or does not answer; the session is over.
struct EDebuggerFailure : Exception
{
    using Exception::Exception;
};

inline constexpr char GdbEndedText[] = "The debugger (gdb) has ended unexpectedly.";

struct TGdbHandlers
{
    // Both are called on the reading thread.
    std::function<void(TMiRecord)> OnRecord;
    std::function<void()> OnClosed;
};

struct TCallReply
{
    /// Empty if the routine returned.
    std::string Error;
    /// The record of the stop that cut it short, else null. That of the program's end is also routed as usual.
    TJson Stop;
};

class TGdb
{
public:
    /// Throws `EDebuggerFailure` when gdb cannot be started.
    TGdb(const TProcessOptions& AProcess, std::chrono::milliseconds AAnswerLimit, TGdbHandlers AHandlers);
    ~TGdb();

    /// The results of the command. Text from outside belongs in `QuoteMi`.
    TJson Execute(const std::string& ACommand);
    /// For the commands that exist only on the console; the line is quoted here.
    void ExecuteConsole(const std::string& ALine);
    /// For a command that runs code in the program. AInterrupt is called when that outlasts ALimit or is taken back,
    /// whichever comes first; the reply is awaited as usual after that.
    TCallReply ExecuteCall(const std::string& ACommand, std::chrono::milliseconds ALimit, std::stop_token ATakeBack,
                           const std::function<void()>& AInterrupt);

    /// The program that gdb has started dies with it.
    void Kill() { FProcess->Kill(); }

private:
    void Send(const std::string& ACommand, bool AIsCall);
    bool WaitForReply(std::chrono::milliseconds ALimit, std::stop_token AStop = {});
    TMiRecord TakeReply();
    void ReadRecords();
    void Route(TMiRecord ARecord);

    const std::chrono::milliseconds FAnswerLimit;
    const TGdbHandlers FHandlers;
    const std::unique_ptr<TChildProcess> FProcess;

    std::mutex FLock;
    std::condition_variable_any FChanged;
    std::optional<TMiRecord> FReply;
    bool FInCall = false;
    TJson FCallStop;
    bool FClosed = false;

    std::jthread FReader;
};

} // namespace Kelm::Debug
