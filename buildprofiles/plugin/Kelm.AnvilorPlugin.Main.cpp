// The build-profile plug-in: the dock window, its menu item and the service that the suite's tools ask for.
#include "buildprofiles/plugin/Kelm.Anvilor.DockForm.h"
#include "buildprofiles/plugin/Kelm.Anvilor.Service.h"
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/ide/Kelm.OTAHelper.UILanguage.h"
#include "common/plugin/Kelm.Plugin.Base.h"
#include "platform/ui/Menus.h"

namespace Kelm::Anvilor {
namespace {

// Init registers and Done undoes it. Done must also cope with an Init that found no host, where
// the menu item and the service were never set.
class TAnvilorPlugin : public TPluginBase
{
public:
    void Init() override
    {
        SetLogSource("Anvilor");
        // Comes before the first Loc lookup, since the menu caption below is fetched once and
        // keeps the language of that moment.
        ApplyUILanguage();
        FWindow = RegisterDockWindow();
        if (const auto host = GetMainFunctions()) {
            FMenuItem = host->AddMenuItem(Loc::Text("Menu.Show", "Anvilor"));
            if (FMenuItem)
                FMenuItem->OnClick = [] { DockWindow::Show(); };
            FService = NewAnvilorService();
            host->RegisterInterface(FService);
        }
        PluginLogInfo(Loc::FormatBoth("Log.Active", "Anvilor loaded"));
    }

    void Done() override
    {
        if (FService) {
            if (const auto host = GetMainFunctions())
                host->UnregisterInterface(FService);
            FService = nullptr;
        }
        // Deleting null does nothing, so a missing menu item needs no check.
        delete FMenuItem.Get();
        FMenuItem = nullptr;
        // Assigning an empty registration gives up the dock window last, after the menu item whose
        // click shows it.
        FWindow = {};
    }

private:
    TComponentRef<TMenuItem> FMenuItem;
    TRef<IAnvilorService> FService;
    TScopedRegistration FWindow;
};

const TPluginRegistration<TAnvilorPlugin> Registration;

} // namespace
} // namespace Kelm::Anvilor
