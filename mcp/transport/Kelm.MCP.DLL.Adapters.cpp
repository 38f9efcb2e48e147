/*
 * Turns the plug-in's tool, resource and method callables into function objects that take the
 * server's request context. Each adapter passes the request on as text, runs the callable through
 * its own Call or Load, and converts the outcome into an answer or an ERpcError. Tool and method
 * calls are counted in one counter for the whole module, which ActiveCalls reads.
 */
#include "mcp/transport/Kelm.MCP.DLL.Adapters.h"

#include "mcp/transport/Kelm.MCP.DLL.LogLines.h"

#include <atomic>

namespace Kelm::Mcp {
namespace {

std::atomic<std::int32_t> ActiveCallCount;

// Counts one call for as long as it lives. The destructor also runs when the call throws, so the
// count falls again on every way out. A copy would subtract one that it never added, hence the
// deleted copy constructor.
struct TActiveCall
{
    TActiveCall() { ++ActiveCallCount; }
    TActiveCall(const TActiveCall&) = delete;
    ~TActiveCall() { --ActiveCallCount; }
};

struct TToolAdapter
{
    std::string Name;
    bool ReturnsJson;
    TMcpToolCall Func;
    TSharedLog Log;

    TMcpToolAnswer operator()(const TMcpRequestContext& AContext, const TJson& AArguments) const
    {
        const TActiveCall active;
        auto result = Call(AContext, AArguments.ToString());
        if (!ReturnsJson)
            return {std::move(result.Text), result.IsError};
        // An answer that is already built is moved out without parsing, and its text goes along
        // with it.
        if (result.Json)
            return {std::move(*result.Json), result.IsError, std::move(result.Text)};
        if (auto json = TJson::TryParse(result.Text))
            return {std::move(*json), result.IsError};
        Log->Error(Format(TransportLines::ToolNotJson.English, Name));
        // A payload that cannot be parsed reaches the client as a tool error, even if the tool
        // itself reported success.
        return {TJson::Object({{"error", "tool " + Name + " returned a non-JSON payload"}}), true};
    }

    TMcpToolResult Call(const TMcpRequestContext& AContext, const std::string& AArgumentsJson) const
    {
        // The header pointer is null when the request carries no session id; the callable then
        // gets an empty string.
        const auto* session = AContext.Http.Header(McpHeader::SessionId);
        try {
            return Func(AArgumentsJson, session ? *session : std::string(), AContext.ClientName);
        } catch (const std::exception& error) {
            Log->Error(Format(TransportLines::ToolFailed.English, Name, error.what()));
            // Logged here because the tool's name is known here, then passed on to the caller of
            // the adapter.
            throw;
        }
    }
};

struct TResourceAdapter
{
    TMcpResourceFunc Loader;
    TSharedLog Log;

    TMcpResourceContent operator()(const TMcpRequestContext& AContext, const std::string& AUri) const
    {
        auto result = Load(AUri);
        // Zero means success. For a stateless request -32002 goes out as -32602; other codes, such
        // as -32004, stay as they are.
        if (result.ErrorCode != 0)
            throw ERpcError(ResourceErrorCode(result.ErrorCode, AContext.IsStateless()), result.Data);
        return {std::move(result.Data), result.Kind == mrkBlob};
    }

    TMcpResourceResult Load(const std::string& AUri) const
    {
        try {
            // Without a loader the result is the default one, so the client reads an empty text
            // and gets no error.
            return Loader ? Loader(AUri) : TMcpResourceResult();
        } catch (...) {
            // Any exception becomes an error result, so that it leaves through the same ERpcError
            // as an error that the loader reports itself.
            Log->Error(Format(TransportLines::ResourceRaised.English, AUri));
            return TMcpResourceResult::FromError(McpErrorResourceUnreadable, "Resource could not be read: " + AUri +
                                                                                 " (the loader raised an exception)");
        }
    }
};

struct TMethodAdapter
{
    std::string Name;
    TMcpMethodFunc Func;
    TSharedLog Log;

    TJson operator()(const TMcpRequestContext& AContext, const TJson& AParams) const
    {
        const TActiveCall active;
        const auto result = Call(AParams.IsNull() ? "{}" : AParams.ToString(), AContext.SessionId);
        if (result.ErrorCode != 0)
            throw ERpcError(result.ErrorCode, result.Data);
        // Valid JSON is not enough: "[1]" parses but is no object, so it ends as the internal
        // error below.
        if (auto json = TJson::TryParse(result.Data); json && json->IsObject())
            return std::move(*json);
        const auto message = Format(TransportLines::MethodNotJson.English, Name);
        Log->Error(message);
        throw ERpcError(McpErrorInternal, message);
    }

    TMcpMethodResult Call(const std::string& AParamsJson, const std::string& ASessionId) const
    {
        try {
            return Func(AParamsJson, ASessionId);
        } catch (...) {
            Log->Error(Format(TransportLines::MethodRaised.English, Name));
            return TMcpMethodResult::FromError(McpErrorInternal,
                                               "Method " + Name + " failed (the handler raised an exception)");
        }
    }
};

} // namespace

TMcpToolMethod MakeToolMethod(const TMcpToolDef& ADef, TSharedLog ALog)
{
    // The callable is copied out of the record, so the adapter does not depend on how long ADef
    // lives.
    return TToolAdapter{ADef.Name, ADef.ReturnType == mrtJson, ADef.Func, std::move(ALog)};
}

TMcpResourceReader MakeResourceMethod(TMcpResourceFunc ALoader, TSharedLog ALog)
{
    return TResourceAdapter{std::move(ALoader), std::move(ALog)};
}

TMcpMethodHandler MakeMethodHandler(std::string AName, TMcpMethodFunc AFunc, TSharedLog ALog)
{
    return TMethodAdapter{std::move(AName), std::move(AFunc), std::move(ALog)};
}

std::int32_t ActiveCalls()
{
    // A snapshot: calls on other threads may begin or end right after it is read.
    return ActiveCallCount;
}

} // namespace Kelm::Mcp
