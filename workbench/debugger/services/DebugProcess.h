// The debugged process: a session, and the state that its events have left. Main thread only.
#pragma once

#include "workbench/debugger/engine/Session.h"
#include "workbench/debugger/services/DebugThread.h"
#include "workbench/debugger/services/EventWeight.h"

namespace Kelm::Workbench {

class TDebugger;

class TDebugProcess : public TInterfacedObject<IOTAProcess>
{
public:
    /// Starts the program; throws with the reason when it cannot.
    TDebugProcess(TDebugger& ADebugger, const Debug::TLaunch& ALaunch);

    /// Null once the process has ended.
    Debug::TSession* Session() const { return FSession.get(); }
    const std::vector<TRef<TDebugThread>>& Threads() const { return FThreads; }
    TDebugThread* CurrentThread() const { return FCurrentThread.Get(); }
    bool IsHalted() const { return FState == psStopped || FState == psException || FState == psFault; }

    /// An exception has halted it, and neither `Break` nor `PassException` has been called.
    bool AwaitsDecision() const { return FAwaitsDecision; }
    void Break();
    void PassException();

    TOTAEvaluation Evaluate(const Debug::TEvaluationRequest& ARequest, std::function<void(TOTAEvaluation)> AOnComplete);

    int AddNotifier(TRef<IOTAProcessNotifier> ANotifier) override { return FNotifiers.Add(std::move(ANotifier)); }
    void RemoveNotifier(int AIndex) override { FNotifiers.Remove(AIndex); }
    uint32_t GetOSProcessId() const override { return FId; }
    std::string GetExeName() const override { return FExeName; }
    TOTAProcessState GetProcessState() const override { return FState; }
    int GetHaltCount() const override { return FHaltCount; }
    int GetThreadCount() const override { return static_cast<int>(FThreads.size()); }
    TRef<IOTAThread> GetThread(int AIndex) const override;
    TRef<IOTAThread> GetCurrentThread() const override { return FCurrentThread; }
    void SetCurrentThread(IOTAThread& AThread) override;
    void Run(TOTARunMode AMode) override;
    void Pause() override;
    void Terminate() override;

private:
    Debug::TSessionEvents SessionEvents();
    TRef<TDebugThread> FindThread(int AId) const;
    void ThreadStarted(int AId);
    void ThreadEnded(int AId);
    void Halted(const Debug::THalt& AHalt);
    void Resumed();
    void Ended(const Debug::TSessionEnd& AEnd);
    void Log(const std::string& AEvent, TEventWeight AWeight = TEventWeight::ewNotable);

    /// Not to be used once the process has ended; an add-on may still hold it.
    TDebugger& FDebugger;
    const std::string FExeName;
    std::unique_ptr<Debug::TSession> FSession;
    const int FId;
    TOTAProcessState FState = psRunning;
    bool FAwaitsDecision = false;
    int FHaltCount = 0;
    std::vector<TRef<TDebugThread>> FThreads;
    TRef<TDebugThread> FCurrentThread;
    TNotifierList<IOTAProcessNotifier> FNotifiers;
};

} // namespace Kelm::Workbench
