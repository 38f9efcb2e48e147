// Evaluates an expression in the halted process, again at every halt, and assigns to it. Main thread only.
#pragma once

#include "platform/ui/Buttons.h"
#include "platform/ui/DockableForm.h"
#include "platform/ui/Edits.h"
#include "workbench/debugger/services/Debugger.h"

namespace Kelm::Workbench {

class TEvaluateView : public TDockableForm
{
public:
    /// AFrame tells the frame that the user has picked in the call stack.
    TEvaluateView(TDebugger& ADebugger, std::function<std::optional<size_t>()> AFrame);

    /// Evaluates the expression; an empty one leaves the present one.
    void Propose(const std::string& AExpression);
    /// Never runs code in the process, since nobody asked for that.
    void Refresh() { Submit({}, false); }

private:
    void Submit(std::optional<std::string> ANewValue, bool AAllowSideEffects);
    void ShowResult(const TOTAEvaluation& AResult);

    TDebugger& FDebugger;
    const std::function<std::optional<size_t>()> FFrame;
    TEdit& FExpression = Make<TEdit>("edtExpression");
    TButton& FEvaluate;
    TCheckBox& FAllowCalls;
    TMemo& FResult = Make<TMemo>("memResult");
    TEdit& FNewValue = Make<TEdit>("edtNewValue");
    TButton& FModify;
    THook FChanged;
};

} // namespace Kelm::Workbench
