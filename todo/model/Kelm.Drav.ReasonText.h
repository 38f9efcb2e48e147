// The reasons of the status rules and the errors of the to-do code in the user's language, for the windows and the
// Kelm tab, which show them as agents read them in English. Any thread.
#pragma once

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "todo/model/Kelm.Drav.Workflow.h"

namespace Kelm::Drav {

/// A reason that follows none of the rules' wordings stays as it is.
std::string ReasonText(std::string_view AReason);
/// Each reason after the prefix, one a line.
Loc::TBilingual ReasonLines(const TDravViolations& AViolations, std::string_view APrefix);

/// An error of the to-do code as it was raised, in English, such as a service's reply carries it: in the windows'
/// language beside the English. A reason of the rules is read as `ReasonText` reads it; a text that follows none of
/// the wordings stays as it is, but for the platform's own errors in it.
Loc::TBilingual TodoErrorText(std::string_view AEnglish);

} // namespace Kelm::Drav
