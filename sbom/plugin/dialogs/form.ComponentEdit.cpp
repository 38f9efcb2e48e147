/*
 * Copies the members of a JSON component into edit fields and, after OK, writes the fields back
 * into the same object. `EditComponent` drives the sequence of load, modal dialog and save;
 * between load and save the dialog works on its controls alone and keeps no reference to the JSON.
 * Types are translated between the stored word and the shown caption in both directions. Name,
 * version and the other plain texts are rewritten on each save, while license, supplier and
 * manufacturer go through helpers.
 */
#include "sbom/plugin/dialogs/form.ComponentEdit.h"

#include "common/ide/Kelm.OTAHelper.BaseDialog.h"
#include "platform/runtime/Text.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edits.h"
#include "platform/ui/LabeledControl.h"
#include "platform/ui/Labels.h"
#include "platform/ui/Pages.h"
#include "sbom/engine/document/KelmLib.Tools.Json.h"
#include "sbom/engine/document/Tools.global.Records.h"
#include "sbom/engine/environment/SbomConfig.h"
#include "sbom/plugin/frames/frame.SBOMEntity.h"
#include "sbom/plugin/ui/Tools.global.Documents.h"
#include "sbom/plugin/ui/Tools.global.StoredWords.h"
#include "sbom/plugin/ui/Tools.global.UI.h"

namespace Kelm::Sbom {
namespace {

// The promise about `purl` and `bom-ref` holds because `SaveComponent` writes neither of them; a
// change there must change this text too.
constexpr const char* GroupHint =
    "### Group\n\nCycloneDX `component.group` - the namespace of the component (vendor, Maven group, Delphi namespace "
    "prefix). Optional; an empty field removes the key.\n\nIt does not change the component's PURL: this dialog leaves "
    "`purl` and `bom-ref` untouched, they keep the value they were imported with.";
constexpr const char* LicenseHint =
    "### License\n\nThe license of this component. The drop-down is filled from *Options > Kelm > SBOM > Licenses*; "
    "free text is allowed. An SPDX identifier or SPDX expression is stored as such, any other text as a license "
    "name.\n\nIf the text stays unchanged, the license entry stays as it is, including an SPDX expression and further "
    "licenses. A changed text replaces it as the manufacturer's statement, an empty field removes it.";

// A member that is missing or not an object, such as a supplier given as plain text, yields an
// empty record, so the frame starts out blank.
TSBOMSupplier EntityOf(const TJson& AComponent, std::string_view AMember)
{
    const auto& entity = AComponent[AMember];
    return entity.IsObject() ? TSBOMSupplier::FromJson(entity) : TSBOMSupplier();
}

class TfrmComponentEdit : public TBaseDialog
{
public:
    TfrmComponentEdit() : TBaseDialog("frmComponentEdit")
    {
        SetCaption("Edit Component");
        SetBorderStyle(bsDialog);
        // The list offers only `OfferedComponentTypes`, while loading and saving translate through
        // `ComponentTypes`.
        AddCaptions(cmbType, ComponentTypes, OfferedComponentTypes);
        memDescription.SetMinSize(0, 80);
        edtGroup.SetHint(GroupHint);
        cmbLicense.SetHint(LicenseHint);
        tsComponent.SetLayout(Fields({cmbType,
                                      edtName,
                                      edtVersion,
                                      edtGroup,
                                      edtPublisher,
                                      edtCopyright,
                                      cmbLicense,
                                      {AtTop(CaptionOf(memDescription)), Grow(memDescription)}}));
        tsSupplier.SetLayout(Column({Grow(FSupplierFrame)}));
        tsManufacturer.SetLayout(Column({Grow(FManufacturerFrame)}));
        SetLayout(Column({Grow(pgcMain), Row({Stretch(), btnOK, btnCancel})}));
        SetClientSize(560, 410);
        Localize();
        FillComboFromConfig(cmbLicense, "licenses");
    }

