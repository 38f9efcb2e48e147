// The transport's log: the plug-in's sinks, which may be replaced while workers write. Any thread.
#pragma once

#include "mcp/transport/Kelm.MCP.HostContract.h"

#include <mutex>

namespace Kelm::Mcp {

class TTransportLog
{
public:
    void SetSinks(const TMcpLogSinks& ASinks);

    void Debug(const std::string& ALine) const { Write(&TMcpLogSinks::Debug, ALine); }
    void Info(const std::string& ALine) const { Write(&TMcpLogSinks::Info, ALine); }
    void Warning(const std::string& ALine) const { Write(&TMcpLogSinks::Warning, ALine); }
    void Error(const std::string& ALine) const { Write(&TMcpLogSinks::Error, ALine); }

private:
    void Write(TMcpLogMsgProc TMcpLogSinks::*ALevel, const std::string& ALine) const;

    mutable std::mutex FLock;
    TMcpLogSinks FSinks;
};

} // namespace Kelm::Mcp
