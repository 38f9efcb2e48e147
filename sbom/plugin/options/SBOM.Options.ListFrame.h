// The options pages that edit one list of texts in config.json: licences, ecosystems, external reference types and
// Linux system libraries. A descendant names only its member and its caption. Main thread only.
#pragma once

#include "common/ide/Kelm.OTAHelper.BaseFrame.h"
#include "common/ide/Kelm.OTAHelper.Options.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Labels.h"
#include "platform/ui/StringGrid.h"

namespace Kelm::Sbom {

class TfrmSbomListFrame : public TBaseFrame, public IKelmOptionsFrame
{
public:
    /// Descendants translate the frame once their own constructor has run, so that the keys carry their class name.
    explicit TfrmSbomListFrame(TComponent* AOwner);

    void LoadSettings() override;
    void SaveSettings() override;
    bool ValidateContents(std::string& AError) override;

    virtual std::string ConfigKey() const = 0;
    virtual std::string ListCaption() const = 0;

    TLabel& lblCaption = Make<TLabel>("lblCaption");
    TStringGrid& grdItems = Make<TStringGrid>("grdItems");
    TPanel& pnlButtons = Make<TPanel>("pnlButtons");
    TButton& btnAdd = Make<TButton>("btnAdd", "Add");
    TButton& btnRemove = Make<TButton>("btnRemove", "Remove");
    TButton& btnUp = Make<TButton>("btnUp", "Move up");
    TButton& btnDown = Make<TButton>("btnDown", "Move down");

protected:
    /// Translates the controls and attaches the hint; each descendant calls it at the end of its constructor.
    void Localize();

private:
    void btnAddClick();
    void btnRemoveClick();
    void MoveRow(int AStep);
};

class TfrmSbomLicensesFrame : public TfrmSbomListFrame
{
public:
    explicit TfrmSbomLicensesFrame(TComponent* AOwner);
    std::string ConfigKey() const override { return "licenses"; }
    std::string ListCaption() const override;
};

class TfrmSbomEcosystemsFrame : public TfrmSbomListFrame
{
public:
    explicit TfrmSbomEcosystemsFrame(TComponent* AOwner);
    std::string ConfigKey() const override { return "ecosystems"; }
    std::string ListCaption() const override;
};

class TfrmSbomExtRefTypesFrame : public TfrmSbomListFrame
{
public:
    explicit TfrmSbomExtRefTypesFrame(TComponent* AOwner);
    std::string ConfigKey() const override { return "extRefTypes"; }
    std::string ListCaption() const override;
};

class TfrmSbomLinuxLibrariesFrame : public TfrmSbomListFrame
{
public:
    explicit TfrmSbomLinuxLibrariesFrame(TComponent* AOwner);
    std::string ConfigKey() const override { return "linuxSystemLibraries"; }
    std::string ListCaption() const override;
};

} // namespace Kelm::Sbom
