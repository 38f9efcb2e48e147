// Protocol extensions and their methods. Registered before the server first starts; then any thread may read.
#pragma once

#include "mcp/transport/Kelm.MCP.HostContract.h"

#include <atomic>
#include <deque>
#include <string_view>

namespace Kelm::Mcp {

struct TMCPMethodDef
{
    std::string Name;
    /// Runs on a worker thread.
    TMcpMethodFunc Func;
};

struct TMCPExtensionDef
{
    const std::string Id;
    const std::string ConfigJson;
    /// Asked before each start; without it the extension is always on.
    const std::function<bool()> Enabled;
    const std::vector<TMCPMethodDef> Methods;
    /// Whether the running server was told of it.
    std::atomic<bool> Declared = false;
};

class TExtensionRegistry
{
public:
    void RegisterExtension(std::string AId, std::string AConfigJson, std::function<bool()> AEnabled,
                           std::vector<TMCPMethodDef> AMethods)
    {
        FItems.emplace_back(std::move(AId), std::move(AConfigJson), std::move(AEnabled), std::move(AMethods));
    }

    std::deque<TMCPExtensionDef>& ExtensionList() { return FItems; }

    const TMCPExtensionDef* FindExtension(std::string_view AId) const
    {
        for (const auto& extension : FItems)
            if (extension.Id == AId)
                return &extension;
        return nullptr;
    }

private:
    std::deque<TMCPExtensionDef> FItems;
};

} // namespace Kelm::Mcp
