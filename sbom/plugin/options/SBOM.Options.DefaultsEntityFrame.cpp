/*
 * Lets one page implementation edit either organisation of the project defaults, picked by a
 * pointer to member that the two descendants pass in. LoadSettings copies that organisation into
 * the shared frame, and SaveSettings puts the edited one back into the configuration and saves it.
 * Nothing is stored between the two calls, so edits live just in the controls until then.
 */
#include "sbom/plugin/options/SBOM.Options.DefaultsEntityFrame.h"

#include "common/hints/Kelm.CompLib.MdHint.h"
#include "common/ide/Kelm.OTAHelper.Loc.Controls.h"
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "sbom/plugin/frames/frame.SBOMEntity.h"
#include "sbom/plugin/ui/Tools.global.UI.h"

namespace Kelm::Sbom {

TfrmSbomDefaultsEntityFrame::TfrmSbomDefaultsEntityFrame(TComponent* AOwner,
                                                         TSBOMSupplier TSBOMProjectDefaults::*AEntity)
    : TBaseFrame(AOwner), FEntityFrame(Make<TfrmSBOMEntityFrame>("EntityFrame")), FEntity(AEntity)
{
    lblIntro.SetWordWrap(true);
    SetLayout(Column({lblIntro, Grow(FEntityFrame)}));
}

void TfrmSbomDefaultsEntityFrame::Localize(const std::string& AIntro)
{
    LocalizeComponents(*this);
    AttachMdHint(*this);
    // Set after LocalizeComponents, so that the page's own intro is the caption that remains.
    lblIntro.SetCaption(AIntro);
}

void TfrmSbomDefaultsEntityFrame::LoadSettings()
{
    ResetConfigSaveReport();
    FEntityFrame.SetEntity(GetConfig().ProjectDefaults().*FEntity);
}

void TfrmSbomDefaultsEntityFrame::SaveSettings()
{
    auto& config = GetConfig();
    // Works on a fresh copy of all defaults and replaces one member. The supplier page thus leaves
    // the manufacturer as the configuration has it at that moment, even if the other page was
    // saved just before.
    auto defaults = config.ProjectDefaults();
    defaults.*FEntity = FEntityFrame.GetEntity();
    config.SetProjectDefaults(defaults);
    SaveConfigReportOnce();
}

bool TfrmSbomDefaultsEntityFrame::ValidateContents(std::string& AError)
{
    // Accepts any input, blank fields included, and leaves no old message in AError.
    AError.clear();
    return true;
}

TfrmSbomSupplierDefaultsFrame::TfrmSbomSupplierDefaultsFrame(TComponent* AOwner)
    : TfrmSbomDefaultsEntityFrame(AOwner, &TSBOMProjectDefaults::Supplier)
{
    // The name is set before Localize, which works on the finished page.
    SetName("frmSbomSupplierDefaultsFrame");
    Localize(Loc::Text("Options.SupplierDefaultsIntro",
                       "Supplier for new projects. Taken over when SBOM generation is switched on in a project that "
                       "has no supplier yet (no name, URL or contact)."));
}

TfrmSbomManufacturerDefaultsFrame::TfrmSbomManufacturerDefaultsFrame(TComponent* AOwner)
    : TfrmSbomDefaultsEntityFrame(AOwner, &TSBOMProjectDefaults::Manufacturer)
{
    SetName("frmSbomManufacturerDefaultsFrame");
    Localize(Loc::Text("Options.ManufacturerDefaultsIntro",
                       "Manufacturer (author of the SBOM) for new projects. Taken over when SBOM generation is "
                       "switched on in a project that has no manufacturer yet (no name, URL or contact)."));
}

} // namespace Kelm::Sbom
