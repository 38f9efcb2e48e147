// The frame of the options page: the TMS SmartSetup folder with its check, and two switches. Main thread only.
#pragma once

#include "common/ide/Kelm.OTAHelper.BaseFrame.h"
#include "common/ide/Kelm.OTAHelper.Options.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Edits.h"
#include "platform/ui/LabeledControl.h"
#include "platform/ui/Labels.h"

namespace Kelm::SmartSetup {

// The controls are references set by their initializers, which run in declaration order before the
// constructor's body; that body can therefore use them all for handlers and layout. A control that
// another initializer needs must be declared above it.
class TfrmSmartSetupOptions : public TBaseFrame, public IKelmOptionsFrame
{
public:
    explicit TfrmSmartSetupOptions(TComponent* AOwner);

    // Replaces what the controls hold, including input not saved yet.
    void LoadSettings() override;
    void SaveSettings() override;
    bool ValidateContents(std::string& AError) override;

    TGroupBox& gbFolder = Make<TGroupBox>("gbFolder", "TMS SmartSetup folder");
    TEdit& edtFolder = Labeled<TEdit>(*this, {"lblFolder", "Folder:"}, "edtFolder");
    TButton& btnBrowse = Make<TButton>("btnBrowse", "Browse...");
    TButton& btnDetect = Make<TButton>("btnDetect", "Detect from IDE paths");
    TButton& btnProbe = Make<TButton>("btnProbe", "Check");
    // Shared by Detect and Check for their result; empty until one of them runs and after a change
    // of the folder.
    TLabel& lblProbe = Make<TLabel>("lblProbe");
    TGroupBox& gbBehaviour = Make<TGroupBox>("gbBehaviour", "Behaviour");
    TCheckBox& chkRefreshOnStartup =
        Make<TCheckBox>("chkRefreshOnStartup", "Fetch the product list when the IDE starts (goes online)");
    TCheckBox& chkSbomAfterBuild =
        Make<TCheckBox>("chkSbomAfterBuild", "Generate SBOM files after every run that builds (-force)");

private:
    void Browse();
    void Detect();
    void Check();
};

} // namespace Kelm::SmartSetup
