// The debugger as a feature of the workbench: its service, the Run menu and its windows. Main thread only.
#pragma once

#include "workbench/app/Feature.h"
#include "workbench/debugger/views/DebugWindows.h"

namespace Kelm::Workbench {

class TRunCommands : public TFeature
{
public:
    explicit TRunCommands(TWorkbench& AWorkbench);
    ~TRunCommands() override;

    void Stopping() override { FDebugger.Stop(); }

private:
    void AddRunCommands();
    void AddStepCommands();
    void AddBreakpointCommands();
    void AddWindowCommands();

    bool IsHalted() const { return FDebugger.Process() && FDebugger.Process()->IsHalted(); }
    bool CanStart() const;
    void BuildAndStart();
    int CursorLine() const;
    TSourceBreakpoint* BreakpointAtCursor() const;
    void EditCondition();
    void Evaluate();

    TWorkbench& FWorkbench;
    TDebugger FDebugger;
    TDebugWindows FWindows;
    THook FGutterClick;
};

} // namespace Kelm::Workbench
