// A tool and a resource as plain records: what "tools/list" and "resources/list" say of them, without the callable.
// The server's offers extend them with a callable that takes JSON; the MCP plug-in's contract with its transport
// extends them with one that takes text, so that the transport hands the server its record as it stands.
//
// The contract's layout rests on these records: a member moved, added or retyped, or an enumerator moved, needs a new
// contract version there.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Kelm {

enum TMcpParamType {
    mptInteger,
    mptString,
    mptFloat,
    mptBoolean,
    mptDateTime,
    mptJson,
    mptObject,
    mptArrayOfObjects,
    mptArrayOfStrings,
    mptArrayOfIntegers,
    mptArrayOfFloats,
    mptArrayOfBooleans
};

enum TMcpReturnType { mrtString, mrtJson };

struct TMcpParamDef
{
    std::string Name{};
    std::string Description{};
    TMcpParamType ParamType = mptInteger;
    bool Required = false;
    std::vector<std::string> EnumValues{}; // Empty allows any value.
    /// A required argument that the tool itself refuses, in words of its own, when a call leaves it out or blank.
    bool AbsenceWordedByTool = false;
};

/// What a client may take for granted about a tool; "tools/list" says it as the tool's "annotations".
struct TMcpToolAnnotations
{
    bool ReadOnly = false;
    bool Destructive = false;
    bool Idempotent = false;
    bool OpenWorld = false;
};

struct TMcpToolInfo
{
    std::string Name{};
    std::string Description{};
    std::string Title{};
    TMcpToolAnnotations Annotations{};
    /// A JSON tool answers with the text of an object; the server lists it alike either way.
    TMcpReturnType ReturnType = mrtString;
    std::vector<TMcpParamDef> Params{};
};

struct TMcpResourceInfo
{
    std::string Name{};
    std::string URI{};
    std::string URITemplate{}; // When set, the resource is a template and URI is not used.
    std::string Description{};
    std::string MimeType{};
    std::string Title{};
    std::int64_t Size = -1; // -1 leaves the size unannounced.

    bool IsTemplate() const { return !URITemplate.empty(); }
    /// The URI, or the template with placeholders such as "{id}".
    const std::string& Address() const { return IsTemplate() ? URITemplate : URI; }
};

} // namespace Kelm
