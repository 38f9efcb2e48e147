// The debugger's event log. Add-ons read it by its names: the class, and the tree "LogTree". Main thread only.
#pragma once

#include "platform/ui/DockableForm.h"
#include "platform/ui/TreeView.h"

namespace Kelm::Workbench {

class TDebugLogView : public TDockableForm
{
public:
    TDebugLogView();

    /// Keeps the newest 5,000 to 10,000 events.
    void Add(const std::string& AEvent);

private:
    void DropOlderHalf();

    TVirtualStringTree& FTree = Make<TVirtualStringTree>("LogTree");
    /// The events that made room for newer ones, which the first line counts.
    std::size_t FRemoved = 0;
};

} // namespace Kelm::Workbench
