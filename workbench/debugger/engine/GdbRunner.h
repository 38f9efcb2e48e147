// Runs code in a halted thread for the length of one evaluation, and leaves the thread as it found it. The other
// threads stay halted and breakpoints are off meanwhile. For the session's worker thread.
#pragma once

#include "workbench/debugger/engine/BreakpointTable.h"
#include "workbench/debugger/engine/SessionTypes.h"
#include "workbench/debugger/engine/Target.h"
#include "workbench/debugger/eval/Calls.h"

namespace Kelm::Debug {

/// The program has ended during a call; gdb reports the end to the session as usual.
struct EProgramEnded : EEvaluationError
{
    EProgramEnded() : EEvaluationError(ProgramEndedDuringCallText, ProgramEndedDuringCallGerman) {}
};

class TGdbRunner final : public TCodeRunner
{
public:
    /// AThread is gdb's number of the thread, ASystemThread the system's. A call that runs when ATakeBack is requested
    /// is interrupted, once.
    TGdbRunner(TTarget& ATarget, TBreakpointTable& ABreakpoints, int AThread, int ASystemThread,
               std::chrono::milliseconds ALimit, std::stop_token ATakeBack);
    ~TGdbRunner();

    uint64_t Allocate(size_t ASize) override;
    TValue NewString(const TType& AType, const std::string& AText) override;
    void AssignString(const TValue& AVariable, const std::string& AText) override;
    TValue Call(uint64_t AEntry, const std::vector<TValue>& AArguments, const TType* AResult) override;

private:
    std::string Command(const std::string& AExpression) const;
    void SetStackPointer(uint64_t AValue);
    std::string Argument(const TValue& AValue);
    TCallReply Run(const std::string& AExpression);
    uint64_t CallLibrary(const std::string& AName, std::initializer_list<uint64_t> AArguments);
    TCallReply RunCatching(const std::string& AExpression);
    [[noreturn]] void ThrowAbandoned(const TCallReply& AReply);

    TTarget& FTarget;
    TBreakpointTable& FBreakpoints;
    const TValueReader FReader;
    const int FThread;
    /// The others stay halted meanwhile, so the call is interrupted in this one.
    const int FSystemThread;
    const std::chrono::milliseconds FLimit;
    /// An address in the module whose run-time library is used.
    const uint64_t FNear;
    const uint64_t FStackPointer;
    /// Memory is taken from the thread's stack, downwards from here.
    uint64_t FFree;
    std::vector<TValue> FStrings;
    bool FOutOfTime = false;
    std::stop_token FTakeBack;
};

} // namespace Kelm::Debug
