// The "SBOM Editor" view beside the code of every open file whose name ends in ".cdx.json". It shows the CycloneDX
// document of the editor buffer on tabs and writes every change back into that buffer as formatted JSON, so that the
// IDE's modified mark, undo, saving and closing work as for any source file. A save while the view shows gives the
// document a new serial number. Main thread only.
#pragma once

#include "common/ide/Kelm.OTAHelper.BaseFrame.h"
#include "common/ide/Kelm.OTAHelper.EditorSubView.h"
#include "platform/ide/Editor.h"
#include "platform/ide/Module.h"
#include "platform/runtime/Json.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Edits.h"
#include "platform/ui/LabeledControl.h"
#include "platform/ui/Labels.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Pages.h"
#include "sbom/engine/validation/KelmSBom.Validation.Result.h"
#include "sbom/plugin/ui/SecurityContactFields.h"

#include <functional>
#include <optional>

namespace Kelm::Sbom {

class TfrmSBOMEntityFrame;
class TfrmSBOMExternalRefsFrame;
class TfrmSBOMMetadataFrame;
class TSBOMSaveNotifier;

/// What the frame's notifier of a module offers its frame.
struct ISBOMSaveNotifier : virtual IInterface
{
    static constexpr TGuid Iid{"{7C41E9A6-2D5B-4F83-9A17-6E0B3C84D512}"};

    /// From now on the notifier calls nobody.
    virtual void Detach() = 0;
};

/// The engine's PDF report and SPDX export, which the binding hands the editor when the plug-in starts; null before
/// and after, and the buttons then say that they are not available.
using TEditorReportHook = bool (*)(const std::string& ASbomFile, const std::string& ABuildDataFile,
                                   const std::string& AProfile);
using TEditorSpdxHook = bool (*)(const std::string& ASbomFile);
void SetEditorHooks(TEditorReportHook AReport, TEditorSpdxHook ASpdx);

class TfrmFileEditorFrame : public TBaseFrame
{
public:
    explicit TfrmFileEditorFrame(TComponent* AOwner);
    ~TfrmFileEditorFrame() override;

    /// A text that is no JSON object leaves the frame without a document; one whose tabs cannot be filled makes the
    /// view read-only.
    void LoadFromBuffer(const std::string& AJsonText, const std::string& AFileName);
    /// The document as the buffer gets it; empty without one.
    std::string GetJsonText() const;
    void RegenerateSerial();
    void BeforeSave();
    void RegisterSaveNotifier(const TRef<IOTAModule>& AModule, const TRef<IOTASourceEditor>& ASourceEditor);
    void UnregisterSaveNotifier();
    void SaveNotifierDestroyed();
    /// Set while the view shows: writes the document back into the buffer.
    void SetOnChanged(std::function<void()> AOnChanged) { FOnChanged = std::move(AOnChanged); }
    void WriteToSourceBuffer();

    const TJson* Document() const { return FJson ? &*FJson : nullptr; }
    bool ReadOnly() const { return FReadOnly; }
    const std::vector<TSBOMFinding>& Findings() const { return FFindings; }

    TPanel& pnlTop = Make<TPanel>("pnlTop");
    TLabel& lblTopInfo = Make<TLabel>("lblTopInfo", "(no file)");
    TButton& btnExportSpdx = Make<TButton>("btnExportSpdx", "SPDX");
    TButton& btnGenerateReport = Make<TButton>("btnGenerateReport", "PDF");
    TPageControl& pgcMain = Make<TPageControl>("pgcMain");
    TTabSheet& tabGeneral = pgcMain.AddPage("tabGeneral", "General");
    TTabSheet& tabSupplier = pgcMain.AddPage("tabSupplier", "Supplier");
    TTabSheet& tabManufacturer = pgcMain.AddPage("tabManufacturer", "Manufacturer");
    TTabSheet& tabExtRefs = pgcMain.AddPage("tabExtRefs", "External References");
    TTabSheet& tabComponents = pgcMain.AddPage("tabComponents", "Components");
    TTabSheet& tabValidation = pgcMain.AddPage("tabValidation", "Validation");

