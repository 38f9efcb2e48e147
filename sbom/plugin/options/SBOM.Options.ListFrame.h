// The options pages that edit one list of texts in config.json: licences, ecosystems, external reference types and
// Linux system libraries. A descendant names only its member and its caption. Main thread only.
#pragma once

#include "common/ide/Kelm.OTAHelper.BaseFrame.h"
#include "common/ide/Kelm.OTAHelper.Options.h"
#include "platform/runtime/Text.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Labels.h"
#include "platform/ui/StringGrid.h"
#include "sbom/plugin/ui/Tools.global.StoredWords.h"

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
    /// How a text of the list shows in its row, and what a row's text stores: as it stands, trimmed, unless the
    /// list holds words that the windows name by captions.
    virtual std::string ShownItem(std::string_view AStored) { return std::string(AStored); }
    virtual std::string StoredItem(std::string_view AShown) const { return Trim(AShown); }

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

/// The types of CycloneDX show by their captions, as the SBOM editor's drop-down that the list fills names them.
class TfrmSbomExtRefTypesFrame : public TfrmSbomListFrame
{
public:
    explicit TfrmSbomExtRefTypesFrame(TComponent* AOwner);
    void LoadSettings() override;
    std::string ConfigKey() const override { return "extRefTypes"; }
    std::string ListCaption() const override;

protected:
    std::string ShownItem(std::string_view AStored) override { return FTypes.Shown(AStored); }
    std::string StoredItem(std::string_view AShown) const override { return FTypes.Stored(AShown); }

private:
    TWordCaptions FTypes{ExternalReferenceTypeWords()};
};

class TfrmSbomLinuxLibrariesFrame : public TfrmSbomListFrame
{
public:
    explicit TfrmSbomLinuxLibrariesFrame(TComponent* AOwner);
    std::string ConfigKey() const override { return "linuxSystemLibraries"; }
    std::string ListCaption() const override;
};

} // namespace Kelm::Sbom
