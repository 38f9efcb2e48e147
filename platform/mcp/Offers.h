// Tools, resources and methods as an MCP server is given them. Their callables run on worker threads, several at once.
#pragma once

#include "platform/mcp/Protocol.h"
#include "platform/mcp/Records.h"

#include <functional>
#include <variant>

namespace Kelm {

struct TMcpToolAnswer
{
    std::variant<std::string, TJson> Content;
    bool IsError = false;
    /// The compact form of JSON content, if the tool has written it already; empty lets the server write it.
    std::string JsonText{};
};

/// The arguments are an object, empty when the client sends none, in the client's order and not checked against the
/// parameters. An exception becomes an error result with its message.
using TMcpToolMethod = std::function<TMcpToolAnswer(const TMcpRequestContext&, const TJson& AArguments)>;

struct TMcpTool : TMcpToolInfo
{
    TMcpToolMethod Method{};
};

struct TMcpResourceContent
{
    std::string Data; ///< Base64 for a blob.
    bool IsBlob = false;
};

using TMcpResourceReader = std::function<TMcpResourceContent(const TMcpRequestContext&, const std::string& AUri)>;

struct TMcpResource : TMcpResourceInfo
{
    TMcpResourceReader Reader{};
};

/// Gets null for absent parameters and returns an object.
using TMcpMethodHandler = std::function<TJson(const TMcpRequestContext&, const TJson& AParams)>;

/// The entry in "tools/list".
TJson Describe(const TMcpTool& ATool);
/// The entry in "resources/list" or "resources/templates/list".
TJson Describe(const TMcpResource& AResource);

} // namespace Kelm
