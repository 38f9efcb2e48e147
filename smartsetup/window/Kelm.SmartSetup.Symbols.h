// The eighteen symbols of the products window and the welcome tile, each a 16 and a 32 pixel PNG in the plug-in's
// resources. Main thread only.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace Kelm {
class TImageCollection;
}

namespace Kelm::SmartSetup {

/// In image-index order.
inline constexpr std::array<std::string_view, 18> SymbolNames = {
    "servers",       "credentials",  "refresh",      "select-all",  "select-none",    "install",
    "update",        "build",        "uninstall",    "sbom",        "docs",           "helpfile",
    "state-current", "state-update", "state-pinned", "state-error", "restart-needed", "state-notinstalled"};

/// "SYM_" and the name in capitals with "_" for "-"; "_16" or "_32" follows.
std::string SymbolResourceName(std::string_view AName);
/// The table position of the name (exact), -1 when absent.
int SymbolIndex(std::string_view AName);
/// Adds every symbol in table order, in both sizes, with its greys as the current theme wants them. Raises for a
/// resource that is missing.
void LoadSymbols(TImageCollection* ACollection);

} // namespace Kelm::SmartSetup
