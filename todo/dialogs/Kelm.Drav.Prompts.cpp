/*
 * Words the questions around a status change and turns the answers into plain results.
 * OfferingOverride drives the exchange: it tries the change, has the reply parsed for a rule
 * rejection, and lets ConfirmRuleOverride decide whether a second, forced attempt follows. No
 * state is kept between calls.
 */
#include "todo/dialogs/Kelm.Drav.Prompts.h"

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "platform/ui/Dialogs.h"
#include "todo/model/Kelm.Drav.ReasonText.h"
#include "todo/model/Kelm.Drav.WordCaptions.h"
#include "todo/plugin/Kelm.Drav.Lookup.h"
#include "todo/storage/Kelm.Drav.TodoFolder.h"

namespace Kelm::Drav {

std::string ServiceUnavailableText()
{
    return Loc::Text("Dock.ServiceUnavailable", "Drav service unavailable.");
}

TRef<IDravService> RequireService()
{
    auto service = TryGetDravService();
    if (!service)
        MessageDlg(ServiceUnavailableText(), mtWarning);
    return service;
}

bool ConfirmRuleOverride(const TDravRuleRejection& ARejection)
{
    const auto reasons = ReasonLines(ARejection.Violations, "- ").Shown + CrLf;
    const auto question = Loc::Format(
        "Edit.RulesRejected",
        "The status change from \"%s\" to \"%s\" breaks the rules of the project:\r\n\r\n%s\r\n"
        "Set it anyway? The todo records the override with your Windows user name.",
        WordCaption(dwsStatus, ARejection.FromStatus), WordCaption(dwsStatus, ARejection.ToStatus), reasons);
    return ConfirmOverride(question);
}

bool ConfirmDoneWithOpenCriteria(const TDravCriteriaSummary& ASummary)
{
    // With 3 required and 1 met this is 2, which chooses between the two wordings and fills the
    // first %d.
    const int unmet = ASummary.Required - ASummary.RequiredMet;
    return ConfirmOverride(Loc::FormatCount(
        "Edit.CriteriaNotMetOnDone", unmet,
        "%d of %d required acceptance criteria is not met yet (%d of them failed). Set the todo to done anyway?",
        "%d of %d required acceptance criteria are not met yet (%d of them failed). Set the todo to done anyway?",
        unmet, ASummary.Required, ASummary.RequiredFailed));
}

bool WorkflowRequiresAllCriteria(const std::string& ATodoDir, std::string_view AStatus)
{
    TDravWorkflow rules;
    // An empty folder stops before a path is built. A result of LoadFromFile that tests true
    // counts as a failed load, so RequiresAllCriteria is asked only of rules that were loaded.
    return !ATodoDir.empty() && !rules.LoadFromFile(TTodoFolder(ATodoDir).WorkflowPath()) &&
           rules.RequiresAllCriteria(AStatus);
}

std::optional<std::string> OfferingOverride(const std::function<std::string(bool)>& AChange)
{
    auto reply = AChange(false);
    const auto rejection = ParseRuleRejection(reply);
    // A success, another failure or a refusal that nobody may overrule goes back as it came,
    // without a question.
    if (!rejection || !rejection->Overridable)
        return reply;
    return ConfirmRuleOverride(*rejection) ? std::optional(AChange(true)) : std::nullopt;
}

} // namespace Kelm::Drav
