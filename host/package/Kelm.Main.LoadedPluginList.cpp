/*
 * Goes through the modules of a folder, starts those that are plug-ins and keeps each with its
 * shutdown function and its facts for the about dialog. Loading and unloading happen on one
 * thread; the lock is there for readers of the list on others. Plug-in code runs outside the lock,
 * and its failures are caught, so one bad plug-in does not stop the rest.
 */
#include "host/package/Kelm.Main.LoadedPluginList.h"

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "host/services/Kelm.Main.Logging.h"
#include "platform/os/Directory.h"
#include "platform/os/ElfFile.h"
#include "platform/os/Path.h"
#include "platform/os/Resources.h"
#include "platform/runtime/Failure.h"

#include <algorithm>
#include <ranges>

namespace Kelm {

std::string GetPluginDir()
{
    const auto folder = GetOwnModuleDir();
    return folder.empty() ? folder : folder + "Plugins/";
}

void TLoadedPluginList::LoadPlugins(const std::string& AFolder, const TGetInterface& AGetInterface)
{
    if (AFolder.empty()) {
        FLogger.Post(HostLogSource,
                     Loc::FormatBoth("Log.PluginDirUnknown",
                                     "Could not determine the folder of the host package; no plugins are loaded."),
                     TKelmLogLevel::llError);
        return;
    }
    for (const auto& path : ListFiles(AFolder, std::string("*").append(ModuleExtension))) {
        // The plug-ins' own libraries live here too, and loading one would already run its code.
        if (ModuleFileExports(path, "InitPlugin"))
            LoadPlugin(path, AGetInterface);
    }
}

void TLoadedPluginList::LoadPlugin(const std::string& APath, const TGetInterface& AGetInterface)
{
    auto module = TModule::TryLoad(APath);
    auto* const init = module ? module->Find<TInitPlugin>("InitPlugin") : nullptr;
    auto* const shutdown = module ? module->Find<TShutdown>("Shutdown") : nullptr;
    // Both exports must exist before either is called: what has been started must also be able to
    // shut down.
    if (!init || !shutdown || IsLoaded(*module))
        return;
    // A plug-in that fails halfway may have registered something already, so it is shut down and
    // freed like a running one. It never enters the list.
    if (CatchFailure([&] { init(AGetInterface); })) {
        CatchFailure(shutdown);
        Free(*module);
        return;
    }
    TLoadedPlugin plugin{GetKelmVersionInfo(APath), module->Path(),
                         LoadPngResourceBitmap(TResources::OfFile(APath), "KELMPLUGINICON")};
    // Taken only now, after InitPlugin has returned. The mutex is not recursive, so a plug-in that
    // asked for the list while starting would otherwise block itself. It sees only the plug-ins
    // loaded before it.
    const std::lock_guard lock(FPluginLock);
    FItems.push_back({std::move(*module), shutdown, std::move(plugin)});
}

// A second name of a loaded file (a link) gives the same module, whose InitPlugin has run already.
bool TLoadedPluginList::IsLoaded(const TModule& AModule) const
{
    const std::lock_guard lock(FPluginLock);
    return std::ranges::any_of(FItems, [&](const auto& AItem) { return AItem.Module.Handle() == AModule.Handle(); });
}

void TLoadedPluginList::UnloadPlugins()
{
    // The list is emptied in one step under the lock, and the work is done on the local copy.
    // Readers see no plug-ins from here on, and a second call, such as the destructor's, finds
    // nothing to do.
    auto items = [this] {
        const std::lock_guard lock(FPluginLock);
        return std::exchange(FItems, {});
    }();
    for (const auto& item : std::views::reverse(items))
        CatchFailure(item.ShutdownProc);
    for (auto& item : std::views::reverse(items)) {
        Free(item.Module);
        // Unloading gives up this list's hold on the module, but the file stays mapped while
        // something else holds it.
        if (IsModuleMapped(item.Plugin.FilePath))
            ReportStillLoaded(item.Plugin);
    }
}

void TLoadedPluginList::Free(TModule& AModule) const
{
    // Must come before Unload, while the module's code is still there to be called.
    if (OnFreeing)
        CatchFailure([&] { OnFreeing(AModule.Path()); });
    AModule.Unload();
}

void TLoadedPluginList::ReportStillLoaded(const TLoadedPlugin& APlugin)
{
    const auto& name = APlugin.Facts.ProductName;
    FLogger.Post(
        HostLogSource,
        Loc::FormatBoth("Log.PluginStillLoaded",
                        "%s is still loaded after unloading (%s): something in the plugin still holds the DLL, "
                        "for example a file monitor that was not released. It stays loaded until the IDE ends; a "
                        "rebuilt plugin takes effect only after a restart.",
                        name.empty() ? ExtractFileName(APlugin.FilePath) : name, APlugin.FilePath),
        TKelmLogLevel::llError);
}

std::vector<TLoadedPlugin> TLoadedPluginList::GetLoadedPlugins() const
{
    // Copies are returned, so a caller can use them after the lock is released and the plug-ins
    // are gone.
    const std::lock_guard lock(FPluginLock);
    std::vector<TLoadedPlugin> plugins;
    for (const auto& item : FItems)
        plugins.push_back(item.Plugin);
    return plugins;
}

} // namespace Kelm
