/*
 * Writes the entries by which clients learn of tools and resources. A tool's entry contains an
 * input schema built parameter by parameter, with types taken from the table in SchemaTypes.h.
 * Both Describe functions only read the record they are given.
 */
#include "platform/mcp/Offers.h"

#include "platform/mcp/SchemaTypes.h"
#include "platform/runtime/JsonMembers.h"

namespace Kelm {
namespace {

// A value given as "1" for an integer must be listed as 1, or nothing could satisfy the schema.
TJson AllowedValues(const TMcpParamDef& AParam, const TMcpSchemaType& AType)
{
    // A parameter that takes any JSON has an empty type name, and its values stay strings too.
    const bool textual = AType.Name == "string" || AType.Name.empty();
    return TJson::ArrayOf(AParam.EnumValues, [textual](const std::string& AValue) {
        // For an integer, "1" becomes 1; text that does not parse as JSON is listed as a string.
        return textual ? TJson(AValue) : TJson::TryParse(AValue).value_or(AValue);
    });
}

TJson SchemaOf(const TMcpParamDef& AParam)
{
    const auto& type = SchemaTypeOf(AParam.ParamType);
    auto schema = TJson::Object();
    AddUnlessEmpty(schema, "type", type.Name);
    AddUnlessEmpty(schema, "format", type.Format);
    if (!AParam.EnumValues.empty())
        schema.Add("enum", AllowedValues(AParam, type));
    // The order matters: the enum is already inside and so limits the items, while the description
    // is added afterwards and describes the array. An integer array that allows "1" and "2" gives
    // {"type":"array","items":{"type":"integer","enum":[1,2]}}.
    if (type.IsArray)
        schema = TJson::Object({{"type", "array"}, {"items", schema}});
    AddUnlessEmpty(schema, "description", AParam.Description);
    return schema;
}

TJson InputSchemaOf(const TMcpTool& ATool)
{
    auto properties = TJson::Object();
    auto required = TJson::Array();
    for (const auto& param : ATool.Params) {
        properties.Add(param.Name, SchemaOf(param));
        if (param.Required)
            required.Append(param.Name);
    }
    auto schema = TJson::Object({{"type", "object"}, {"properties", properties}});
    if (required.Count() > 0)
        schema.Add("required", required);
    return schema;
}

} // namespace

TJson Describe(const TMcpTool& ATool)
{
    auto entry = TJson::Object({{"name", ATool.Name}});
    AddUnlessEmpty(entry, "title", ATool.Title);
    // Unlike the title, the description is written even when it is empty.
    entry.Add("description", ATool.Description);
    entry.Add("inputSchema", InputSchemaOf(ATool));
    const auto& hints = ATool.Annotations;
    entry.Add("annotations", TJson::Object({{"readOnlyHint", hints.ReadOnly},
                                            {"destructiveHint", hints.Destructive},
                                            {"idempotentHint", hints.Idempotent},
                                            {"openWorldHint", hints.OpenWorld}}));
    return entry;
}

TJson Describe(const TMcpResource& AResource)
{
    auto entry = TJson::Object(
        {{AResource.IsTemplate() ? "uriTemplate" : "uri", AResource.Address()}, {"name", AResource.Name}});
    AddUnlessEmpty(entry, "title", AResource.Title);
    AddUnlessEmpty(entry, "description", AResource.Description);
    AddUnlessEmpty(entry, "mimeType", AResource.MimeType);
    // A size of 0 is announced, -1 is not, and a template has no single size to tell.
    if (!AResource.IsTemplate() && AResource.Size >= 0)
        entry.Add("size", AResource.Size);
    return entry;
}

} // namespace Kelm
