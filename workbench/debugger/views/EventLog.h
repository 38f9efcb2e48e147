// The debugger's event log. Add-ons read it by its names: the class, and the tree "LogTree". Main thread only.
#pragma once

#include "platform/ui/DockableForm.h"
#include "platform/ui/TreeView.h"

namespace Kelm::Workbench {

class TDebugLogView : public TDockableForm
{
public:
    TDebugLogView();

    void Add(const std::string& AEvent);

private:
    void DropOlderHalf();

    TVirtualStringTree& FTree = Make<TVirtualStringTree>("LogTree");
};

} // namespace Kelm::Workbench
