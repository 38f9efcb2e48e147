// How the compiler finds the source of a unit by the unit's name. Any thread.
#pragma once

#include "platform/runtime/Text.h"

#include <span>
#include <string>
#include <string_view>

namespace Kelm::Pascal {

/// The extensions of a unit's source that the compiler tries in each folder, in its order.
inline constexpr std::string_view CompilerSourceExtensions[] = {".pp", ".pas"};
/// A unit's source that the compiler does not look for. It counts only where no folder of the search holds the unit
/// with one of the compiler's extensions, so that a stray file never hides the one that the compiler compiles.
inline constexpr std::string_view LastResortExtension = ".p";
/// Every extension of a unit's source.
inline constexpr std::string_view UnitSourceExtensions[] = {".pp", ".pas", ".p"};

/// The search in two passes over the folders: first the compiler's extensions, then the last resort.
inline constexpr std::span<const std::string_view> UnitSourcePasses[] = {CompilerSourceExtensions,
                                                                         {&LastResortExtension, 1}};

/// The file's extension is one of those, in any case.
bool IsUnitSource(std::string_view AFileName);

/// The unit's source that the search finds first (UnitSourcePasses), the file name looked up as written and then
/// ignoring case; empty when there is none.
std::string FindUnitSource(std::string_view AUnitName, const TStringArray& AFolders);

} // namespace Kelm::Pascal
