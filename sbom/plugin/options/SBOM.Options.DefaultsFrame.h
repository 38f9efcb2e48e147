// The options page "SBOM.Project Defaults": licence, configurations, BSI profile and security contacts that a project
// takes over when SBOM generation is switched on in it. Supplier and manufacturer have pages of their own; each page
// writes back the whole record as it reads it anew, so none overwrites another's fields. Main thread only.
#pragma once

#include "common/ide/Kelm.OTAHelper.BaseFrame.h"
#include "common/ide/Kelm.OTAHelper.Options.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edits.h"
#include "platform/ui/LabeledControl.h"
#include "platform/ui/Labels.h"
#include "sbom/plugin/ui/SecurityContactFields.h"

namespace Kelm::Sbom {

class TfrmSbomDefaultsFrame : public TBaseFrame, public IKelmOptionsFrame
{
public:
    explicit TfrmSbomDefaultsFrame(TComponent* AOwner);

    void LoadSettings() override;
    void SaveSettings() override;
    bool ValidateContents(std::string& AError) override;

    TLabel& lblIntro = Make<TLabel>("lblIntro");
    TComboBox& cmbLicense = Labeled<TComboBox>(*this, {"lblLicense", "License"}, "cmbLicense");
    TEdit& edtConfigurations =
        Labeled<TEdit>(*this, {"lblConfigurations", "Build configurations"}, "edtConfigurations");
    TCheckBox& chkBsiProfile = Make<TCheckBox>("chkBsiProfile", "Switch on the BSI TR-03183-2 profile");
    TSecurityContactFields Security{*this,
                                    {"Security contact e-mail", "Security contact web address", "URL of security.txt"}};
};

} // namespace Kelm::Sbom
