/*
 * Ties the breakpoint list to the single process being debugged. `Start` copies the list into the
 * launch, and from then on the hooks made in the constructor pass changes on to the session, if
 * there is one. `ProcessEnded` takes back what `Start` has set up, after which `Start` can be
 * called again.
 */
#include "workbench/debugger/services/Debugger.h"

#include "platform/runtime/Exceptions.h"
#include "workbench/core/IndexedItem.h"
#include "workbench/core/Texts.h"

namespace Kelm::Workbench {

TDebugger::TDebugger(TModuleList& AModules) : Breakpoints(AModules)
{
    FBreakpointSet = Breakpoints.OnSet.Connect([this](const Debug::TBreakpointSpec& ASpec) {
        if (auto* session = Session())
            session->SetBreakpoint(ASpec);
    });
    FBreakpointRemoved = Breakpoints.OnRemoved.Connect([this](int AId) {
        if (auto* session = Session())
            session->RemoveBreakpoint(AId);
    });
}

TDebugger::~TDebugger()
{
    Stop();
}

void TDebugger::Start(Debug::TLaunch ALaunch)
{
    if (FProcess)
        throw TrError<EInvalidOpException>("A program is already being debugged.",
                                           "Es wird bereits ein Programm untersucht.");
    for (const auto& breakpoint : Breakpoints.All())
        ALaunch.Breakpoints.push_back(breakpoint->Spec());
    try {
        // When the constructor throws, FProcess stays null, so a failed launch does not block the
        // next one.
        FProcess = MakeRef<TDebugProcess>(*this, ALaunch);
    } catch (const std::exception& error) {
        OnEvent.Emit(ShownMessage(error), TEventWeight::ewNotable);
        throw;
    }
    Breakpoints.IsValid = [this](int AId) { return Session() && Session()->IsBreakpointValid(AId); };
    Breakpoints.UpdateMarks();
    OnChange.Emit();
    // The lambda holds its own reference: a notifier that ends the process resets FProcess while
    // the others are still to be told.
    FNotifiers.Notify([process = FProcess](IOTADebuggerNotifier& ANotifier) { ANotifier.ProcessCreated(*process); });
}

void TDebugger::Stop()
{
    if (FProcess)
        FProcess->Terminate();
}

void TDebugger::ProcessEnded()
{
    // FProcess is emptied first, so listeners already see no process, while the local reference
    // keeps the object alive for `ProcessDestroyed`.
    const auto process = std::exchange(FProcess, nullptr);
    Breakpoints.IsValid = nullptr;
    Breakpoints.UpdateMarks();
    OnChange.Emit();
    FNotifiers.Notify([&](IOTADebuggerNotifier& ANotifier) { ANotifier.ProcessDestroyed(*process); });
}

TRef<IOTASourceBreakpoint> TDebugger::GetSourceBkpt(int AIndex) const
{
    return ItemAt(Breakpoints.All(), AIndex);
}

TRef<IOTASourceBreakpoint> TDebugger::NewSourceBreakpoint(const std::string& AFileName, int ALineNumber,
                                                          const std::string& ACondition)
{
    return ALineNumber > 0 ? Breakpoints.Add(AFileName, ALineNumber, ACondition) : nullptr;
}

} // namespace Kelm::Workbench
