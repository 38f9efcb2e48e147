// Lists of names as messages and documents show them.
#pragma once

#include "platform/runtime/Text.h"

namespace Kelm::Sbom {

/// By UTF-16 units, with regard to case.
void SortOrdinal(TStringArray& ANames);

/// The first ALimit names with ", " between them, then ", ... (n more)" if there are others.
std::string ShortenedList(const TStringArray& ANames, size_t ALimit);

} // namespace Kelm::Sbom
