// A short text of what a JSON answer holds, for tests that compare names or one member of many items.
#pragma once

#include "platform/runtime/Json.h"
#include "platform/runtime/Text.h"

namespace Kelm::Testing {

/// The names of an object's members, or one member of each item of an array, separated by blanks.
inline std::string Listed(const TJson& AJson, std::string_view AMember = "id")
{
    TStringArray names;
    for (const auto& member : AJson.Members())
        names.push_back(member.Name);
    for (const auto& item : AJson.Items())
        names.push_back(item[AMember].Text());
    return Join(names, " ");
}

} // namespace Kelm::Testing
