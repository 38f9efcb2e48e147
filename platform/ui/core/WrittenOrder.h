// The order in which the IDE writes the properties of a class of the palette where it is not the rule that
// PublishedOrder follows (ClassInfo.h): learned from forms that the IDE wrote (scripts/written-order.py). Any thread.
#pragma once

#include <string_view>
#include <vector>

namespace Kelm {

/// The names of the class's properties, its own and those of its base classes, in the order that the IDE writes
/// them; null for a class that has no list.
const std::vector<std::string_view>* WrittenOrderOf(std::string_view AClassName);

} // namespace Kelm
