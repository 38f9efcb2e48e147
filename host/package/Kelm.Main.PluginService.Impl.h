// Tells plug-ins about the host and each other. Any thread.
#pragma once

#include "host/contract/Kelm.Plugin.Contracts.h"

namespace Kelm {

class TLoadedPluginList;

class TKelmPluginService : public TInterfacedObject<IKelmPluginService>
{
public:
    explicit TKelmPluginService(const TLoadedPluginList& APlugins) : FPlugins(APlugins) {}

    TKelmPluginServiceInfo GetPluginInfos() override;

private:
    const TLoadedPluginList& FPlugins;
};

} // namespace Kelm
