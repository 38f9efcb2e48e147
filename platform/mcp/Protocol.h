// The vocabulary of MCP and JSON-RPC that the server and its users share.
#pragma once

#include "platform/mcp/HttpRequest.h"
#include "platform/runtime/Json.h"

#include <array>

namespace Kelm {

/// Needs no handshake and has no sessions: each request says who sends it.
inline constexpr std::string_view McpStatelessVersion = "2026-07-28";
/// Newest first.
inline constexpr std::array<std::string_view, 4> McpHandshakeVersions{"2025-11-25", "2025-06-18", "2025-03-26",
                                                                      "2024-11-05"};

namespace McpHeader {
inline constexpr char SessionId[] = "Mcp-Session-Id";
inline constexpr char ProtocolVersion[] = "MCP-Protocol-Version";
inline constexpr char Method[] = "Mcp-Method";
inline constexpr char Name[] = "Mcp-Name";
} // namespace McpHeader

/// Keys of "_meta".
namespace McpMeta {
inline constexpr char ProtocolVersion[] = "io.modelcontextprotocol/protocolVersion";
inline constexpr char ClientCapabilities[] = "io.modelcontextprotocol/clientCapabilities";
inline constexpr char ClientInfo[] = "io.modelcontextprotocol/clientInfo";
inline constexpr char ServerInfo[] = "io.modelcontextprotocol/serverInfo";
inline constexpr char SubscriptionId[] = "io.modelcontextprotocol/subscriptionId";
} // namespace McpMeta

enum TRpcErrorCode {
    rpcParseError = -32700,
    rpcInvalidRequest = -32600,
    rpcMethodNotFound = -32601,
    rpcInvalidParams = -32602,
    rpcSessionNotFound = -32001,
    rpcResourceNotFound = -32002,
    rpcHeaderMismatch = -32020,
    rpcUnsupportedVersion = -32022
};

/// Thrown by a resource reader or method, it becomes the request's JSON-RPC error.
struct ERpcError : Exception
{
    ERpcError(int ACode, const std::string& AMessage, TJson AData = {})
        : Exception(AMessage), Code(ACode), Data(std::move(AData))
    {}

    int Code;
    TJson Data;
};

/// What is known about a request. It passes through the message hook and then to the handler, on one thread.
struct TMcpRequestContext
{
    const TMcpHttpRequest& Http;
    std::string SessionId{}; ///< Of a session that the server knows, else empty.
    std::string ProtocolVersion{};
    std::string ClientName{}; ///< For the message hook to fill in.

    bool IsStateless() const { return ProtocolVersion >= McpStatelessVersion; }
};

/// The body of a POST.
struct TMcpMessage
{
    std::string_view Text;
    TJson Json{};
    std::string ParseError{}; ///< When set, Json is null.
    /// Where a string holds an escaped surrogate without its partner, which Json holds as U+FFFD
    /// (`TJson::LoneSurrogatePaths`). A request with one is refused, since it cannot be run as it was sent.
    std::vector<std::string> LoneSurrogates{};

    static TMcpMessage Parse(std::string_view AText, size_t AMostValues = SIZE_MAX);
};

} // namespace Kelm
