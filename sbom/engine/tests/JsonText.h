// Short ways for tests to write JSON.
#pragma once

#include "platform/runtime/Json.h"
#include "platform/runtime/Text.h"

namespace Kelm::Sbom {

// Apostrophes stand for double quotes.
inline TJson Json(std::string_view AText)
{
    return TJson::Parse(ReplaceAll(AText, "'", "\""));
}

// The component, holding a copy of itself, and so on.
inline TJson NestedComponent(int ALevels, TJson AComponent)
{
    if (ALevels > 1)
        AComponent.Add("components", TJson::Array({NestedComponent(ALevels - 1, AComponent)}));
    return AComponent;
}

} // namespace Kelm::Sbom
