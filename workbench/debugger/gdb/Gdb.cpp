/*
 * Pairs each gdb command with its reply across two threads. The caller writes a line and waits on
 * the condition variable, while the reading thread cuts the output into records, puts a '^' record
 * into the single reply slot and passes others to the handlers. A stop during a call is set aside
 * for that call. The lock guards the reply, the call flag, the kept stop and the closed flag. With
 * one slot and no numbering, a command needs its reply before the next is sent.
 */
#include "workbench/debugger/gdb/Gdb.h"

#include <fmt/format.h>

namespace Kelm::Debug {

namespace {

std::unique_ptr<TChildProcess> Start(const TProcessOptions& AProcess)
{
    try {
        return std::make_unique<TChildProcess>(AProcess);
    } catch (const EOSError& error) {
        throw EDebuggerFailure(
            fmt::format("The debugger ({}) is not installed or cannot be started: {}", AProcess.Program, error.what()));
    }
}

} // namespace

TGdb::TGdb(const TProcessOptions& AProcess, std::chrono::milliseconds AAnswerLimit, TGdbHandlers AHandlers)
    : FAnswerLimit(AAnswerLimit), FHandlers(std::move(AHandlers)), FProcess(Start(AProcess)),
      FReader([this] { ReadRecords(); })
{}

TGdb::~TGdb()
{
    // The reading loop ends only when Read returns nothing, and the jthread's destructor joins it.
    // Killing gdb first is what brings that about.
    Kill();
}

TJson TGdb::Execute(const std::string& ACommand)
{
    Send(ACommand, false);
    auto reply = TakeReply();
    if (reply.Class == "error")
        throw EGdbError(reply.Results["msg"].AsString());
    return std::move(reply.Results);
}

void TGdb::ExecuteConsole(const std::string& ALine)
{
    Execute("-interpreter-exec console " + QuoteMi(ALine));
}

TCallReply TGdb::ExecuteCall(const std::string& ACommand, std::chrono::milliseconds ALimit, std::stop_token ATakeBack,
                             const std::function<void()>& AInterrupt)
{
    Send(ACommand, true);
    // False means the limit passed or the stop was requested. The command is still open then, so
    // TakeReply waits for its reply with the usual limit.
    if (!WaitForReply(ALimit, std::move(ATakeBack)))
        AInterrupt();
    const auto reply = TakeReply();
    const std::lock_guard lock(FLock);
    return {reply.Results["msg"].AsString(), std::exchange(FCallStop, {})};
}

void TGdb::Send(const std::string& ACommand, bool AIsCall)
{
    {
        const std::lock_guard lock(FLock);
        // Cleared and set before the write, because the reply can arrive at once.
        FReply.reset();
        FInCall = AIsCall;
    }
    FProcess->Write(ACommand + '\n');
}

bool TGdb::WaitForReply(std::chrono::milliseconds ALimit, std::stop_token AStop)
{
    std::unique_lock lock(FLock);
    return FChanged.wait_for(lock, AStop, ALimit, [this] { return FReply || FClosed; });
}

TMiRecord TGdb::TakeReply()
{
    if (!WaitForReply(FAnswerLimit))
        throw EDebuggerFailure(fmt::format("The debugger (gdb) did not answer within {:g} s.",
                                           std::chrono::duration<double>(FAnswerLimit).count()));
    const std::lock_guard lock(FLock);
    // The wait also ends when the output closes; a reply that came before that still counts.
    if (!FReply)
        throw EDebuggerFailure(GdbEndedText);
    return *std::exchange(FReply, std::nullopt);
}

void TGdb::ReadRecords()
{
    std::string pending;
    while (const auto piece = FProcess->Read(std::chrono::seconds(1))) {
        pending += piece->Output;
        size_t start = 0;
        for (size_t end; (end = pending.find('\n', start)) != pending.npos; start = end + 1)
            if (auto record = ParseMiRecord(std::string_view(pending).substr(start, end - start)))
                Route(std::move(*record));
        // Keeps an unfinished line for the next piece: of "^done\n*sto", "*sto" stays.
        pending.erase(0, start);
    }
    {
        const std::lock_guard lock(FLock);
        FClosed = true;
    }
    FChanged.notify_all();
    FHandlers.OnClosed();
}

void TGdb::Route(TMiRecord ARecord)
{
    std::unique_lock lock(FLock);
    if (ARecord.Kind == '^') {
        FReply = std::move(ARecord);
        FInCall = false;
        FChanged.notify_all();
        return;
    }
    const bool isStop = ARecord.Class == "stopped";
    if (FInCall && isStop)
        FCallStop = ARecord.Results;
    // The end of the program is everybody's business.
    if (FInCall && isStop && !ARecord.Results["reason"].AsString().starts_with("exited"))
        return;
    // The handler runs without the lock, so it cannot hold up a thread waiting for a reply.
    lock.unlock();
    FHandlers.OnRecord(std::move(ARecord));
}

} // namespace Kelm::Debug
