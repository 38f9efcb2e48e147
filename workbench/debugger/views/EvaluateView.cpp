/*
 * Sends the typed expression to the halted process and shows the answer, whether the request comes
 * from a button, from Return, from a change in the debugger or from Propose. These paths meet in
 * Submit, which asks the process, and in ShowResult, which is also the callback for an answer that
 * comes later. Modify is enabled by a result that can be assigned to, and typing in the expression
 * disables it again.
 */
#include "workbench/debugger/views/EvaluateView.h"

#include "workbench/core/Texts.h"

namespace Kelm::Workbench {

namespace {

// Return is marked as handled even while the button is disabled, and then does nothing. The
// handler holds a reference to the button, which therefore has to live as long as the edit can
// receive keys.
void PressOnEnter(TEdit& AEdit, TButton& AButton)
{
    AEdit.OnKeyDown = [&AButton](TKeyEvent& AEvent) {
        AEvent.Handled = AEvent.Key == vkReturn;
        if (AEvent.Handled && AButton.Enabled())
            Fire(AButton.OnClick);
    };
}

} // namespace

TEvaluateView::TEvaluateView(TDebugger& ADebugger, std::function<std::optional<size_t>()> AFrame)
    : FDebugger(ADebugger), FFrame(std::move(AFrame)),
      FEvaluate(Make<TButton>("btnEvaluate", Tr("Evaluate", "Auswerten"))),
      FAllowCalls(Make<TCheckBox>("chkAllowCalls", Tr("Allow function calls", "Funktionsaufrufe zulassen"))),
      FModify(Make<TButton>("btnModify", Tr("Modify", "Ändern"))),
      FChanged(ADebugger.OnChange.Connect([this] { Refresh(); }))
{
    SetName("EvaluateView");
    SetCaption(Tr("Evaluate", "Auswerten"));
    FExpression.SetTextHint(Tr("Expression", "Ausdruck"));
    FNewValue.SetTextHint(Tr("New value", "Neuer Wert"));
    FResult.SetReadOnly(true);
    FResult.SetWordWrap(true);
    FResult.SetVisibleLines(2);
    FEvaluate.OnClick = [this] { Submit({}, FAllowCalls.Checked()); };
    FModify.OnClick = [this] { Submit(FNewValue.Text(), true); };
    // The result on show belongs to the old text, so an assignment has to wait for a new
    // evaluation.
    FExpression.OnChange = [this] { FModify.SetEnabled(false); };
    PressOnEnter(FExpression, FEvaluate);
    PressOnEnter(FNewValue, FModify);
    // The pane often shares the bottom with the messages: the check box gets a row of its own, so that the
    // expression keeps the width.
    SetLayout(Column({Row({Grow(FExpression), FEvaluate}), FAllowCalls, Grow(FResult), Row({Grow(FNewValue), FModify})})
                  .Margin(4));
    Refresh();
}

void TEvaluateView::Propose(const std::string& AExpression)
{
    if (!AExpression.empty())
        FExpression.SetText(AExpression);
    Refresh();
    FExpression.SetFocus();
    FExpression.SelectAll();
}

// Without ANewValue this only evaluates; Modify passes the text of its field, even when that is
// empty.
void TEvaluateView::Submit(std::optional<std::string> ANewValue, bool AAllowSideEffects)
{
    auto* process = FDebugger.Process();
    const auto* thread = process && process->IsHalted() ? process->CurrentThread() : nullptr;
    // The button depends on the halted thread alone, so it stays enabled while the expression is
    // blank.
    FEvaluate.SetEnabled(thread);
    if (!thread || TrimView(FExpression.Text()).empty())
        return ShowResult({});
    // The session ends, and drops its completions, before this window does.
    ShowResult(process->Evaluate({thread->Id(), FFrame(), FExpression.Text(), std::move(ANewValue), AAllowSideEffects},
                                 [this](const TOTAEvaluation& AResult) { ShowResult(AResult); }));
}

void TEvaluateView::ShowResult(const TOTAEvaluation& AResult)
{
    const bool waiting = AResult.Outcome == erDeferred || AResult.Outcome == erBusy;
    FResult.SetText(waiting ? Tr("Code is running in the program...", "Im Programm läuft Code...")
                            : ShownText(AResult.Text, AResult.GermanText));
    FModify.SetEnabled(AResult.CanModify);
}

} // namespace Kelm::Workbench
