// Wires the to-do list into the IDE and the host.
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/ide/Kelm.OTAHelper.UILanguage.h"
#include "common/plugin/Kelm.Plugin.Base.h"
#include "common/plugin/Kelm.Plugin.IdeServices.h"
#include "platform/runtime/ScopeGuard.h"
#include "platform/ui/Menus.h"
#include "todo/plugin/Kelm.Drav.Kanban.Loader.h"
#include "todo/plugin/Kelm.Drav.Lookup.h"
#include "todo/windows/Kelm.Drav.IdeWindows.h"

namespace Kelm::Drav {
namespace {

class TDravMain : public TNotifierObject<IOTAIDENotifier>
{
public:
    void FileNotification(TOTAFileNotification ACode, const std::string&, bool&) override
    {
        if (ACode != ofnActiveProjectChanged)
            return;
        // After shutdown there is no service, and a late notification does nothing.
        if (const auto service = TryGetDravService())
            service->InvalidateProjectDir();
    }
};

class TDravPlugin : public TPluginBase
{
public:
    void Init() override
    {
        SetLogSource("Drav");
        // Must come before the menu items, whose captions are fetched just once, below.
        ApplyUILanguage();
        FWindows = std::make_unique<TDravIdeWindows>();
        // The manager gets a plain pointer while FWindows keeps the ownership, so Done has to take
        // it back before the windows are destroyed.
        GetDravikManager()->SetWindows(FWindows.get());
        FMenuItem = AddWindowItem(Loc::Text("Menu.Draviks", "Dravik..."), [] { GetDravikManager()->ShowDockForm(); });
        FKanbanMenuItem =
            AddWindowItem(Loc::Text("Menu.DraviksKanban", "Dravik Kanban..."), [this] { KanbanMenuClick(); });
        FIdeWatch = AddHostNotifier<IOTAServices>(MakeRef<TDravMain>());
        // Comes last, so that other modules find the service only when its windows are in place.
        GetMainFunctions()->RegisterInterface(GetDravikManager());
    }

    void Done() override
    {
        // Runs when Done is left, even by an exception. Shutting down here at once would leave
        // GetDravikManager empty for the calls below.
        const TScopeGuard shutDown(ShutdownDravikManager);
        GetDravikManager()->SetWindows(nullptr);
        GetMainFunctions()->UnregisterInterface(GetDravikManager());
        FIdeWatch = {};
        // The menu items go before the board and the windows, because their click handlers use
        // them.
        FKanbanMenuItem.reset();
        FMenuItem.reset();
        FKanban.reset();
        FWindows.reset();
    }

private:
    static std::unique_ptr<TMenuItem> AddWindowItem(const std::string& ACaption, TNotifyEvent AOnClick)
    {
        // The plug-in owns the item, so resetting the pointer in Done destroys it.
        std::unique_ptr<TMenuItem> item(GetMainFunctions()->AddMenuItem(ACaption));
        item->OnClick = std::move(AOnClick);
        return item;
    }

    void KanbanMenuClick()
    {
        const auto service = TryGetDravService();
        if (!service)
            return PluginLogError(
                Loc::FormatBoth("Kanban.NoServiceMenu", "KanbanMenuClick: IDravService not available"));
        // Without a project the board is asked for with an empty folder and name.
        const auto project = service->GetProjectContext().value_or(TDravProjectContext{});
        FKanban->Show(project.TodoDir, project.ProjectName);
    }

    std::unique_ptr<IDravWindows> FWindows;
    // Optional so that Done can destroy the controller, and with it an open board, at a chosen
    // moment instead of together with the plug-in object.
    std::optional<TKanbanController> FKanban{std::in_place};
    std::unique_ptr<TMenuItem> FMenuItem;
    std::unique_ptr<TMenuItem> FKanbanMenuItem;
    TScopedRegistration FIdeWatch;
};

const TPluginRegistration<TDravPlugin> Registration;

} // namespace
} // namespace Kelm::Drav