    TLabel& lblSerial = Make<TLabel>("lblSerial", "Serial Number:");
    TLabel& valSerial = Make<TLabel>("valSerial");
    TEdit& edtName = Labeled<TEdit>(*this, {"lblName", "Name:"}, "edtName");
    TEdit& edtVersion = Labeled<TEdit>(*this, {"lblVersion", "Version:"}, "edtVersion");
    TEdit& edtCopyright = Labeled<TEdit>(*this, {"lblCopyright", "Copyright:"}, "edtCopyright");
    TLabel& lblPurl = Make<TLabel>("lblPurl", "PURL:");
    TLabel& valPurl = Make<TLabel>("valPurl");
    TCheckBox& chkBsiProfile = Make<TCheckBox>("chkBsiProfile", "BSI TR-03183-2 properties for this component");
    TComboBox& cmbBsiExecutable = Labeled<TComboBox>(*this, {"lblBsiExecutable", "Executable:"}, "cmbBsiExecutable");
    TComboBox& cmbBsiArchive = Labeled<TComboBox>(*this, {"lblBsiArchive", "Archive:"}, "cmbBsiArchive");
    TComboBox& cmbBsiStructured = Labeled<TComboBox>(*this, {"lblBsiStructured", "Structured:"}, "cmbBsiStructured");
    TEdit& edtBsiFilename = Labeled<TEdit>(*this, {"lblBsiFilename", "Filename (not the path):"}, "edtBsiFilename");
    TEdit& edtBsiEffLicence = Labeled<TEdit>(*this, {"lblBsiEffLicence", "Effective licence:"}, "edtBsiEffLicence");
    TLabel& lblManufacturerInfo = Make<TLabel>("lblManufacturerInfo");
    TGroupBox& gbSecurity = Make<TGroupBox>("gbSecurity", "Security contact for vulnerability reports");
    TSecurityContactFields Security{*this, {"E-mail:", "Web address:", "URL of security.txt:"}};

    TListView& lvComponents = Make<TListView>("lvComponents");
    TPopupMenu& pmComponents = Make<TPopupMenu>("pmComponents");
    TComboBox& cmbValidationProfile =
        Labeled<TComboBox>(*this, {"lblValidationProfile", "Profile:"}, "cmbValidationProfile");
    TButton& btnValidate = Make<TButton>("btnValidate", "Validate");
    TLabel& lblValidationStatus = Make<TLabel>("lblValidationStatus", "Not evaluated");
    TListView& lvFindings = Make<TListView>("lvFindings");

    TfrmSBOMMetadataFrame& FMetadataFrame;
    TfrmSBOMEntityFrame& FSupplierFrame;
    TfrmSBOMEntityFrame& FManufacturerFrame;
    TfrmSBOMExternalRefsFrame& FExtRefsFrame;

protected:
    void ThemeApplied() override;

private:
    // The document tabs, in Editor.SBomFile.Tabs.cpp.
    void LayOutTabs();
    void WireTabs();
    void FillBsiCombos();
    void UpdateBsiControls();
    void LoadControls();
    void ApplyControlsToJson();
    std::string DerivePurl() const;
    void chkBsiProfileClick();

    // The components list, the validation and the two exports, in Editor.SBomFile.Validation.cpp.
    void LayOutValidation();
    void WireValidation();
    // The components list and its commands, in Editor.SBomFile.Components.cpp.
    void WireComponents();
    void FillComponentList();
    TJson* DocComponents(bool ACreate);
    /// The component object of a row of the list, or null.
    TJson* ComponentAt(int AIndex);
    void ComponentsChanged();
    void miAddManualClick();
    void miEditCompClick();
    void miDeleteCompClick();

public:
    /// Merges the components of the file into the document; a virtual SBOM's lose their hashes.
    void ImportComponentsFrom(const std::string& APath, bool AFromVirtual);

private:
    void SyncValidationProfile();
    std::string ValidationProfileId() const;
    void RefreshValidation();
    void RunValidation();
    int FindingComponentIndex(const std::string& ALocation, const std::string& ABomRef) const;
    void JumpToFinding(const TSBOMFinding& AFinding);
    void btnGenerateReportClick();
    void btnExportSpdxClick();

    void DocumentChanged();
    void UpdateTopInfo();
    TJson* MainComponent();

    std::vector<TSBOMFinding> FFindings;
    bool FValidated = false;
    bool FProfileChosen = false;
    std::optional<TJson> FJson;
    std::string FFileName;
    bool FLoading = false;
    bool FReadOnly = false;
    std::function<void()> FOnChanged;
    TRef<IOTAModule> FModule;
    TRef<IOTASourceEditor> FSourceEditor;
    TRef<ISBOMSaveNotifier> FSaveNotifier;
    int FSaveNotifierIdx = -1;
    bool FHostThemed = false;
};

class TSBOMEditorSubView : public TEditorSubViewBase<TSBOMEditorSubView, TfrmFileEditorFrame>
{
public:
    std::string GetCaption() override;
    std::string GetViewIdentifier() override { return "KelmSBOMEditorSubView"; }
    int GetPriority() override { return -32000; }
    bool Handles(IInterface* AContext) override;
    void Display(IInterface* AContext, TFrame* AViewObject) override;
    void Hide(IInterface* AContext, TFrame* AViewObject) override;
    void ViewClosed(IInterface* AContext, TFrame* AViewObject) override;
};

} // namespace Kelm::Sbom
