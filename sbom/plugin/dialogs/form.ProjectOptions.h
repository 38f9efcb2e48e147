// "SBOM Settings": every SBOM setting of the active project on six tabs. OK writes them into the project, switches on
// the MAP file where the SBOM needs it and saves the project. While the dialog is open the settings service refuses
// changes, since OK writes all settings as the dialog holds them. Main thread only.
#pragma once

#include "common/ide/Kelm.OTAHelper.BaseDialog.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Edits.h"
#include "platform/ui/LabeledControl.h"
#include "platform/ui/Labels.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Pages.h"
#include "sbom/engine/project/Tool.ProjectSettings.h"
#include "sbom/plugin/ui/SecurityContactFields.h"

namespace Kelm::Sbom {

class TfrmSBOMEntityFrame;
class TfrmSBOMExternalRefsFrame;
class TfrmSBOMMetadataFrame;

/// The dialog of the active project; nothing without one.
void ShowProjectSettings();

class TfrmProjectOptions : public TBaseDialog
{
public:
    TfrmProjectOptions();

    void LoadFromSettings(const TSBOMGenerationSettings& ASettings);
    /// Leaves the configurations to LoadConfigurations.
    void SaveToSettings(TSBOMGenerationSettings& ASettings) const;
    /// The buildable names in order, then each selected one that the project lacks, all selected ones ticked.
    void LoadConfigurations(const TStringArray& AAvailable, const std::string& ASelected);

    TPageControl& pgcMain = Make<TPageControl>("pgcMain");
    TTabSheet& tabGeneral = pgcMain.AddPage("tabGeneral", "General");
    TTabSheet& tabMetadata = pgcMain.AddPage("tabMetadata", "Metadata");
    TTabSheet& tabSupplier = pgcMain.AddPage("tabSupplier", "Supplier");
    TTabSheet& tabManufacturer = pgcMain.AddPage("tabManufacturer", "Manufacturer");
    TTabSheet& tabReferences = pgcMain.AddPage("tabReferences", "References");
    TTabSheet& tabExternalPackages = pgcMain.AddPage("tabExternalPackages", "External Packages");

    TCheckBox& chkEnabled = Make<TCheckBox>("chkEnabled", "SBOM generation enabled");
    TCheckBox& chkIncludeEvidence =
        Make<TCheckBox>("chkIncludeEvidence", "Include unit evidence (unit-to-file mappings)");
    TCheckBox& chkAutoOpen = Make<TCheckBox>("chkAutoOpen", "Open SBOM automatically after build");
    TCheckBox& chkBsiProfile =
        Make<TCheckBox>("chkBsiProfile", "Compliance profile: BSI TR-03183-2 (adds bsi:component:* properties)");
    TCheckBox& chkReferenceModuleSboms =
        Make<TCheckBox>("chkReferenceModuleSboms", "Reference SBOMs of external modules instead of embedding them");
    TEdit& edtOutputDir =
        Labeled<TEdit>(*this, {"lblOutputDir", "Output directory (empty = next to build output):"}, "edtOutputDir");
    TButton& btnBrowse = Make<TButton>("btnBrowse", "Browse...");
    TCheckListBox& clbConfigurations = Labeled<TCheckListBox>(
        *this, {"lblConfigurations", "Build configurations with SBOM (none checked = all):"}, "clbConfigurations");
    TComboBox& cmbDependencyCompleteness =
        Labeled<TComboBox>(*this, {"lblDependencyCompleteness", "Dependency graph:"}, "cmbDependencyCompleteness");

