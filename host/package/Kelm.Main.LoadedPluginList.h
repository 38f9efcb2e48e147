// Loads and unloads the plug-ins: the modules of a folder that export both `InitPlugin` and `Shutdown`. Main thread
// only, but any thread may read the list.
#pragma once

#include "host/contract/Kelm.Plugin.Contracts.h"
#include "host/package/Kelm.Main.VersionInfo.h"
#include "platform/os/Module.h"

#include <functional>
#include <mutex>

namespace Kelm {

class TKelmLogger;

struct TLoadedPlugin
{
    TKelmVersionInfo Facts;
    std::string FilePath;
    TBitmap Graphic; ///< Empty without an icon.
};

/// The folder "Plugins" next to the host package; empty when the package's own cannot be found.
std::string GetPluginDir();

class TLoadedPluginList
{
public:
    explicit TLoadedPluginList(TKelmLogger& ALogger) : FLogger(ALogger) {}
    ~TLoadedPluginList() { UnloadPlugins(); }

    /// Skips, without a message, every file that is no plug-in, cannot be loaded or fails to start.
    void LoadPlugins(const std::string& AFolder, const TGetInterface& AGetInterface);
    /// Shuts all plug-ins down before it frees any, so each can use the others to the last. Newest first.
    void UnloadPlugins();
    /// In load order.
    std::vector<TLoadedPlugin> GetLoadedPlugins() const;

    /// The last chance to get rid of what the module with this path has left behind.
    std::function<void(const std::string& AFilePath)> OnFreeing;

private:
    struct TItem
    {
        TModule Module;
        TShutdown* ShutdownProc;
        TLoadedPlugin Plugin;
    };

    void LoadPlugin(const std::string& APath, const TGetInterface& AGetInterface);
    bool IsLoaded(const TModule& AModule) const;
    void Free(TModule& AModule) const;
    void ReportStillLoaded(const TLoadedPlugin& APlugin);

    TKelmLogger& FLogger;
    mutable std::mutex FPluginLock;
    std::vector<TItem> FItems;
};

} // namespace Kelm
