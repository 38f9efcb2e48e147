// Reads the JSON texts that the engine hands to kelmsbom. Each gives nothing for a text that it cannot read.
#pragma once

#include "platform/runtime/Text.h"

namespace Kelm::Sbom::Cli {

/// The warnings of a validation result that fail a run under -strict.
std::optional<int> CountStrictWarnings(std::string_view AResultJson);

/// "kind: name (detail)" for each gap of a gap list.
std::optional<TStringArray> GapLines(std::string_view AGapsJson);

} // namespace Kelm::Sbom::Cli
