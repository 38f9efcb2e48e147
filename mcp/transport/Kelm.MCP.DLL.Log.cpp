#include "mcp/transport/Kelm.MCP.DLL.Log.h"

namespace Kelm::Mcp {

void TTransportLog::SetSinks(const TMcpLogSinks& ASinks)
{
    const std::lock_guard lock(FLock);
    FSinks = ASinks;
}

void TTransportLog::Write(TMcpLogMsgProc TMcpLogSinks::*ALevel, const std::string& ALine) const
{
    // The sink runs outside the lock, since it may call an export that logs.
    std::unique_lock lock(FLock);
    const auto sink = FSinks.*ALevel;
    lock.unlock();
    if (sink)
        sink(ALine);
}

} // namespace Kelm::Mcp
