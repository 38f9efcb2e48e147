// The spine of the suite: brings up the menu, the services and the plug-ins, and takes them down again when the IDE
// releases it. Main thread only.
#pragma once

#include "host/package/Kelm.Main.LoadedPluginList.h"
#include "host/package/Kelm.Main.Menu.h"
#include "host/services/Kelm.Main.EventBus.Impl.h"
#include "host/services/Kelm.Main.Logging.h"
#include "host/services/Kelm.Main.PluginInterfaceRegistry.h"
#include "platform/ide/Wizard.h"

namespace Kelm {

/// What lives as long as the package is loaded. The members go last to first, so plug-ins can use the registry and
/// the log to their end.
struct TKelmHost
{
    TKelmHost();
    ~TKelmHost();

    TPluginInterfaceRegistry PluginInterfaceRegistry;
    TKelmLogger Logger;
    TLoadedPluginList LoadedPluginList{Logger};
};

class TKelmMainWizard : public TNotifierObject<IOTAWizard>
{
public:
    explicit TKelmMainWizard(TKelmHost& AHost);
    ~TKelmMainWizard() override;

    std::string GetIDString() override { return "QuarnelSystems.Main.Plugin"; }
    std::string GetName() override { return "Kelm Main Plugin"; }
    TWizardState GetState() override { return wsEnabled; }
    void Execute() override {}

private:
    void CreateMenu();
    void RegisterServices();
    void RemoveLeftovers(const std::string& AModulePath);
    void TearDown();

    TKelmHost& FHost;
    const TRef<TKelmEventBus> FEventBus;
    std::unique_ptr<TKelmMenu> FRootMenu;
};

} // namespace Kelm
