// The MAP file of a Win64 build, in the form that tools for Delphi programs read. Any thread.
#pragma once

#include <string>
#include <string_view>

namespace Kelm::Workbench {

/// Puts a table of the linked units, but for AHiddenUnit, before the map that Free Pascal's linker wrote.
std::string WithSegmentTable(std::string_view ALinkerMap, std::string_view AHiddenUnit);

} // namespace Kelm::Workbench
