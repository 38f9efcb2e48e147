// What the user sees of a debug session: its three panes, the current line, the program's output and the question at
// an exception. The panes exist from the first session on, or from when the user asks for one. Main thread only.
#pragma once

#include "workbench/debugger/services/Debugger.h"

#include <optional>

namespace Kelm::Workbench {

class TWorkbench;

class TDebugWindows
{
public:
    TDebugWindows(TWorkbench& AWorkbench, TDebugger& ADebugger);
    ~TDebugWindows();

    /// From the menu, the pane takes the focus.
    void ShowCallStack(bool AFromMenu = false);
    void ShowEventLog(bool AFromMenu = false);
    void ShowEvaluator(const std::string& AExpression);

private:
    struct TPanes;

    TPanes& Panes();
    void ShowState();
    void ShowExecutionPoint(const TDebugThread* AThread);
    TSourceEditor* OpenSource(const TOTACallFrame& AFrame);
    void AddOutput(const TStringArray& ALines);
    void AskAboutException(TDebugProcess& AProcess, const Debug::THalt& AHalt);

    TWorkbench& FWorkbench;
    TDebugger& FDebugger;
    std::unique_ptr<TPanes> FPanes;
    /// The call stack comes forward at a session's first halt only, and goes with the session if it was closed before.
    bool FHaltedBefore = false;
    bool FLentCallStack = false;
    TRef<TSourceEditor> FMarkedEditor;
    /// The process whose output the Output tab shows last, by its id, and how many lines it printed.
    std::optional<uint32_t> FOutputOf;
    std::size_t FOutputLines = 0;
    std::vector<THook> FHooks;
};

} // namespace Kelm::Workbench
