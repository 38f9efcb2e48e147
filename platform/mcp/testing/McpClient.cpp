/*
 * Drives an MCP server over HTTP for tests. The constructor completes the greeting, so a finished
 * client can send requests at once, either stateless or in a session whose id and version go into
 * later headers. Ordinary requests take turns on one connection, while started calls and
 * notification streams get connections of their own and can stay open beside them. Replies are
 * turned into JSON, and a missing result is raised as an exception.
 */
#include "platform/mcp/testing/McpClient.h"

#include "platform/runtime/Encoding.h"
#include "platform/runtime/MainThread.h"

namespace Kelm::Testing {
namespace {

TMcpReply ReplyOf(const TRawResponse& AResponse)
{
    // A body that is not JSON, such as a plain-text refusal, is kept as a string so that the test
    // can still see it.
    return {AResponse.Status, TJson::TryParse(AResponse.Body).value_or(AResponse.Body)};
}

TToolReply ToolReplyOf(const TMcpReply& AReply)
{
    const auto& result = AReply.Result();
    return {result["content"].Items().at(0)["text"].AsString(), result["isError"].AsBool()};
}

TJson ToolParams(std::string_view AName, const TJsonArgument& AArguments)
{
    return TJson::Object({{"name", AName}, {"arguments", AArguments.Value}});
}

} // namespace

const TJson& TMcpReply::Result() const
{
    // The exception carries the status and the whole message, so a JSON-RPC error shows its cause
    // in the test's output.
    if (!Message.Has("result"))
        throw Exception("no result: HTTP " + std::to_string(Status) + " " + Message.ToString());
    return Message["result"];
}

TMcpReply TPendingCall::Await()
{
    // StartRequest has already sent the call, so only the response is left to read.
    return ReplyOf(FConnection.ReadResponse());
}

TToolReply TPendingCall::AwaitTool()
{
    return ToolReplyOf(Await());
}

TJson TNotificationStream::Next()
{
    const auto event = FConnection.ReadEvent();
    // Null stands for the end of the stream, and WaitFor relies on this to stop.
    return event ? TJson::Parse(*event) : TJson();
}

TJson TNotificationStream::WaitFor(std::string_view AMethod, std::string_view AUri)
{
    // Messages that do not match are dropped, so waits must follow the order in which the
    // notifications arrive. An empty AUri matches any resource.
    for (auto message = Next(); !message.IsNull(); message = Next())
        if (message["method"].AsString() == AMethod && (AUri.empty() || message["params"]["uri"].AsString() == AUri))
            return message["params"];
    throw Exception("the stream ended before " + std::string(AMethod));
}

TMcpClient::TMcpClient(int APort, TMcpClientOptions AOptions)
    : FPort(APort), FOptions(std::move(AOptions)), FConnection(Connect())
{
    if (IsStateless())
        FGreeting = Request("server/discover").Result();
    else
        Initialize();
}

void TMcpClient::Initialize()
{
    const auto params = TJson::Object({{"protocolVersion", FOptions.ProtocolVersion},
                                       {"capabilities", TJson::Object()},
                                       {"clientInfo", ClientInfo()}});
    const auto response = FConnection.Exchange(FormatCall("initialize", params));
    // Result raises if the server refuses the greeting. The session id and the agreed version must
    // be stored before the notification below is formatted, because Headers reads both.
    FGreeting = ReplyOf(response).Result();
    FSessionId = response.Header(McpHeader::SessionId);
    FOptions.ProtocolVersion = FGreeting["protocolVersion"].AsString();
    FConnection.Exchange(
        FormatRequest("POST", FOptions.Path, Headers(), R"({"jsonrpc":"2.0","method":"notifications/initialized"})"));
}

TMcpReply TMcpClient::Request(std::string_view AMethod, const TJsonArgument& AParams)
{
    return ReplyOf(FConnection.Exchange(FormatCall(AMethod, AParams)));
}

TToolReply TMcpClient::CallTool(std::string_view AName, const TJsonArgument& AArguments)
{
    return ToolReplyOf(Request("tools/call", ToolParams(AName, AArguments)));
}

std::string TMcpClient::ReadResource(std::string_view AUri)
{
    // The reply is kept in a variable because Result returns a reference into it.
    const auto reply = Request("resources/read", TJson::Object({{"uri", AUri}}));
    const auto& content = reply.Result()["contents"].Items().at(0);
    // A blob is returned as the text it came in, without decoding.
    return content[content.Has("blob") ? "blob" : "text"].AsString();
}

TJson TMcpClient::List(std::string_view AMethod, std::string_view AMember)
{
    auto entries = TJson::Array();
    for (auto params = TJson::Object();;) {
        // A copy, since the reply that holds the result is gone at the end of this statement.
        const auto page = Request(AMethod, params).Result();
        for (const auto& entry : page[AMember].Items())
            entries.Append(entry);
        if (!page.Has("nextCursor"))
            return entries;
        // The first request has no cursor and each later one sends the cursor of the page before.
        // With three pages, the first two name a next cursor and the third does not, which ends
        // the loop.
        params.Set("cursor", page["nextCursor"]);
    }
}

TPendingCall TMcpClient::StartRequest(std::string_view AMethod, const TJsonArgument& AParams)
{
    // The answer may be long in coming, and on a connection of its own it does not hold up
    // requests on FConnection.
    auto connection = Connect();
    connection.Send(FormatCall(AMethod, AParams));
    return TPendingCall(std::move(connection));
}

TPendingCall TMcpClient::StartTool(std::string_view AName, const TJsonArgument& AArguments)
{
    return StartRequest("tools/call", ToolParams(AName, AArguments));
}

TNotificationStream TMcpClient::Listen(const TJsonArgument& AFilter)
{
    auto connection = Connect();
    // AFilter is sent only by a stateless client. In a session the stream is opened by a plain
    // GET, and the filter has no effect.
    const auto response = connection.Exchange(
        IsStateless() ? FormatCall("subscriptions/listen", TJson::Object({{"notifications", AFilter.Value}}))
                      : FormatRequest("GET", FOptions.Path, Headers()));
    if (response.Status != 200)
        throw Exception("no event stream: " + response.Body);
    return TNotificationStream(std::move(connection));
}

std::string TMcpClient::FormatCall(std::string_view AMethod, const TJsonArgument& AParams)
{
    // Copied because the stateless form adds _meta, which must not show up in the caller's value.
    auto params = AParams.Value;
    auto headers = Headers();
    if (IsStateless()) {
        params.Set("_meta", TJson::Object({{McpMeta::ProtocolVersion, McpStatelessVersion},
                                           {McpMeta::ClientCapabilities, TJson::Object()},
                                           {McpMeta::ClientInfo, ClientInfo()}}));
        headers.emplace_back(McpHeader::Method, AMethod);
        // A tool call is named by its "name" and a resource request by its "uri"; a request with
        // neither goes without this header. Base64 lets names with characters that a header cannot
        // carry pass unchanged.
        if (const auto& name = params[params.Has("name") ? "name" : "uri"]; name.IsString())
            headers.emplace_back(McpHeader::Name, "=?base64?" + Base64Encode(name.AsString()) + "?=");
    }
    // The id is raised before each use, also for calls on other connections, so calls of one
    // client that are open together have different ids.
    const auto body = TJson::Object({{"jsonrpc", "2.0"}, {"id", ++FLastId}, {"method", AMethod}, {"params", params}});
    return FormatRequest("POST", FOptions.Path, headers, body.ToString());
}

THeaderList TMcpClient::Headers() const
{
    THeaderList headers{{"Content-Type", "application/json"},
                        {"Accept", "application/json, text/event-stream"},
                        {McpHeader::ProtocolVersion, FOptions.ProtocolVersion}};
    // Empty while the initialize request itself is formatted, and for good in a stateless client,
    // which never stores an id.
    if (!FSessionId.empty())
        headers.emplace_back(McpHeader::SessionId, FSessionId);
    return headers;
}

TJson TMcpClient::ClientInfo() const
{
    return TJson::Object({{"name", FOptions.Name}, {"version", "1.0"}});
}

TRawConnection TMcpClient::Connect() const
{
    TRawConnection connection(FPort);
    connection.OnWait = FOptions.OnWait;
    if (!connection.OnWait)
        connection.OnWait = [] {
            // A test that waits on the main thread would otherwise hold up work queued for that
            // thread, perhaps the very work its answer depends on. On other threads the default
            // does nothing.
            if (MainThread::IsCurrent())
                MainThread::Pump();
        };
    return connection;
}

} // namespace Kelm::Testing
