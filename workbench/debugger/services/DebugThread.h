// A thread of the debugged process, as it was at the last halt. Main thread only.
#pragma once

#include "workbench/core/NotifierList.h"
#include "workbench/debugger/engine/SessionTypes.h"

namespace Kelm::Workbench {

class TDebugProcess;

class TDebugThread : public TInterfacedObject<IOTAThread>
{
public:
    TDebugThread(TDebugProcess& AProcess, int AId) : FProcess(&AProcess), FSnapshot{AId, {}, {}} {}

    int Id() const { return FSnapshot.Id; }
    /// Empty while it runs.
    const std::vector<TOTACallFrame>& Frames() const { return FSnapshot.Frames; }

    // For the process.
    void Halted(Debug::TThreadSnapshot ASnapshot, std::string AStatus);
    void Resumed();
    void Ended();
    void Notify(TOTANotifyReason AReason);

    int AddNotifier(TRef<IOTAThreadNotifier> ANotifier) override { return FNotifiers.Add(std::move(ANotifier)); }
    void RemoveNotifier(int AIndex) override { FNotifiers.Remove(AIndex); }
    uint32_t GetOSThreadID() const override { return Id(); }
    TOTAThreadState GetState() const override;
    std::string GetStateString() const override;
    std::string GetThreadName() const override { return FSnapshot.Name; }
    std::string GetStatus() const override { return FStatus; }
    std::string GetLocation() const override { return Top().Header; }
    std::string GetCurrentFile() const override { return Top().FileName; }
    int GetCurrentLine() const override { return Top().LineNumber; }
    bool GetFrozen() const override { return false; }
    int GetCallCount() const override { return static_cast<int>(Frames().size()); }
    TOTACallFrame GetCallFrame(int AIndex) const override { return Frames().at(AIndex - 1); }
    TOTAEvaluation Evaluate(const std::string& AExpression, bool AAllowSideEffects) override;
    TOTAEvaluation Modify(const std::string& AValue) override;

private:
    using TCompletion = void (IOTAThreadNotifier::*)(const TOTAEvaluation&);

    TOTACallFrame Top() const { return Frames().empty() ? TOTACallFrame() : Frames().front(); }
    TOTAEvaluation Submit(const Debug::TEvaluationRequest& ARequest, TCompletion ACompletion);

    /// Null once the thread has ended; an add-on may still hold it.
    TDebugProcess* FProcess;
    Debug::TThreadSnapshot FSnapshot;
    std::string FStatus;
    std::string FLastExpression;
    /// How the result of an evaluation that runs code is delivered, until it is.
    TCompletion FPending = nullptr;
    TNotifierList<IOTAThreadNotifier> FNotifiers;
};

} // namespace Kelm::Workbench
