/*
 * Connects the debugger's events to the workbench: a state change updates the status text, the
 * call stack pane and the execution mark, output goes to the message list, and an exception
 * becomes a question to the user. Panes() creates the three panes together on first use. Opening a
 * frame in the call stack shows its source and refreshes the evaluator.
 */
#include "workbench/debugger/views/DebugWindows.h"

#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "workbench/app/Workbench.h"
#include "workbench/core/Texts.h"
#include "workbench/debugger/views/CallStackView.h"
#include "workbench/debugger/views/EvaluateView.h"
#include "workbench/debugger/views/EventLog.h"
#include "workbench/debugger/views/ExceptionDialog.h"
#include "workbench/shell/WorkbenchForm.h"

namespace Kelm::Workbench {

// The evaluator asks CallStack for the selected frame through a lambda that holds this, so
// CallStack is declared before it and the struct must stay at one address.
struct TDebugWindows::TPanes
{
    explicit TPanes(TDebugger& ADebugger)
        : CallStack(ADebugger), Evaluator(ADebugger, [this] { return CallStack.SelectedFrame(); })
    {}

    TDebugLogView EventLog;
    TCallStackView CallStack;
    TEvaluateView Evaluator;
};

TDebugWindows::TDebugWindows(TWorkbench& AWorkbench, TDebugger& ADebugger)
    : FWorkbench(AWorkbench), FDebugger(ADebugger)
{
    FHooks.push_back(ADebugger.OnChange.Connect([this] { ShowState(); }));
    FHooks.push_back(ADebugger.OnEvent.Connect(
        [this](const std::string& AEvent, TEventWeight AWeight) { Panes().EventLog.Add(AEvent, AWeight); }));
    FHooks.push_back(ADebugger.OnOutput.Connect(std::bind_front(&TDebugWindows::AddOutput, this)));
    FHooks.push_back(ADebugger.OnException.Connect(std::bind_front(&TDebugWindows::AskAboutException, this)));
    FHooks.push_back(ADebugger.OnFailure.Connect(std::bind_front(&TMessageList::AddProblem, &AWorkbench.Messages())));
}

// Defined here because destroying FPanes needs the complete TPanes, which only this file has.
TDebugWindows::~TDebugWindows() = default;

TDebugWindows::TPanes& TDebugWindows::Panes()
{
    if (!FPanes) {
        FPanes = std::make_unique<TPanes>(FDebugger);
        FWorkbench.Docks().Add(FPanes->EventLog, dsBottom);
        FWorkbench.Docks().Add(FPanes->CallStack, dsRight);
        FWorkbench.Docks().Add(FPanes->Evaluator, dsBottom);
        FPanes->CallStack.OnOpenFrame = [this](const TOTACallFrame& AFrame) {
            OpenSource(AFrame);
            // The selected frame has changed, and the evaluator works with that selection.
            FPanes->Evaluator.Refresh();
        };
    }
    return *FPanes;
}

void TDebugWindows::ShowCallStack(bool AFromMenu)
{
    auto& docks = FWorkbench.Docks();
    AFromMenu ? docks.Present(Panes().CallStack) : docks.Reveal(Panes().CallStack);
}

void TDebugWindows::ShowEventLog(bool AFromMenu)
{
    auto& docks = FWorkbench.Docks();
    AFromMenu ? docks.Present(Panes().EventLog) : docks.Reveal(Panes().EventLog);
}

void TDebugWindows::ShowEvaluator(const std::string& AExpression)
{
    FWorkbench.Docks().Present(Panes().Evaluator);
    Panes().Evaluator.Propose(AExpression);
}

void TDebugWindows::ShowState()
{
    const auto* process = FDebugger.Process();
    // A process that waits for an answer about an exception does not count as halted here, so the
    // call stack and the mark do not appear before the user decides to break.
    const bool halted = process && process->IsHalted() && !process->AwaitsDecision();
    FWorkbench.Window().SetStatus(sfActivity, halted    ? Tr("Halted", "Angehalten")
                                              : process ? Tr("Running", "Läuft")
                                                        : "");
    if (halted && !FHaltedBefore) {
        // Has to be read before ShowCallStack opens the pane. It remembers that the pane was
        // closed, so that the end of the process conceals only a pane that was opened here.
        FLentCallStack = !FWorkbench.Docks().IsOpen(Panes().CallStack);
        ShowCallStack();
    }
    if (!process && std::exchange(FLentCallStack, false))
        FWorkbench.Docks().Conceal(Panes().CallStack);
    // Stays true from the first halt until the process is gone. With halt, run, halt, only the
    // first halt reveals the call stack, so a user who closes it in between is left alone.
    FHaltedBefore = process && (FHaltedBefore || halted);
    ShowExecutionPoint(halted ? process->CurrentThread() : nullptr);
}

void TDebugWindows::ShowExecutionPoint(const TDebugThread* AThread)
{
    // The old mark goes first, also when the process resumes and no new one follows.
    if (const auto editor = std::exchange(FMarkedEditor, nullptr))
        editor->Marks().RemoveAll(lfExecutionPoint);
    if (!AThread)
        return;
    const auto found = std::ranges::find_if(AThread->Frames(), &TOTACallFrame::LineNumber);
    if (found == AThread->Frames().end())
        return;
    // A copy, so that the line used after OpenSource does not depend on the thread's frame list.
    const auto frame = *found;
    if ((FMarkedEditor = OpenSource(frame)))
        FMarkedEditor->Marks().Add(lfExecutionPoint, frame.LineNumber);
}

TSourceEditor* TDebugWindows::OpenSource(const TOTACallFrame& AFrame)
{
    return FWorkbench.Modules().ShowSource(AFrame.FileName, AFrame.LineNumber);
}

// The lines are counted for each process, so that the tab can say which of them it removed once it keeps only its
// newest lines.
void TDebugWindows::AddOutput(const TStringArray& ALines)
{
    const auto* process = FDebugger.Process();
    const auto id = process ? std::optional(process->GetOSProcessId()) : std::nullopt;
    // A change of process id restarts the count, and the first line of a process is number 1.
    // Output without a process is counted on its own, under an empty program name.
    if (std::exchange(FOutputOf, id) != id)
        FOutputLines = 0;
    const auto program = process ? ExtractFileName(process->GetExeName()) : std::string();
    auto& messages = FWorkbench.Messages();
    for (const auto& line : ALines)
        messages.Add(messages.OutputGroup(), {.Text = line, .Output = TOutputLinePlace{program, ++FOutputLines}});
}

void TDebugWindows::AskAboutException(TDebugProcess& AProcess, const Debug::THalt& AHalt)
{
    // Waiting alone is not enough: the process may have been resumed and have stopped at another
    // exception while the dialog was open. The halt count kept from the start tells the two apart.
    const auto isOpenQuestion = [&, halt = AProcess.GetHaltCount()] {
        return AProcess.AwaitsDecision() && AProcess.GetHaltCount() == halt;
    };
    TExceptionNotificationDlg dialog(ExtractFileName(AProcess.GetExeName()), AHalt.ExceptionClass, AHalt.Message);
    // An add-on may resume or end the process meanwhile.
    const auto overtaken = FDebugger.OnChange.Connect([&] {
        if (dialog.IsModal() && !isOpenQuestion())
            dialog.SetModalResult(mrCancel);
    });
    const auto answer = dialog.ShowModal();
    // Drops the answer, including the mrCancel set above, which would otherwise reach Break below.
    if (!isOpenQuestion())
        return;
    // Any answer but Continue breaks, so closing the dialog does too.
    if (answer == TExceptionNotificationDlg::Continue)
        AProcess.PassException();
    else
        AProcess.Break();
}

} // namespace Kelm::Workbench
