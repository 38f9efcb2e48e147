/*
 * Starts and stops the suite. The host object holds what lasts as long as the package; the wizard
 * adds the language, the about box, the menu, the services, the plug-ins and the welcome tile, in
 * that order, since plug-ins need the menu and the services when they load. One TearDown serves
 * both the destructor and a constructor that fails, so it must cope with any step not yet done.
 */
#include "host/package/Kelm.Main.Wizard.h"

#include "common/ide/Kelm.OTAHelper.UILanguage.h"
#include "host/package/Kelm.Main.About.Loader.h"
#include "host/package/Kelm.Main.Branding.h"
#include "host/package/Kelm.Main.Logging.View.h"
#include "host/package/Kelm.Main.PluginService.Impl.h"
#include "host/package/Kelm.Main.WelcomePage.h"
#include "host/services/Kelm.Main.Automation.Impl.h"
#include "host/services/Kelm.Main.MainFunctions.h"
#include "platform/ide/Services.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/ScopeGuard.h"

namespace Kelm {
namespace {

// UpdateVersion stays empty here, so the tile draws nothing at the right of these rows.
std::vector<TKelmWelcomePagePlugin> WelcomePageRows(const TLoadedPluginList& APlugins)
{
    std::vector<TKelmWelcomePagePlugin> rows;
    for (const auto& plugin : APlugins.GetLoadedPlugins())
        rows.push_back({.Name = plugin.Facts.ProductName, .Version = plugin.Facts.Version, .Graphic = plugin.Graphic});
    return rows;
}

} // namespace

TKelmHost::TKelmHost() : Logger(ShowLogLines)
{
    RegisterSplash();
}

TKelmHost::~TKelmHost()
{
    ClearLogLines();
}

TKelmMainWizard::TKelmMainWizard(TKelmHost& AHost) : FHost(AHost), FEventBus(MakeRef<TKelmEventBus>(AHost.Logger))
{
    // A constructor that throws gets no destructor call, so the guard takes down what already
    // stands.
    TScopeGuard undo([this] { TearDown(); });
    ApplyUILanguage();
    RegisterAboutBox();
    CreateMenu();
    RegisterServices();

    auto& plugins = FHost.LoadedPluginList;
    // Set before loading, because a plug-in may already fail while it is being loaded.
    plugins.OnFreeing = [this](const std::string& path) { RemoveLeftovers(path); };
    plugins.LoadPlugins(GetPluginDir(), FHost.PluginInterfaceRegistry.Lookup());
    RegisterKelmWelcomePage([&plugins] { return WelcomePageRows(plugins); });
    undo.Dismiss();
}

TKelmMainWizard::~TKelmMainWizard()
{
    TearDown();
}

void TKelmMainWizard::CreateMenu()
{
    const auto ide = IdeService<INTAServices>();
    // Leaves the constructor through the guard and reaches the IDE by way of Register().
    if (!ide || !ide->GetMainMenu())
        throw EInvalidOpException("The IDE offers no main menu.");
    FRootMenu = std::make_unique<TKelmMenu>(ide->GetMainMenu()->Items(), [&plugins = FHost.LoadedPluginList] {
        ShowAboutKelm(plugins.GetLoadedPlugins());
    });
}

void TKelmMainWizard::RegisterServices()
{
    // The registry outlives the menu.
    const auto addMenuItem = [menu = TComponentRef(FRootMenu.get())](std::string_view caption) {
        // Null once the menu is gone, so callers must check the result.
        return menu ? &menu->AddPluginItem(caption) : nullptr;
    };
    auto& registry = FHost.PluginInterfaceRegistry;
    registry.Add(BorlandIDEServices());
    registry.Add(MakeRef<TKelmMainFunctions>(registry, FHost.Logger, addMenuItem));
    registry.Add(FEventBus);
    registry.Add(MakeRef<TKelmPluginService>(FHost.LoadedPluginList));
    registry.Add(NewKelmAutomation());
}

// A plug-in that failed half-way has not cleaned up. Once its code is gone, the next look-up, event or click would
// take the IDE down.
void TKelmMainWizard::RemoveLeftovers(const std::string& AModulePath)
{
    // An address counts as the plug-in's when the module around it has exactly this path.
    const auto isInModule = [&](const void* address) { return ModulePathOf(address) == AModulePath; };
    FRootMenu->RemoveItems(isInModule);
    FEventBus->RemoveHandlers(isInModule);
    FHost.PluginInterfaceRegistry.RemoveClasses(isInModule);
}

void TKelmMainWizard::TearDown()
{
    // Goes first, as its provider reads the list of plug-ins that is emptied next.
    UnregisterKelmWelcomePage();
    FHost.LoadedPluginList.UnloadPlugins();
    // The list outlives this wizard, and the callback holds the wizard's pointer. It stays set
    // during the unloading, and RemoveLeftovers uses the menu, so the menu may go only after this.
    FHost.LoadedPluginList.OnFreeing = nullptr;
    FHost.Logger.Drain(); // The IDE may not run its loop again.
    FRootMenu.reset();
    UnregisterAboutBox();
}

} // namespace Kelm
