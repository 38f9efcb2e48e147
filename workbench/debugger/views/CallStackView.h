// The threads of the halted process and the call stack of the current one. Main thread only.
#pragma once

#include "platform/ui/ComboBox.h"
#include "platform/ui/DockableForm.h"
#include "platform/ui/ListView.h"
#include "workbench/debugger/services/Debugger.h"

namespace Kelm::Workbench {

class TCallStackView : public TDockableForm
{
public:
    explicit TCallStackView(TDebugger& ADebugger);

    /// Counted from 0; nothing while the user has picked none since the halt.
    std::optional<size_t> SelectedFrame() const;

    std::function<void(const TOTACallFrame&)> OnOpenFrame;

private:
    void ShowState();
    void SwitchThread();

    TDebugger& FDebugger;
    TComboBox& FThreads = Make<TComboBox>("cmbThreads");
    TListView& FFrames = Make<TListView>("lvFrames");
    THook FChanged;
};

} // namespace Kelm::Workbench
