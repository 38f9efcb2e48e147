// The object behind the transport's exports: it configures the MCP server and hands it what the plug-in registers.
// Kelm.MCP.HostContract.h says which thread may call what.
#pragma once

#include "mcp/transport/Kelm.MCP.DLL.Log.h"
#include "platform/mcp/Server.h"

namespace Kelm::Mcp {

class TMcpHost
{
public:
    TMcpHost();

    bool Init(const TMcpLogSinks& ALog, std::int32_t AContractVersion);
    void AddTool(const TMcpToolDef& ADef);
    void AddResource(const TMcpResourceDef& ADef);
    bool RemoveResource(const std::string& AUri);
    void RegisterExtension(const std::string& AId, const std::string& AConfigJson);
    void AddMethod(const std::string& AMethod, const TMcpMethodFunc& AFunc);
    void SetInstructions(const std::string& AInstructions);
    void SetServerVersion(const std::string& AVersion);
    void Clear();

    bool StartServer(std::int32_t APort, const std::string& AEndpoint);
    void StopServer();
    bool IsRunning() const { return FServer.IsRunning(); }
    std::string SessionProtocol(const std::string& ASessionId) const { return FServer.SessionProtocol(ASessionId); }
    void Broadcast(const std::string& AMethod, const std::string& AParamsJson) const;

    /// Stops, and keeps this module loaded until the host is gone and its last request has ended.
    void Shutdown();

private:
    const std::shared_ptr<TTransportLog> FLog;
    TMcpHttpServer FServer;
};

} // namespace Kelm::Mcp
