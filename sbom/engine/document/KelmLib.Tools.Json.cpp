/*
 * Reads members by name, with a neutral result for one that is missing or of the wrong kind, and
 * gives access to arrays for changing them.
 */
#include "sbom/engine/document/KelmLib.Tools.Json.h"

namespace Kelm::Sbom {

const std::string& JsonGetStr(const TJson& AObject, std::string_view AName)
{
    // Both texts are static because the function returns a reference, which must outlive the call.
    static const std::string Missing;
    static const std::string Null = "null";
    // Find tells a missing member from a null one: the first gives an empty text, the second
    // "null".
    const auto* value = AObject.Find(AName);
    return !value ? Missing : value->IsNull() ? Null : value->Text();
}

const TJson* JsonGetObject(const TJson& AObject, std::string_view AName)
{
    const auto& value = AObject[AName];
    return value.IsObject() ? &value : nullptr;
}

const TJson* JsonGetArray(const TJson& AObject, std::string_view AName)
{
    const auto& value = AObject[AName];
    return value.IsArray() ? &value : nullptr;
}

int JsonGetInt(const TJson& AObject, std::string_view AName)
{
    const auto& value = AObject[AName];
    return value.IsNumber() ? value.AsInt() : 0;
}

bool JsonGetBool(const TJson& AObject, std::string_view AName)
{
    const auto& value = AObject[AName];
    return value.IsBool() && value.AsBool();
}

std::span<TJson> EditItemsOf(TJson& AObject, std::string_view AName)
{
    auto* value = AObject.Find(AName);
    return value && value->IsArray() ? std::span(value->EditItems()) : std::span<TJson>();
}

TJson& EnsureArray(TJson& AObject, std::string_view AName)
{
    if (!AObject[AName].IsArray())
        AObject.Replace(AName, TJson::Array());
    // Looked up again after Replace, so the reference is to the array that now stands in the
    // object.
    return *AObject.Find(AName);
}

} // namespace Kelm::Sbom
