// The plug-in that reloads open files when they change on disk.
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/ide/Kelm.OTAHelper.UILanguage.h"
#include "common/plugin/Kelm.Plugin.Base.h"
#include "common/plugin/Kelm.Plugin.IdeServices.h"
#include "platform/ui/Menus.h"
#include "reload/Kelm.Flinto.IDENotifier.h"
#include "reload/Kelm.Flinto.ProjectMonitor.h"

namespace Kelm::Flinto {
namespace {

// Owns the monitor and the notifier that feeds it IDE events, and ties a checkable menu item to
// the monitor's switch.
class TFlintoPlugin : public TPluginBase
{
public:
    void Init() override
    {
        SetLogSource("Flinto");
        ApplyUILanguage();
        AddMenuItem();
        // Files opened before the plug-in was loaded announce nothing to its notifier, so they are
        // picked up here.
        FMonitor.SyncOpenFiles();
        PluginLogInfo(Loc::FormatBoth("Log.Active", "Flinto active - watching the files open in the IDE"));
        FIdeWatch = AddHostNotifier<IOTAServices>(FNotifier);
    }

    void Done() override
    {
        // Cleared before the registration is given up, so an event that still arrives finds no
        // monitor to call.
        FNotifier->Clear();
        FIdeWatch = {};
        delete FMenuItem.Get();
    }

private:
    void AddMenuItem()
    {
        if (const auto host = GetMainFunctions())
            FMenuItem = host->AddMenuItem(Loc::Text("Menu.Toggle", "Flinto: reload external changes"));
        // Without a menu the plug-in still reloads files; it just has no item to switch it off.
        if (!FMenuItem)
            return;
        FMenuItem->OnClick = [this] { Toggle(); };
        // Matches the monitor, which starts out enabled.
        FMenuItem->SetChecked(true);
    }

    void Toggle()
    {
        FMonitor.SetEnabled(!FMonitor.Enabled());
        FMenuItem->SetChecked(FMonitor.Enabled());
        PluginLogInfo(FMonitor.Enabled() ? Loc::FormatBoth("Log.SwitchedOn", "Flinto switched on")
                                         : Loc::FormatBoth("Log.SwitchedOff", "Flinto switched off"));
    }

    TFlintoProjectMonitor FMonitor;
    // Takes the monitor by reference, so it has to be declared after it.
    const TRef<TFlintoIDENotifier> FNotifier = MakeRef<TFlintoIDENotifier>(FMonitor);
    TScopedRegistration FIdeWatch;
    TComponentRef<TMenuItem> FMenuItem;
};

const TPluginRegistration<TFlintoPlugin> Registration;

} // namespace
} // namespace Kelm::Flinto