    // Each member read here is written by `SaveComponent`, and the two must stay in step: a field
    // that is only loaded loses the user's edit, and one that is only saved erases the stored
    // value, because its control is still empty.
    void LoadComponent(const TJson& AComponent)
    {
        cmbType.SetText(CaptionOfWord(ComponentTypes, AComponent["type"].Text()));
        edtName.SetText(AComponent["name"].Text());
        edtVersion.SetText(AComponent["version"].Text());
        edtGroup.SetText(AComponent["group"].Text());
        edtPublisher.SetText(AComponent["publisher"].Text());
        edtCopyright.SetText(AComponent["copyright"].Text());
        memDescription.SetText(AComponent["description"].Text());
        cmbLicense.SetText(FirstLicenseText(AComponent));
        FSupplierFrame.SetEntity(EntityOf(AComponent, "supplier"));
        FManufacturerFrame.SetEntity(EntityOf(AComponent, "manufacturer"));
    }

    void SaveComponent(TJson& AComponent) const
    {
        const auto type = WordOfCaption(ComponentTypes, Trim(cmbType.Text()));
        // CycloneDX requires a type on each component, so an empty word is stored as "library"
        // instead of dropping the member.
        AComponent.Replace("type", TJson(type.empty() ? std::string("library") : type));
        const std::pair<const char*, std::string> texts[] = {
            {"name", edtName.Text()},           {"version", edtVersion.Text()},
            {"group", edtGroup.Text()},         {"publisher", edtPublisher.Text()},
            {"copyright", edtCopyright.Text()}, {"description", memDescription.Text()}};
        for (const auto& [member, text] : texts) {
            // The member goes first and returns only with a text that is not blank: " 1.2 " is
            // stored as "1.2", while "  " leaves no member. This happens for unchanged texts too.
            AComponent.Remove(member);
            if (auto trimmed = Trim(text); !trimmed.empty())
                AComponent.Add(member, TJson(std::move(trimmed)));
        }
        // Unlike the texts above, the license must not be removed beforehand: an unchanged text is
        // to leave the existing entry alone, so the helper needs to see that entry.
        SetComponentLicense(AComponent, cmbLicense.Text());
        PutEntity(AComponent, "supplier", FSupplierFrame.GetEntity());
        PutEntity(AComponent, "manufacturer", FManufacturerFrame.GetEntity());
    }

    // Members are initialised in the order of their declaration, so `pgcMain` must stay above the
    // pages that it creates.
    TPageControl& pgcMain = Make<TPageControl>("pgcMain");
    TTabSheet& tsComponent = pgcMain.AddPage("tsComponent", "Component");
    TTabSheet& tsSupplier = pgcMain.AddPage("tsSupplier", "Supplier");
    TTabSheet& tsManufacturer = pgcMain.AddPage("tsManufacturer", "Manufacturer");
    TComboBox& cmbType = Labeled<TComboBox>(*this, {"lblType", "Type:"}, "cmbType");
    TEdit& edtName = Labeled<TEdit>(*this, {"lblName", "Name:"}, "edtName");
    TEdit& edtVersion = Labeled<TEdit>(*this, {"lblVersion", "Version:"}, "edtVersion");
    TEdit& edtGroup = Labeled<TEdit>(*this, {"lblGroup", "Group:"}, "edtGroup");
    TEdit& edtPublisher = Labeled<TEdit>(*this, {"lblPublisher", "Publisher:"}, "edtPublisher");
    TEdit& edtCopyright = Labeled<TEdit>(*this, {"lblCopyright", "Copyright:"}, "edtCopyright");
    TComboBox& cmbLicense = Labeled<TComboBox>(*this, {"lblLicense", "License:"}, "cmbLicense");
    TMemo& memDescription = Labeled<TMemo>(*this, {"lblDescription", "Description:"}, "memDescription");
    TfrmSBOMEntityFrame& FSupplierFrame = Make<TfrmSBOMEntityFrame>("SupplierFrame");
    TfrmSBOMEntityFrame& FManufacturerFrame = Make<TfrmSBOMEntityFrame>("ManufacturerFrame");
};

} // namespace

bool EditComponent(TJson* AComponent)
{
    // Null and arrays, strings or numbers are turned away before a dialog is built.
    if (!AComponent || !AComponent->IsObject())
        return false;
    TfrmComponentEdit dialog;
    dialog.LoadComponent(*AComponent);
    if (dialog.ShowModal() != mrOk)
        return false;
    // The first point at which the JSON is changed, so each return above leaves it as it was.
    dialog.SaveComponent(*AComponent);
    return true;
}

} // namespace Kelm::Sbom
