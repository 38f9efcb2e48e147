#include "platform/runtime/JsonMembers.h"

#include "platform/runtime/Json.h"

namespace Kelm {

void AddUnlessEmpty(TJson& AObject, std::string AName, std::string_view AText)
{
    if (!AText.empty())
        AObject.Add(std::move(AName), AText);
}

} // namespace Kelm
