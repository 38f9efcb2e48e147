/*
 * Shows one message box for each new fault in the rules file. SetWorkflowError condenses file,
 * write time and error text into a key and, if that key has not been shown yet, defers
 * ShowWorkflowError. That method checks the key again, gives way to automation, open dialogs and a
 * captured mouse, and records the key as shown just before the box opens.
 */
#include "todo/windows/Kelm.Drav.RulesNotice.h"

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/plugin/Kelm.Plugin.Services.h"
#include "platform/runtime/Failure.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Timer.h"
#include "todo/model/Kelm.Drav.ReasonText.h"
#include "todo/storage/Kelm.Drav.TodoFolder.h"

namespace Kelm::Drav {
namespace {

// Empty when the file facts cannot be read. The key built from it still holds the path and the
// error, so such a fault is reported too.
std::string WriteTimeOf(const std::string& AFile)
{
    if (const auto facts = GetFileFacts(AFile))
        return FormatFileTime(facts->Modified);
    PluginLogWarning(
        Loc::FormatBoth("Dock.RulesGone", "Rules file %s: write time not readable: the file is gone", AFile));
    return {};
}

// Without the automation service the answer is false, so the box may appear. The static flag
// limits the log entry to the first such call.
bool AutomationRunning()
{
    if (const auto automation = GetAutomation())
        return automation->IsAutomationActive();
    if (static bool logged = false; !std::exchange(logged, true))
        PluginLogError(Loc::FormatBoth(
            "Dock.NoAutomation", "The host does not offer IKelmAutomation (host older than the Drav plugin): every "
                                 "action counts as made by a person. Rebuild and reload host and plugin."));
    return false;
}

} // namespace

void TDravRulesNotice::SetWorkflowError(const std::string& AFile, const TProblem& AError)
{
    FWorkflowErrorFile = AFile;
    FWorkflowError = AError.value_or("");
    // An empty key means that there is no error. Since the write time is part of it, saving the
    // file again with the same fault gives a new key and a new box.
    FWorkflowErrorKey = AError ? AFile + "|" + WriteTimeOf(AFile) + "|" + *AError : "";
    if (!AError || FWorkflowErrorKey == FWorkflowErrorShownKey)
        return;
    // The caller finishes loading before any box opens. The state can change until then, which is
    // why ShowWorkflowError reads the fields afresh instead of capturing them.
    Defer(*this, [this] {
        if (const auto failure = CatchFailure([this] { ShowWorkflowError(); }))
            PluginLogError("ShowWorkflowError: " + failure->ClassName + ": " + TodoErrorText(failure->Message));
    });
}

void TDravRulesNotice::ShowWorkflowError()
{
    if (FWorkflowErrorKey.empty() || FWorkflowErrorKey == FWorkflowErrorShownKey)
        return;
    // Returning before the key is recorded leaves the fault unshown, so the next load can defer it
    // again.
    if (AutomationRunning() || Application().ModalLevel() > 0 || Screen::MouseCaptured())
        return;
    // Set before the modal box, because a deferred call that runs while it is open must find the
    // key already shown.
    FWorkflowErrorShownKey = FWorkflowErrorKey;
    MessageDlg(
        Loc::Format(
            "Dock.WorkflowFileError",
            "The rules file of the project is faulty. Until it is fixed, no status rules apply.\r\n\r\nFile: %s\r\n"
            "Error: %s",
            FWorkflowErrorFile, TodoErrorText(FWorkflowError).Shown),
        mtError);
}

} // namespace Kelm::Drav
