// A package's main object. The IDE loads the package, calls its export `extern "C" void Register()`, and releases the
// wizards registered there, newest first, before it unloads the package.
#pragma once

#include "platform/ide/IdeServices.h"
#include "platform/ide/Notifier.h"

#include <string>

namespace Kelm {

enum TWizardState { wsDisabled = 0, wsEnabled = 1 };

struct IOTAWizard : virtual IOTANotifier
{
    virtual std::string GetIDString() = 0;
    virtual std::string GetName() = 0;
    virtual TWizardState GetState() = 0;
    virtual void Execute() = 0;
};

struct IOTAWizardServices : virtual IInterface
{
    static constexpr TGuid Iid{"{5D0B7C1E-93A4-4F62-8B17-2E6C40D9A7F3}"};

    virtual void AddWizard(TRef<IOTAWizard> AWizard) = 0;
};

inline void RegisterPackageWizard(TRef<IOTAWizard> AWizard)
{
    if (const auto wizards = IdeService<IOTAWizardServices>())
        wizards->AddWizard(std::move(AWizard));
}

} // namespace Kelm
