// The options page "SBOM.Scanner": whether git is asked actively, and which scanner reads a program's imports. Main
// thread only.
#pragma once

#include "common/ide/Kelm.OTAHelper.BaseFrame.h"
#include "common/ide/Kelm.OTAHelper.Options.h"
#include "platform/ui/Buttons.h"

namespace Kelm::Sbom {

class TfrmSbomScannerFrame : public TBaseFrame, public IKelmOptionsFrame
{
public:
    explicit TfrmSbomScannerFrame(TComponent* AOwner);

    void LoadSettings() override;
    void SaveSettings() override;
    bool ValidateContents(std::string& AError) override;

    TRadioGroup& rgGitScanMode = Make<TRadioGroup>("rgGitScanMode", "Git scan");
    TRadioGroup& rgPEScanMethod = Make<TRadioGroup>("rgPEScanMethod", "PE import scan");
};

} // namespace Kelm::Sbom
