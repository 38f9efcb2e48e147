// An MCP server over Streamable HTTP on the loopback addresses, for all protocol versions of Protocol.h.
// One thread starts and stops it; any thread may do the rest.
#pragma once

#include "platform/mcp/Catalog.h"
#include "platform/mcp/Limits.h"

namespace Kelm {

namespace McpServing {
struct TServerCore;
class TEndpoint;
class TListener;
} // namespace McpServing

/// The events run on worker threads. OnAccess, OnMessage and the handler of one request share a thread.
struct TMcpServerOptions
{
    std::string Name;
    std::size_t PageSize = 100;
    TMcpLimits Limits{};

    /// First for every request, once its header is read; false answers it with 403 before its body is read, so that a
    /// web page cannot have large bodies held on its behalf.
    std::function<bool(const TMcpHttpRequest&)> OnAccess{};
    /// For every POST before it is handled, unless it names an unknown session or version. "initialize" already
    /// has its new session.
    std::function<void(TMcpRequestContext&, const TMcpMessage&)> OnMessage{};
    /// A client went away while it was being answered.
    std::function<void(const std::string& AReason)> OnConnectionEnded{};
    std::function<void(const std::string& AMessage)> OnError{};
};

class TMcpHttpServer
{
public:
    explicit TMcpHttpServer(TMcpServerOptions AOptions);
    /// Stops. The events and the catalog are destroyed when the last running request ends, on its thread.
    ~TMcpHttpServer();

    TMcpCatalog& Catalog();

    /// Restarts a running server. Port 0 picks a free one. Throws when the port cannot be had.
    void Start(int APort, const std::string& APath);
    /// Frees the port and ends all sessions and streams. Running requests are not waited for; they still answer.
    void Stop();
    bool IsRunning() const;
    /// 0 while stopped.
    int Port() const;

    /// Empty for an unknown session.
    std::string SessionProtocol(const std::string& ASessionId) const;
    /// Sends a notification without waiting for any client. AParams is an object, or null.
    void Broadcast(std::string_view AMethod, const TJson& AParams) const;

    /// Keeps the module that holds AAddress loaded until this server and its last request are gone. A module cannot
    /// do that for itself, since it would have to return from its own unloading.
    void HoldModule(const void* AAddress);
    /// Whether any server still holds a module in that way.
    static bool HoldsAnyModule();

private:
    std::shared_ptr<McpServing::TEndpoint> Endpoint() const;

    const std::shared_ptr<McpServing::TServerCore> FCore;
    mutable std::mutex FLock;
    std::shared_ptr<McpServing::TEndpoint> FEndpoint;
    std::unique_ptr<McpServing::TListener> FListener;
};

} // namespace Kelm
