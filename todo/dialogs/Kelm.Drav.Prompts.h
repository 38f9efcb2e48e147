// The questions and warnings that the list window and the dialogs have in common. Main thread only.
#pragma once

#include "todo/contract/Kelm.Drav.Intf.h"
#include "todo/model/Kelm.Drav.Criteria.h"
#include "todo/model/Kelm.Drav.Workflow.h"

namespace Kelm::Drav {

std::string ServiceUnavailableText();
/// Empty, after a warning box, when there is none.
TRef<IDravService> RequireService();

bool ConfirmRuleOverride(const TDravRuleRejection& ARejection);
bool ConfirmDoneWithOpenCriteria(const TDravCriteriaSummary& ASummary);
/// Missing and faulty rules require nothing.
bool WorkflowRequiresAllCriteria(const std::string& ATodoDir, std::string_view AStatus);

/// Makes the change. When the rules refuse it and a person may force it, asks, and makes it again with the override.
/// Gives the service's last reply, or nothing when the user declined.
std::optional<std::string> OfferingOverride(const std::function<std::string(bool AOverride)>& AChange);

} // namespace Kelm::Drav
