// How the compiler finds the source of a unit by the unit's name. Any thread.
#pragma once

#include "platform/runtime/Text.h"

#include <string>
#include <string_view>

namespace Kelm::Pascal {

/// The extensions of a unit's source, in the order in which the compiler tries them in each folder.
inline constexpr std::string_view UnitSourceExtensions[] = {".pp", ".pas", ".p"};

/// The file's extension is one of those, in any case.
bool IsUnitSource(std::string_view AFileName);

/// The unit's source in the first of the folders that has one, each tried with the extensions in their order, the
/// file name looked up as written and then ignoring case; empty when there is none.
std::string FindUnitSource(std::string_view AUnitName, const TStringArray& AFolders);

} // namespace Kelm::Pascal
