// The Streamable HTTP transport of one run of a server: it turns HTTP requests into JSON-RPC calls, sessions and
// event streams. Any thread.
#pragma once

#include "platform/mcp/ServerCore.h"
#include "platform/mcp/Sessions.h"
#include "platform/mcp/Subscriptions.h"
#include "platform/mcp/http/Listener.h"

namespace Kelm::McpServing {

// Serves one run of the server, from TMcpHttpServer::Start to Stop: the listener passes requests
// in through IRequestHandler, and the server object calls it for broadcasts and session lookups.
// Streams, sessions and subscriptions are members, so a restart begins with new ones, while the
// core is shared by all runs and is read-only here.
class TEndpoint final : public IRequestHandler
{
public:
    TEndpoint(std::shared_ptr<const TServerCore> ACore, std::string APath);

    std::shared_ptr<const void> Arriving(const TMcpHttpRequest& AHeader) override;
    TResponse Handle(TMcpHttpRequest& ARequest) override;
    void ConnectionEnded(const std::string& AReason) override;
    void Failed(const std::string& AMessage) override;

    std::string SessionProtocol(const std::string& ASessionId) { return FSessions.ProtocolVersion(ASessionId); }
    void Broadcast(std::string_view AMethod, const TJson& AParams);
    // TMcpHttpServer::Stop calls this once its listener is gone, without holding its lock.
    void EndStreams();

private:
    TResponse HandlePost(TMcpHttpRequest& ARequest);
    TResponse HandleSessionRequest(const TMcpHttpRequest& ARequest);
    TMcpRequestContext ContextFor(const TMcpHttpRequest& ARequest, const TJson& AMessage);
    TMcpRequestContext ContextFromHeaders(const TMcpHttpRequest& ARequest);

    TResponse AnswerStateless(const TMcpRequestContext& AContext, const TJson& ARequest);
    TResponse AnswerInSession(const TMcpRequestContext& AContext, const TJson& ARequest);
    TResponse AnswerBatch(const TMcpRequestContext& AContext, const TJson& ABatch,
                          const std::vector<std::string>& ALoneSurrogates);
    TResponse Listen(const TJson& ARequest);
    TResponse Execute(const TMcpRequestContext& AContext, const TJson& ARequest);

    // Shared ownership keeps the options and the catalog alive as long as the endpoint exists,
    // even when the server object has been destroyed.
    const std::shared_ptr<const TServerCore> FCore;
    const std::string FPath;
    TStreamPool FStreams;
    TSessions FSessions;
    TSubscriptions FSubscriptions;
};

} // namespace Kelm::McpServing
