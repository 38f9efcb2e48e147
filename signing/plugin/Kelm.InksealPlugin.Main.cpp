// The plug-in that signs build results: after each successful build of a project that asks for it, and on demand.
#include "common/ide/Kelm.OTAHelper.ErrorText.h"
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/ide/Kelm.OTAHelper.UILanguage.h"
#include "common/plugin/Kelm.Plugin.Base.h"
#include "common/plugin/Kelm.Plugin.IdeServices.h"
#include "platform/runtime/Exceptions.h"
#include "platform/ui/Menus.h"
#include "signing/dialogs/Kelm.Inkseal.Form.ProjectOptions.h"
#include "signing/dialogs/Kelm.Inkseal.Form.SignFile.h"
#include "signing/options/Kelm.Inkseal.Options.h"
#include "signing/plugin/Kelm.Inkseal.CompileNotifier.h"
#include "signing/run/Kelm.Inkseal.Service.h"
#include "signing/run/Kelm.Inkseal.Signer.h"

namespace Kelm::Inkseal {
namespace {

// Null stands both for no module services and for a failed query, which is logged, so the callers
// have one case to handle.
TRef<IOTAProject> ActiveProject()
{
    try {
        const auto modules = GetModuleServices();
        return modules ? modules->GetActiveProject() : nullptr;
    } catch (const std::exception& error) {
        PluginLogError(Loc::FormatBoth("Plugin.NoActiveProject", "Could not determine the active project (%s): %s",
                                       ExceptionClassName(error), Loc::ErrorText(error)));
        return nullptr;
    }
}

// Init hands the notifier, the service and the menu items to the IDE and the host, and Done takes
// them back. The menu commands look up the active project at each click, so no project is kept
// between clicks.
class TInksealPlugin : public TPluginBase
{
public:
    void Init() override
    {
        SetLogSource("Inkseal");
        // Set before the menu is built, because AddItem fetches each caption once, when it makes
        // the item.
        ApplyUILanguage();
        RegisterInksealOptionsPage();
        // From here on the notifier may call UpdateMenuState although the menu items do not exist
        // yet; that method skips empty references.
        FIdeWatch = AddHostNotifier<IOTAServices>(FNotifier);
        FCompileWatch = AddHostNotifier<IOTACompileServices>(FNotifier);
        if (const auto host = GetMainFunctions())
            host->RegisterInterface(FService);
        FMenuProjectOptions = AddItem("Menu.ProjectOptions", "Code signing for this project...",
                                      [] { ShowProjectOptions(ActiveProject().Get()); });
        // Passing true skips the project's "enabled" switch and its list of configurations, so
        // this command also signs a project that builds leave alone. The platform check still
        // applies.
        FMenuSignNow = AddItem("Menu.SignNow", "Sign the active project now",
                               [] { SignProjectTarget(ActiveProject().Get(), true); });
        FMenuSignFile = AddItem("Menu.SignFile", "Sign file...", [] {
            std::string file, description, url;
            if (ShowSignFileDialog(file, description, url))
                InksealSignFile(file, description, url);
        });
        // The notifier reports only later changes, so the first state is set by hand.
        UpdateMenuState();
        PluginLogInfo(
            Loc::FormatBoth("Plugin.Active", "Inkseal active - signs registered projects after a successful build."));
    }

    void Done() override
    {
        // Comes first because the callback captures this plug-in: a project switch arriving during
        // the steps below must no longer reach the menu items.
        FNotifier->Clear();
        // The list holds pointers to the members so that the loop empties the members themselves.
        // Deleting null does nothing, which covers an item that AddItem could not make.
        for (auto* item : {&FMenuSignFile, &FMenuSignNow, &FMenuProjectOptions}) {
            delete item->Get();
            *item = nullptr;
        }
        if (const auto host = GetMainFunctions())
            host->UnregisterInterface(FService);
        FCompileWatch = {};
        FIdeWatch = {};
        UnregisterInksealOptionsPage();
    }

private:
    void UpdateMenuState()
    {
        // "Sign file..." is missing from the loop below because it needs no project and stays
        // usable without one.
        const bool hasProject = ActiveProject() != nullptr;
        for (auto* item : {&FMenuProjectOptions, &FMenuSignNow})
            if (*item)
                (*item)->SetEnabled(hasProject);
    }

    // Without a host, or if the host makes no item, the result is empty and the click handler is
    // dropped.
    static TComponentRef<TMenuItem> AddItem(std::string_view AKey, std::string_view ACaption,
                                            std::function<void()> AClick)
    {
        TComponentRef<TMenuItem> item;
        if (const auto host = GetMainFunctions())
            item = host->AddMenuItem(Loc::Text(AKey, ACaption));
        if (item)
            item->OnClick = std::move(AClick);
        return item;
    }

    // Declared before the two registrations and therefore destroyed after them, as members are
    // destroyed in reverse order.
    const TRef<TInksealCompileNotifier> FNotifier = MakeRef<TInksealCompileNotifier>([this] { UpdateMenuState(); });
    TScopedRegistration FIdeWatch;
    TScopedRegistration FCompileWatch;
    const TRef<IInksealService> FService = NewInksealService();
    TComponentRef<TMenuItem> FMenuProjectOptions;
    TComponentRef<TMenuItem> FMenuSignNow;
    TComponentRef<TMenuItem> FMenuSignFile;
};

const TPluginRegistration<TInksealPlugin> Registration;

} // namespace
} // namespace Kelm::Inkseal
