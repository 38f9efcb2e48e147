// Tools > Options, and the pages that the workbench and the add-ons put into it. Main thread only.
#pragma once

#include "platform/ide/Options.h"
#include "workbench/app/Feature.h"

#include <vector>

namespace Kelm::Workbench {

class TOptionsService : public TFeature, public TInterfacedObject<INTAEnvironmentOptionsServices>
{
public:
    explicit TOptionsService(TWorkbench& AWorkbench);

    void RegisterAddInOptions(TRef<INTAAddInOptions> APage) override;
    void UnregisterAddInOptions(const TRef<INTAAddInOptions>& APage) override { std::erase(FPages, APage); }

private:
    void ShowDialog();

    TWorkbench& FWorkbench;
    std::vector<TRef<INTAAddInOptions>> FPages;
};

} // namespace Kelm::Workbench