    TLabel& lblFileInfoHeader = Make<TLabel>("lblFileInfoHeader", "FileInfo fields (from VersionInfo):");
    TCheckBox& chkNameFromFI = Make<TCheckBox>("chkNameFromFI", "FileInfo");
    TEdit& edtProjectName = Labeled<TEdit>(*this, {"lblProjectName", "Product name:"}, "edtProjectName");
    TCheckBox& chkVersionFromFI = Make<TCheckBox>("chkVersionFromFI", "FileInfo");
    TEdit& edtProjectVersion = Labeled<TEdit>(*this, {"lblProjectVersion", "Version:"}, "edtProjectVersion");
    TCheckBox& chkCompanyFromFI = Make<TCheckBox>("chkCompanyFromFI", "FileInfo");
    TEdit& edtCompanyName = Labeled<TEdit>(*this, {"lblCompanyName", "Company name:"}, "edtCompanyName");
    TCheckBox& chkCopyrightFromFI = Make<TCheckBox>("chkCopyrightFromFI", "FileInfo");
    TEdit& edtCopyright = Labeled<TEdit>(*this, {"lblCopyright", "Copyright:"}, "edtCopyright");
    TBevel& lblSeparator = Make<TBevel>("lblSeparator");
    TLabel& lblStaticHeader = Make<TLabel>("lblStaticHeader", "Static metadata fields:");
    TPanel& pnlMetadataFrame = Make<TPanel>("pnlMetadataFrame");

    TPanel& pnlSupplierFrame = Make<TPanel>("pnlSupplierFrame");

    TLabel& lblManufacturerHint = Make<TLabel>("lblManufacturerHint");
    TPanel& pnlManufacturerFrame = Make<TPanel>("pnlManufacturerFrame");

    TGroupBox& grpSecurity = Make<TGroupBox>("grpSecurity", "Security contact for vulnerability reports");
    TSecurityContactFields Security{*this, {"E-mail:", "Web address:", "URL of security.txt:"}};
    TLabel& lblReferencesHint = Make<TLabel>("lblReferencesHint");
    TPanel& pnlReferencesFrame = Make<TPanel>("pnlReferencesFrame");

    TLabel& lblExtPkgInfo = Make<TLabel>("lblExtPkgInfo");
    TCheckListBox& clbPackages = Make<TCheckListBox>("clbPackages");
    TButton& btnNewModule = Make<TButton>("btnNewModule", "New...");
    TButton& btnEditModule = Make<TButton>("btnEditModule", "Edit...");

    TPanel& pnlButtons = Make<TPanel>("pnlButtons");
    TButton& btnLoadDefaults = Make<TButton>("btnLoadDefaults", "Load defaults");

    TfrmSBOMMetadataFrame& MetadataFrame;
    TfrmSBOMEntityFrame& SupplierFrame;
    TfrmSBOMEntityFrame& ManufacturerFrame;
    TfrmSBOMExternalRefsFrame& ReferencesFrame;

private:
    void LayOutTabs();
    /// The check boxes and plain edits with the settings they show; edits are stored trimmed.
    std::vector<std::pair<TCheckBox*, bool TSBOMGenerationSettings::*>> SwitchFields() const;
    std::vector<std::pair<TEdit*, std::string TSBOMGenerationSettings::*>> TextFields() const;
    void SetHints();

    /// OK once the security contact and every item can be stored as the dialog holds them.
    bool Accept() override;
    void btnBrowseClick();
    void btnEditModuleClick();
    void btnLoadDefaultsClick();
    void btnNewModuleClick();
    void chkEnabledClick();
    void chkFileInfoFieldClick();
    void clbPackagesClick();

    /// The OK checks beyond the security contact: items that the stored lists could not keep whole.
    bool RefuseUnstorableItems();
    bool RefuseSecurityProblems();
    void ApplyDefaultsOnEnable();
    void ReloadAfterDefaults(const TSBOMGenerationSettings& AWork);
    void UpdateFileInfoFields();

    void LoadPackages(const std::string& AList);
    TStringArray CheckedPackages() const;
    TStringArray CheckedConfigurations() const;
    void ReloadPackages(const TStringArray& ATicked, const std::string& ASelect);
    void UpdateEditModuleButton();

    TSBOMGenerationSettings FLoaded;
    TStringArray FAvailableConfigs;
    bool FWasEnabled = false;
    bool FDefaultsApplied = false;
};

} // namespace Kelm::Sbom
