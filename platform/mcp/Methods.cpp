/*
 * Turns a method name and its parameters into a result. Dispatch checks the shape of the
 * parameters, and Invoke looks for the name in a table of built-in methods that depends on the
 * protocol in use, then among the catalog's own methods. The functions behind the table read the
 * catalog through TCall, change session state through its Sessions, and throw ERpcError for what
 * they refuse. A stateless result passes through Completed last.
 */
#include "platform/mcp/Methods.h"

#include "platform/mcp/JsonRpc.h"
#include "platform/mcp/Sessions.h"
#include "platform/mcp/Versions.h"

namespace Kelm::McpServing {
namespace {

using TList = TMcpCatalog::TList;

TJson ServerInfo(const TServerCore& AServer)
{
    return TJson::Object({{"name", AServer.Options.Name}, {"version", AServer.Catalog.Version()}});
}

// Shared by "initialize" and "server/discover", which differ only in the members that AResult
// brings along. Extensions and instructions are left out when the catalog has none.
TJson Introduce(TJson AResult, const TMcpCatalog& ACatalog)
{
    auto capabilities = TJson::Object({{"tools", TJson::Object({{"listChanged", true}})},
                                       {"resources", TJson::Object({{"subscribe", true}, {"listChanged", true}})},
                                       {"logging", TJson::Object()}});
    if (auto extensions = ACatalog.Extensions(); extensions.Count() > 0)
        capabilities.Add("extensions", std::move(extensions));
    AResult.Add("capabilities", std::move(capabilities));
    if (auto instructions = ACatalog.Instructions(); !instructions.empty())
        AResult.Add("instructions", std::move(instructions));
    return AResult;
}

TJson Initialize(const TCall& ACall)
{
    return Introduce(
        TJson::Object({{"protocolVersion", ACall.Context.ProtocolVersion}, {"serverInfo", ServerInfo(ACall.Server)}}),
        ACall.Server.Catalog);
}

TJson Discover(const TCall& ACall)
{
    return Introduce(TJson::Object({{"supportedVersions", SupportedVersions()}}), ACall.Server.Catalog);
}

TJson ListOf(const TCall& ACall, TList AList, const char* AMember)
{
    // A null cursor counts as an absent one and asks for the first page, while one of another
    // type, such as a number, is refused as an invalid parameter.
    const auto cursor = ACall.Params["cursor"].IsNull() ? std::string() : RequiredText(ACall.Params, "cursor");
    auto page = ACall.Server.Catalog.Page(AList, cursor, ACall.Server.Options.PageSize);
    auto result = TJson::Object();
    result.Add(AMember, std::move(page.Entries));
    // A missing "nextCursor" is how a client learns that this was the last page.
    if (!page.NextCursor.empty())
        result.Add("nextCursor", page.NextCursor);
    return result;
}

// Built by moving, since AItem may be large.
TJson WithOneItem(const char* AMember, TJson AItem)
{
    auto items = TJson::Array();
    items.Append(std::move(AItem));
    auto result = TJson::Object();
    result.Add(AMember, std::move(items));
    return result;
}

// A tool that throws still yields a result, marked as an error, so that the client gets the
// message as tool output instead of a JSON-RPC error.
TMcpToolAnswer Run(const TMcpTool& ATool, const TMcpRequestContext& AContext, const TJson& AArguments)
{
    try {
        // Being a static of the same const type, this lets the conditional below yield a
        // reference, so that large arguments are not copied.
        static const TJson none = TJson::Object();
        return ATool.Method(AContext, AArguments.IsNull() ? none : AArguments);
    } catch (const std::exception& error) {
        return {std::string(error.what()), true};
    } catch (...) {
        return {"Tool " + ATool.Name + " failed", true};
    }
}

std::string JsonItemText(const TJson& AContent, std::string AWritten)
{
    return AWritten.empty() ? AContent.ToString() : std::move(AWritten);
}

TJson CallTool(const TCall& ACall)
{
    const auto& name = RequiredText(ACall.Params, "name");
    const auto tool = ACall.Server.Catalog.FindTool(name);
    if (!tool)
        throw ERpcError(rpcInvalidParams, "Unknown tool: " + name);
    const auto& arguments = ACall.Params["arguments"];
    // Absent arguments pass as null, and Run puts an empty object in their place; an array such as
    // [1] is refused.
    if (!arguments.IsNull() && !arguments.IsObject())
        throw ERpcError(rpcInvalidParams, "Invalid params: \"arguments\" must be an object");

    auto answer = Run(*tool, ACall.Context, arguments);
    // This points into the answer, which must therefore stay in place until the JSON is moved out
    // below.
    auto* json = std::get_if<TJson>(&answer.Content);
    auto item = TJson::Object({{"type", "text"}});
    // The text has to be written before the JSON is moved into "structuredContent", or it would be
    // made from a moved-from value.
    item.Add("text",
             json ? JsonItemText(*json, std::move(answer.JsonText)) : std::get<std::string>(std::move(answer.Content)));
    auto result = WithOneItem("content", std::move(item));
    // Only an object is repeated in structured form: {"n":1} appears both as text and here,
    // whereas [1,2] is sent as text alone.
    if (json && json->IsObject())
        result.Add("structuredContent", std::move(*json));
    result.Add("isError", answer.IsError);
    return result;
}

TJson ReadResource(const TCall& ACall)
{
    const auto& uri = RequiredText(ACall.Params, "uri");
    const auto resource = ACall.Server.Catalog.FindResource(uri);
    // The code depends on the protocol: -32602 for a stateless request, -32002 for one with a
    // handshake.
    if (!resource)
        throw ERpcError(ACall.Context.IsStateless() ? rpcInvalidParams : rpcResourceNotFound,
                        "Resource not found: " + uri, TJson::Object({{"uri", uri}}));

    // Unlike a tool's, an exception of the reader is not caught here, so an ERpcError keeps its
    // own code.
    auto content = resource->Reader(ACall.Context, uri);
    auto item = TJson::Object({{"uri", uri}});
    if (!resource->MimeType.empty())
        item.Add("mimeType", resource->MimeType);
    item.Add(content.IsBlob ? "blob" : "text", std::move(content.Data));
    return WithOneItem("contents", std::move(item));
}

// The table offers subscriptions and log levels to handshake versions only, because both are kept
// by session id.
TJson SetSubscribed(const TCall& ACall, bool ASubscribed)
{
    ACall.Sessions.SetSubscribed(ACall.Context.SessionId, RequiredText(ACall.Params, "uri"), ASubscribed);
    return TJson::Object();
}

TJson SetLogLevel(const TCall& ACall)
{
    ACall.Sessions.SetLogLevel(ACall.Context.SessionId, RequiredText(ACall.Params, "level"));
    return TJson::Object();
}

// These are bits to be combined: Both is 3, and Both | Cacheable is 7. "server/discover" has 6,
// which shares no bit with Handshake, so a handshake client cannot call it.
enum TTrait { Handshake = 1, Stateless = 2, Both = Handshake | Stateless, Cacheable = 4 };

struct TMethod
{
    std::string_view Name;
    int Traits;
    TJson (*Run)(const TCall&);
};

// Names are compared in order until one fits. "tools/call" is deliberately without Cacheable, as
// its result belongs to a single call.
constexpr TMethod Methods[] = {
    {"tools/call", Both, CallTool},
    {"tools/list", Both | Cacheable, [](const TCall& ACall) { return ListOf(ACall, TList::Tools, "tools"); }},
    {"resources/read", Both | Cacheable, ReadResource},
    {"resources/list", Both | Cacheable,
     [](const TCall& ACall) { return ListOf(ACall, TList::Resources, "resources"); }},
    {"resources/templates/list", Both | Cacheable,
     [](const TCall& ACall) { return ListOf(ACall, TList::Templates, "resourceTemplates"); }},
    {"server/discover", Stateless | Cacheable, Discover},
    {"initialize", Handshake, Initialize},
    {"ping", Handshake, [](const TCall&) { return TJson::Object(); }},
    {"resources/subscribe", Handshake, [](const TCall& ACall) { return SetSubscribed(ACall, true); }},
    {"resources/unsubscribe", Handshake, [](const TCall& ACall) { return SetSubscribed(ACall, false); }},
    {"logging/setLevel", Handshake, SetLogLevel},
};

TJson Invoke(const std::string& AMethod, const TCall& ACall)
{
    const bool stateless = ACall.Context.IsStateless();
    for (const auto& method : Methods) {
        // A name that exists only for the other protocol is skipped like an unknown one. A
        // stateless "ping" has 1 & 2 = 0, goes on to the catalog's methods, and gets -32601 if
        // there is none of that name.
        if (method.Name != AMethod || !(method.Traits & (stateless ? Stateless : Handshake)))
            continue;
        auto result = method.Run(ACall);
        if (stateless && (method.Traits & Cacheable)) {
            // All of it is live state, which no client or proxy should keep.
            result.Add("ttlMs", 0);
            result.Add("cacheScope", "private");
        }
        return result;
    }
    // Custom methods come last, so they cannot replace a built-in method of the same protocol.
    // They get the parameters as sent, null when absent.
    if (const auto custom = ACall.Server.Catalog.FindMethod(AMethod))
        return (*custom)(ACall.Context, ACall.Params);
    throw ERpcError(rpcMethodNotFound, "Method not found: " + AMethod);
}

} // namespace

TJson Dispatch(const std::string& AMethod, const TCall& ACall)
{
    // JSON-RPC also permits an array here, but the methods look parameters up by name.
    if (!ACall.Params.IsNull() && !ACall.Params.IsObject())
        throw ERpcError(rpcInvalidParams, "Invalid params: they must be an object");
    auto result = Invoke(AMethod, ACall);
    if (ACall.Context.IsStateless())
        return Completed(std::move(result), ACall.Server);
    return result;
}

TJson Completed(TJson AResult, const TServerCore& AServer)
{
    // A custom method may have set its own "resultType", which is kept.
    if (!AResult.Has("resultType"))
        AResult.Add("resultType", "complete");
    // The test is for the key rather than for "_meta" as a whole, so a result with other metadata
    // still gets the server's name and version.
    if (!AResult["_meta"].Has(McpMeta::ServerInfo))
        SetMeta(AResult, McpMeta::ServerInfo, ServerInfo(AServer));
    return AResult;
}

} // namespace Kelm::McpServing
