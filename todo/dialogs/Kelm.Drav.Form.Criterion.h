// The dialog for the definition of an acceptance criterion. State and record pass through it. Main thread only.
#pragma once

#include "todo/contract/Kelm.Drav.Types.h"

#include <optional>

namespace Kelm::Drav {

/// The edited criterion, normalised and valid; nothing when cancelled.
std::optional<TDravCriterion> ShowCriterionDialog(const TDravCriterion& ACriterion);

} // namespace Kelm::Drav
