// The debugger as add-ons and the workbench's own windows see it. It runs one process at a time and has no window of
// its own. Main thread only.
#pragma once

#include "workbench/debugger/services/Breakpoints.h"
#include "workbench/debugger/services/DebugProcess.h"

namespace Kelm::Workbench {

class TDebugger : public TInterfacedObject<IOTADebuggerServices>
{
public:
    explicit TDebugger(TModuleList& AModules);
    ~TDebugger() override;

    /// Null without one.
    TDebugProcess* Process() const { return FProcess.Get(); }
    /// Adds the breakpoints to the launch. Throws with the reason, which also goes to the event log.
    void Start(Debug::TLaunch ALaunch);
    void Stop();
    /// For the process.
    void ProcessEnded();

    bool Implements(const TGuid& AIid) const noexcept override
    {
        return AIid == IOTADebuggerServices::FormerIid || TInterfacedObject::Implements(AIid);
    }
    int AddNotifier(TRef<IOTADebuggerNotifier> ANotifier) override { return FNotifiers.Add(std::move(ANotifier)); }
    void RemoveNotifier(int AIndex) override { FNotifiers.Remove(AIndex); }
    int GetProcessCount() const override { return FProcess ? 1 : 0; }
    TRef<IOTAProcess> GetProcess(int AIndex) const override { return AIndex == 0 ? FProcess : nullptr; }
    TRef<IOTAProcess> GetCurrentProcess() const override { return FProcess; }
    void SetCurrentProcess(IOTAProcess&) override {}
    int GetSourceBkptCount() const override { return static_cast<int>(Breakpoints.All().size()); }
    TRef<IOTASourceBreakpoint> GetSourceBkpt(int AIndex) const override;
    TRef<IOTASourceBreakpoint> NewSourceBreakpoint(const std::string& AFileName, int ALineNumber,
                                                   const std::string& ACondition) override;
    void RemoveBreakpoint(IOTASourceBreakpoint& ABreakpoint) override { Breakpoints.Remove(ABreakpoint); }

    TBreakpointList Breakpoints;

    /// The process has started, halted, resumed or ended, or has another current thread.
    TSignal<> OnChange;
    /// A line for the event log. Routine lines, of threads and modules that come and go, make room for newer lines
    /// before the others.
    TSignal<const std::string&, TEventWeight> OnEvent;
    TSignal<const TStringArray&> OnOutput;
    /// The process waits for `Break` or `PassException`.
    TSignal<TDebugProcess&, const Debug::THalt&> OnException;
    /// The session has ended because of the debugger itself.
    TSignal<const std::string&> OnFailure;

private:
    Debug::TSession* Session() const { return FProcess ? FProcess->Session() : nullptr; }

    TRef<TDebugProcess> FProcess;
    TNotifierList<IOTADebuggerNotifier> FNotifiers;
    THook FBreakpointSet;
    THook FBreakpointRemoved;
};

} // namespace Kelm::Workbench
