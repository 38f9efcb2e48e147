// The JSON Schema type of each kind of tool parameter. "tools/list" announces it, and a server that checks a call's
// arguments reads the same table, so that what a client is told and what it is held to cannot drift apart. Any thread.
#pragma once

#include "platform/mcp/Records.h"

#include <cstddef>
#include <string_view>

namespace Kelm {

struct TMcpSchemaType
{
    /// Of the items, for an array: "integer", "number", "string", "boolean" or "object"; empty allows any JSON.
    std::string_view Name;
    bool IsArray = false;
    std::string_view Format{};
};

inline constexpr TMcpSchemaType McpSchemaTypes[] = {
    {"integer"},
    {"string"},
    {"number"},
    {"boolean"},
    {"string", false, "date-time"},
    {""},
    {"object"},
    {"object", true},
    {"string", true},
    {"integer", true},
    {"number", true},
    {"boolean", true},
};
static_assert(std::size(McpSchemaTypes) == mptArrayOfBooleans + 1, "one entry for each TMcpParamType, in its order");

constexpr const TMcpSchemaType& SchemaTypeOf(TMcpParamType AType)
{
    return McpSchemaTypes[static_cast<std::size_t>(AType)];
}

} // namespace Kelm
