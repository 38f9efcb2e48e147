// Whether the suite speaks German: it does when the IDE does. Main thread only.
#pragma once

#include <string>
#include <string_view>

namespace Kelm {

/// The first language of a list, without its region: "de-DE,en" gives "de".
std::string NormalizeLanguage(std::string_view ALanguages);

/// Decided once for the life of the module.
bool IsGermanUI();

/// Passes `IsGermanUI` on to `Loc` and returns it. Every module calls it before it builds a text.
bool ApplyUILanguage();

} // namespace Kelm
