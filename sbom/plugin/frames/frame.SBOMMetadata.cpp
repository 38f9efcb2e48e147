/*
 * Carries five text values between a record and their controls, with no state of its own. The
 * owner fills the two lists through InitCombos, sets the values with SetMetadata and reads them
 * with GetMetadata. A change in a control goes through ControlChanged to OnChanged, which tells
 * that something changed but not what.
 */
#include "sbom/plugin/frames/frame.SBOMMetadata.h"

#include "common/hints/Kelm.CompLib.MdHint.h"
#include "common/ide/Kelm.OTAHelper.Loc.Controls.h"
#include "platform/runtime/Text.h"
#include "sbom/engine/document/KelmLib.Tools.Json.h"
#include "sbom/engine/environment/SbomConfig.h"
#include "sbom/plugin/ui/Tools.global.UI.h"

namespace Kelm::Sbom {
namespace {

// The frame just shows this text and hands out the value; writing the PURL and `component.group`
// is left to the code that takes the metadata.
constexpr const char* NamespaceHint =
    "### Namespace\n\nThe optional middle segment of the PURL: `pkg:<ecosystem>/<namespace>/<name>`. Left empty the "
    "segment is dropped.\n\nThe same value is also written as `component.group`, the CycloneDX field for vendor or "
    "namespace.";
constexpr const char* LicenseHint =
    "### License\n\nThe license of this component. The list comes from *Options > Kelm > SBOM > Licenses*; free text "
    "is allowed. An SPDX identifier or SPDX expression is stored as such, any other text as a license name.\n\nIf the "
    "text stays unchanged, the license entry stays as it is, including an SPDX expression and further licenses. A "
    "changed text replaces it as the manufacturer's statement, an empty field removes it.";

} // namespace

TfrmSBOMMetadataFrame::TfrmSBOMMetadataFrame(TComponent* AOwner) : TBaseFrame(AOwner)
{
    SetName("frmSBOMMetadataFrame");
    memDescription.SetMinSize(0, 48);
    edtNamespace.SetHint(NamespaceHint);
    cmbLicense.SetHint(LicenseHint);
    SetLayout(Fields({{AtTop(CaptionOf(memDescription)), Grow(memDescription)},
                      edtNamespace,
                      edtPublisher,
                      cmbLicense,
                      cmbEcosystem}));
    LocalizeComponents(*this);
    AttachMdHint(*this);
    memDescription.OnChange = [this] { ControlChanged(); };
    edtNamespace.OnChange = [this] { ControlChanged(); };
    edtPublisher.OnChange = [this] { ControlChanged(); };
    cmbLicense.OnChange = [this] { ControlChanged(); };
    cmbEcosystem.OnChange = [this] { ControlChanged(); };
}

void TfrmSBOMMetadataFrame::InitCombos()
{
    FillComboFromConfig(cmbLicense, "licenses");
    FillComboFromConfig(cmbEcosystem, "ecosystems");
}

TSBOMStaticMetadata TfrmSBOMMetadataFrame::GetMetadata() const
{
    // Filled by position, and all five members are strings, so the order has to follow the
    // declaration of TSBOMStaticMetadata. A swapped pair would still compile and exchange two
    // values silently.
    return {Trim(memDescription.Text()), Trim(edtNamespace.Text()), Trim(edtPublisher.Text()), Trim(cmbLicense.Text()),
            Trim(cmbEcosystem.Text())};
}

void TfrmSBOMMetadataFrame::SetMetadata(const TSBOMStaticMetadata& AData)
{
    // No flag mutes the handlers here, unlike in the external references frame. If OnChanged runs
    // between two of these lines, GetMetadata returns new and old values mixed, so an owner that
    // stores on change has to hold back during this call.
    memDescription.SetText(AData.Description);
    edtNamespace.SetText(AData.Namespace);
    edtPublisher.SetText(AData.Publisher);
    cmbLicense.SetText(AData.License);
    cmbEcosystem.SetText(AData.Ecosystem);
}

void TfrmSBOMMetadataFrame::ControlChanged() const
{
    if (OnChanged)
        OnChanged();
}

} // namespace Kelm::Sbom
