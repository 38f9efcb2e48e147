// The exports of Kelm_McpTransport. Those that add or start something create the host; the others do without one.
#include "mcp/transport/Kelm.MCP.DLL.Adapters.h"
#include "mcp/transport/Kelm.MCP.DLL.Host.h"
#include "platform/runtime/Export.h"

namespace Kelm::Mcp {
namespace {

// Shared, because a tool on a worker thread may be inside an export when McpShutdown drops the host.
std::mutex HostLock;
// HostLock covers the pointer and not the host behind it. Exports copy the pointer under the lock
// and call the host after releasing it, so a handler that runs inside one export can call another
// without deadlock.
std::shared_ptr<TMcpHost> Host;

std::shared_ptr<TMcpHost> ExistingHost()
{
    const std::lock_guard lock(HostLock);
    return Host;
}

// Test and creation happen under one lock, so two first callers on different threads get the same
// host. After McpShutdown the next caller gets a new host, which has not been through Init.
std::shared_ptr<TMcpHost> RequiredHost()
{
    const std::lock_guard lock(HostLock);
    if (!Host)
        Host = std::make_shared<TMcpHost>();
    return Host;
}

std::shared_ptr<TMcpHost> TakeHost()
{
    const std::lock_guard lock(HostLock);
    // Moving from a shared_ptr leaves it null, so a second McpShutdown finds no host and does
    // nothing.
    return std::move(Host);
}

} // namespace

// Declared with the contract's types, so that a definition that differs does not compile.
KELM_EXPORT TMcpInit McpInit;
KELM_EXPORT TMcpAddTool McpAddTool;
KELM_EXPORT TMcpAddResource McpAddResource;
KELM_EXPORT TMcpRemoveResource McpRemoveResource;
KELM_EXPORT TMcpStartServer McpStartServer;
KELM_EXPORT TMcpStopServer McpStopServer;
KELM_EXPORT TMcpIsRunning McpIsRunning;
KELM_EXPORT TMcpBroadcast McpBroadcast;
KELM_EXPORT TMcpClear McpClear;
KELM_EXPORT TMcpSetInstructions McpSetInstructions;
KELM_EXPORT TMcpSetServerVersion McpSetServerVersion;
KELM_EXPORT TMcpActiveCalls McpActiveCalls;
KELM_EXPORT TMcpShutdown McpShutdown;
KELM_EXPORT TMcpSessionProtocol McpSessionProtocol;
KELM_EXPORT TMcpRegisterExtension McpRegisterExtension;
KELM_EXPORT TMcpAddMethod McpAddMethod;
KELM_EXPORT TMcpCanUnload McpCanUnload;

bool McpInit(const TMcpLogSinks& ALog, std::int32_t AContractVersion)
{
    return RequiredHost()->Init(ALog, AContractVersion);
}

void McpAddTool(const TMcpToolDef& ADef)
{
    RequiredHost()->AddTool(ADef);
}

void McpAddResource(const TMcpResourceDef& ADef)
{
    RequiredHost()->AddResource(ADef);
}

bool McpRemoveResource(const std::string& AUri)
{
    // The local copy keeps the host alive until the call returns, even if McpShutdown drops it
    // meanwhile.
    const auto host = ExistingHost();
    return host && host->RemoveResource(AUri);
}

bool McpStartServer(std::int32_t APort, const std::string& AEndpoint)
{
    return RequiredHost()->StartServer(APort, AEndpoint);
}

void McpStopServer()
{
    if (const auto host = ExistingHost())
        host->StopServer();
}

bool McpIsRunning()
{
    const auto host = ExistingHost();
    return host && host->IsRunning();
}

void McpBroadcast(const std::string& AMethod, const std::string& AParamsJson)
{
    if (const auto host = ExistingHost())
        host->Broadcast(AMethod, AParamsJson);
}

void McpClear()
{
    if (const auto host = ExistingHost())
        host->Clear();
}

void McpSetInstructions(const std::string& AInstructions)
{
    RequiredHost()->SetInstructions(AInstructions);
}

void McpSetServerVersion(const std::string& AVersion)
{
    RequiredHost()->SetServerVersion(AVersion);
}

std::int32_t McpActiveCalls()
{
    // The count does not come through the host, so it can still be asked when there is none.
    return ActiveCalls();
}

void McpShutdown()
{
    // The host is taken out of Host before it shuts down. Exports called from then on see none,
    // while those that already hold a copy finish on it.
    if (const auto host = TakeHost())
        host->Shutdown();
}

std::string McpSessionProtocol(const std::string& ASessionId)
{
    const auto host = ExistingHost();
    return host ? host->SessionProtocol(ASessionId) : std::string();
}

void McpRegisterExtension(const std::string& AId, const std::string& AConfigJson)
{
    RequiredHost()->RegisterExtension(AId, AConfigJson);
}

void McpAddMethod(const std::string& AMethod, const TMcpMethodFunc& AFunc)
{
    RequiredHost()->AddMethod(AMethod, AFunc);
}

bool McpCanUnload()
{
    // A dropped host is not enough: a request may still be running in the module's code after
    // McpShutdown, and HoldsAnyModule reports that.
    return !ExistingHost() && !TMcpHttpServer::HoldsAnyModule();
}

} // namespace Kelm::Mcp
