// The loaded add-on package and the wizards that it has registered. Main thread only.
#pragma once

#include "platform/ide/Wizard.h"
#include "platform/os/Module.h"

#include <vector>

namespace Kelm::Workbench {

class TPackage : public TInterfacedObject<IOTAWizardServices>
{
public:
    /// Loads the file and calls its `Register`. Throws with the reason.
    void Load(const std::string& APath);
    /// Newest first. This is when a package shuts down.
    void ReleaseWizards();
    void Unload() { FModule.Unload(); }

    void AddWizard(TRef<IOTAWizard> AWizard) override { FWizards.push_back(std::move(AWizard)); }

private:
    TModule FModule;
    std::vector<TRef<IOTAWizard>> FWizards;
};

} // namespace Kelm::Workbench
