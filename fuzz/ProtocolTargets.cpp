// What a peer sends to the MCP server.
#include "fuzz/Targets.h"
#include "platform/mcp/Endpoint.h"
#include "platform/mcp/http/RequestReader.h"
#include "platform/os/Native.h"

#include <sys/socket.h>

namespace Kelm::Fuzz {
namespace {

using namespace McpServing;

// The tool and the resource each answer with what they were given, so that input travels through
// to the response. Each call builds a new server, which keeps one input's sessions from the next.
std::shared_ptr<TServerCore> SampleServer()
{
    auto core = std::make_shared<TServerCore>(TMcpServerOptions{.Name = "fuzz"});
    core->Catalog.AddTool({{.Name = "echo", .Params = {{.Name = "text", .ParamType = mptString, .Required = true}}},
                           [](auto&, auto& AArguments) { return TMcpToolAnswer{AArguments}; }});
    core->Catalog.AddResource({{.Name = "item", .URITemplate = "kelm://items/{id}"},
                               [](auto&, auto& AUri) { return TMcpResourceContent{AUri}; }});
    return core;
}

/// The bytes of one connection.
void Http(std::string_view AInput)
{
    int ends[2];
    Require(socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, ends) == 0, "no socket pair");
    const TSocket server{TFileDescriptor(ends[0])};
    const TFileDescriptor client(ends[1]);
    // Nothing reads yet, and the socket does not block, so the whole input has to fit into the
    // buffer at once.
    Require(Native::WriteAll(client.Get(), AInput), "the input exceeds the socket's buffer");
    // Ends the stream after the input, so that the reader meets its end instead of waiting for
    // more bytes.
    shutdown(client.Get(), SHUT_WR);

    const TSignal stop;
    const TMcpLimits limits;
    TBodyBudget bodies(limits.BodyBytesInFlight);
    TRequestReader reader(server, stop, limits, bodies);
    TEndpoint endpoint(SampleServer(), "/mcp");
    try {
        while (auto request = reader.Read([](const TMcpHttpRequest&) {}))
            ToWire(endpoint.Handle(*request), reader.KeepAlive());
    } catch (const EHttpRefusal& refusal) {
        // Refusing the input is a normal outcome, but the status must then be that of an error.
        Require(refusal.Status >= 400, "a refusal with the status of a success");
    }
}

/// The body of a request in an open session.
void JsonRpc(std::string_view AInput)
{
    TEndpoint endpoint(SampleServer(), "/mcp");
    TMcpHttpRequest request{
        .RemoteAddress = "127.0.0.1",
        .Method = "POST",
        .Target = "/mcp",
        .Headers = {{"Content-Type", "application/json"}, {"Accept", "application/json, text/event-stream"}},
        .Body = R"({"jsonrpc":"2.0","id":0,"method":"initialize","params":{"protocolVersion":"2025-03-26"}})"};
    // The headers of the answer to "initialize" go into the next request, which carries the
    // session's id along with them.
    for (const auto& header : endpoint.Handle(request).Headers)
        request.Headers.push_back(header);
    Require(request.Header("Mcp-Session-Id"), "no session was opened");

    // Only the body changes; the input is sent with the headers of the session opened above.
    request.Body = AInput;
    const auto response = endpoint.Handle(request);
    // Other statuses and streamed answers are not checked for JSON.
    if (response.Status == 200 && !response.Stream)
        Require(TJson::TryParse(response.Body).has_value(), "the answer is no JSON");
}

} // namespace

TTargets ProtocolTargets()
{
    return {{"http", Http}, {"jsonrpc", JsonRpc}};
}

} // namespace Kelm::Fuzz
