// Tools, resources and methods as an MCP server is given them. Their callables run on worker threads, several at once.
#pragma once

#include "platform/mcp/Protocol.h"

#include <functional>
#include <variant>

namespace Kelm {

enum class TMcpPropertyType {
    Integer,
    String,
    Float,
    Boolean,
    DateTime,
    Json,
    Object,
    ArrayOfObjects,
    ArrayOfStrings,
    ArrayOfIntegers,
    ArrayOfFloats,
    ArrayOfBooleans
};

struct TMcpProperty
{
    std::string Name;
    std::string Description{};
    TMcpPropertyType Type = TMcpPropertyType::String;
    bool Required = false;
    std::vector<std::string> AllowedValues{};
};

struct TMcpToolAnswer
{
    std::variant<std::string, TJson> Content;
    bool IsError = false;
};

/// The arguments are an object, empty when the client sends none, in the client's order and not checked against the
/// properties. An exception becomes an error result with its message.
using TMcpToolMethod = std::function<TMcpToolAnswer(const TMcpRequestContext&, const TJson& AArguments)>;

/// What a client may take for granted about a tool; "tools/list" says it as the tool's "annotations".
struct TMcpToolAnnotations
{
    bool ReadOnly = false;
    bool Destructive = false;
    bool Idempotent = false;
    bool OpenWorld = false;
};

struct TMcpTool
{
    std::string Name;
    std::string Description{};
    std::string Title{};
    TMcpToolAnnotations Annotations{};
    std::vector<TMcpProperty> Properties{};
    TMcpToolMethod Method{};
};

struct TMcpResourceContent
{
    std::string Data; ///< Base64 for a blob.
    bool IsBlob = false;
};

using TMcpResourceReader = std::function<TMcpResourceContent(const TMcpRequestContext&, const std::string& AUri)>;

struct TMcpResource
{
    std::string Name;
    std::string Uri;
    bool IsTemplate = false; ///< Uri has placeholders such as "{id}".
    std::string Description{};
    std::string MimeType{};
    std::string Title{};
    std::int64_t Size = -1; ///< Not announced when negative.
    TMcpResourceReader Reader{};
};

/// Gets null for absent parameters and returns an object.
using TMcpMethodHandler = std::function<TJson(const TMcpRequestContext&, const TJson& AParams)>;

/// The entry in "tools/list".
TJson Describe(const TMcpTool& ATool);
/// The entry in "resources/list" or "resources/templates/list".
TJson Describe(const TMcpResource& AResource);

} // namespace Kelm
