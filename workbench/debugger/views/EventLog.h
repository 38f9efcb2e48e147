// The debugger's event log. Add-ons read it by its names: the class, and the tree "LogTree". Main thread only.
#pragma once

#include "platform/ui/DockableForm.h"
#include "platform/ui/TreeView.h"
#include "workbench/debugger/services/EventWeight.h"

#include <vector>

namespace Kelm::Workbench {

class TDebugLogView : public TDockableForm
{
public:
    TDebugLogView();

    /// Keeps 5,000 to 10,000 events, of which the routine ones go first.
    void Add(const std::string& AEvent, TEventWeight AWeight = TEventWeight::ewNotable);

private:
    void Clear();
    void DropOlderHalf();

    TVirtualStringTree& FTree = Make<TVirtualStringTree>("LogTree");
    /// Of each line of the tree.
    std::vector<TEventWeight> FWeights;
    /// The events that made room for newer ones, which the first line counts.
    std::size_t FRemoved = 0;
};

} // namespace Kelm::Workbench
