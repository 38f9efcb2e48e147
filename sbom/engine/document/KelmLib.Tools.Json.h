// Lenient reading of documents that others wrote. A value that is no object has no members, so nothing here raises.
// Any thread.
#pragma once

#include "platform/runtime/Json.h"

#include <ranges>
#include <span>

namespace Kelm::Sbom {

// A string's value, or a number, true, false or null as written. Empty for a missing member, an object and an array.
const std::string& JsonGetStr(const TJson& AObject, std::string_view AName);
// Null when the member is missing or of another kind.
const TJson* JsonGetObject(const TJson& AObject, std::string_view AName);
const TJson* JsonGetArray(const TJson& AObject, std::string_view AName);
// 0 unless the member is a number that fits.
int JsonGetInt(const TJson& AObject, std::string_view AName);
// False unless the member is true.
bool JsonGetBool(const TJson& AObject, std::string_view AName);

// The elements of an array that are objects. The view points into the array.
inline auto ObjectsOf(const TJson& AArray)
{
    return AArray.Items() | std::views::filter(&TJson::IsObject);
}

// The elements of an array member, for changing them; none when the member is missing or no array.
std::span<TJson> EditItemsOf(TJson& AObject, std::string_view AName);

// The array member, which replaces one of another kind or is appended. The reference holds until the members change.
TJson& EnsureArray(TJson& AObject, std::string_view AName);

} // namespace Kelm::Sbom
