// The MAP file of a build, in the forms that tools for Delphi programs read. Any thread.
#pragma once

#include "platform/runtime/Text.h"

#include <string>
#include <string_view>

namespace Kelm::Workbench {

/// Puts a table of the linked units, but for AHiddenUnits, before the map that Free Pascal's Win64 linker wrote.
std::string WithSegmentTable(std::string_view ALinkerMap, const TStringArray& AHiddenUnits);

/// An ld.lld map without the input sections of AHiddenUnits' object files and the symbols listed under them.
std::string WithoutUnits(std::string_view ALldMap, const TStringArray& AHiddenUnits);

} // namespace Kelm::Workbench
