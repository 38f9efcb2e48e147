#include "mcp/core/server/Kelm.MCP.Main.Intf.h"

#include "mcp/core/server/Kelm.MCP.ServerHost.h"

namespace Kelm::Mcp {

namespace {

std::mutex InstanceLock;
TRef<IMain> Instance;

} // namespace

TRef<IMain> MainInstance()
{
    const std::lock_guard lock(InstanceLock);
    return Instance;
}

void SetMainInstance(TRef<IMain> AMain)
{
    const std::lock_guard lock(InstanceLock);
    std::swap(Instance, AMain);
}

bool IsMcpServerRunning()
{
    const auto main = MainInstance();
    return main && main->GetServer().Running();
}

} // namespace Kelm::Mcp
