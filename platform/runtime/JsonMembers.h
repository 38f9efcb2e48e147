// Members that are left out of a JSON object when they have nothing to say. Any thread.
#pragma once

#include <string>
#include <string_view>

namespace Kelm {

class TJson;

void AddUnlessEmpty(TJson& AObject, std::string AName, std::string_view AText);

} // namespace Kelm
