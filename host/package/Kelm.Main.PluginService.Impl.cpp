/*
 * Assembles a fresh snapshot on each call: the host's own facts, read anew from its module file,
 * then one entry per loaded plug-in in the list's order, both converted by the same helper.
 */
#include "host/package/Kelm.Main.PluginService.Impl.h"

#include "host/package/Kelm.Main.LoadedPluginList.h"

namespace Kelm {
namespace {

TKelmModuleInfo ModuleInfo(const TKelmVersionInfo& AFacts, const std::string& APath)
{
    return {AFacts.ProductName, AFacts.Version,  AFacts.Company, AFacts.Copyright,
            AFacts.Description, AFacts.Comments, APath};
}

} // namespace

TKelmPluginServiceInfo TKelmPluginService::GetPluginInfos()
{
    TKelmPluginServiceInfo info{.Host = ModuleInfo(GetKelmVersionInfo(), OwnModulePath())};
    for (const auto& plugin : FPlugins.GetLoadedPlugins())
        info.Plugins.push_back(ModuleInfo(plugin.Facts, plugin.FilePath));
    return info;
}

} // namespace Kelm
