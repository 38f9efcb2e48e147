// The reasons of the status rules in the user's language, for the windows. Any thread.
#pragma once

#include "todo/model/Kelm.Drav.Workflow.h"

namespace Kelm::Drav {

/// A reason that follows none of the rules' wordings stays as it is.
std::string ReasonText(std::string_view AReason);
/// Each reason after the prefix, one a line.
std::string ReasonLines(const TDravViolations& AViolations, std::string_view APrefix);

} // namespace Kelm::Drav
