// A package that leaves a modal dialog open, and says when it is shut down.
#include "platform/ide/Messages.h"
#include "platform/ide/Wizard.h"
#include "platform/runtime/Export.h"
#include "platform/runtime/MainThread.h"
#include "platform/ui/Dialogs.h"

using namespace Kelm;

namespace {

void Say(const std::string& AText)
{
    IdeService<IOTAMessageServices>()->AddTitleMessage(AText);
}

class TAskingWizard : public TNotifierObject<IOTAWizard>
{
public:
    TAskingWizard()
    {
        // The constructor only queues its work, so the registration isn't held up by the dialog.
        // The inner call is queued before Confirm blocks, so the dialog's own message loop must
        // run it: "dialog is open" appears while the dialog is still up, and the outcome only
        // after it closes.
        FCalls.Queue([this] {
            FCalls.Queue([] { Say("dialog is open"); });
            Say(Confirm("Go on?") ? "answered yes" : "dialog has ended");
        });
    }
    ~TAskingWizard() override { Say("wizard is released"); }

    std::string GetIDString() override { return "Kelm.Test"; }
    std::string GetName() override { return "Test"; }
    TWizardState GetState() override { return wsEnabled; }
    void Execute() override {}

private:
    TQueuedCalls FCalls;
};

} // namespace

KELM_EXPORT void Register()
{
    RegisterPackageWizard(MakeRef<TAskingWizard>());
}
