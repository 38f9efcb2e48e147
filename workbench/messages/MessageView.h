// The pane that shows the message list, one tab for each group. Main thread only.
#pragma once

#include "platform/ui/core/Events.h"
#include "workbench/app/Feature.h"

namespace Kelm::Workbench {

class TMessageViewForm;
struct TMessageLine;

class TMessageView : public TFeature
{
public:
    explicit TMessageView(TWorkbench& AWorkbench);
    ~TMessageView() override;

private:
    void GoToSource(TMessageLine ALine);

    TWorkbench& FWorkbench;
    std::unique_ptr<TMessageViewForm> FForm;
    THook FRevealWanted;
    THook FEcho;
};

} // namespace Kelm::Workbench
