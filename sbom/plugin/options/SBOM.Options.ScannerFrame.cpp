/*
 * Fills the page's two radio groups, loads their choice from the SBOM configuration and writes it
 * back. The item order ties the three steps together: the constructor adds the items, and
 * LoadSettings and SaveSettings know them by index alone, 0 for passive and MemMap, 1 for active
 * and TDUMP. An item added or moved therefore needs a change in all three places.
 */
#include "sbom/plugin/options/SBOM.Options.ScannerFrame.h"

#include "common/hints/Kelm.CompLib.MdHint.h"
#include "common/ide/Kelm.OTAHelper.Loc.Controls.h"
#include "platform/runtime/Text.h"
#include "sbom/engine/environment/SbomConfig.h"
#include "sbom/plugin/ui/Tools.global.UI.h"

namespace Kelm::Sbom {
namespace {

constexpr const char* PEScanHint =
    "### PE import scan\n\nWhich scanner reads the DLL imports out of the compiled binary. Default **MemMap**.\n\n"
    "**MemMap** parses the PE import table in-process - no external tool, nothing to install. **TDUMP** runs "
    "`%BDS%\\bin\\tdump.exe -em` and parses its output.\n\nIf the imports cannot be read completely (with TDUMP for "
    "example without the `BDS` environment variable, without the tool or without its output), no SBOM is written: "
    "the run counts as failed and names the reason. An SBOM without these libraries would look complete and would not "
    "be.\n\nTakes effect on the next SBOM run.";

} // namespace

TfrmSbomScannerFrame::TfrmSbomScannerFrame(TComponent* AOwner) : TBaseFrame(AOwner)
{
    SetName("frmSbomScannerFrame");
    rgGitScanMode.Items().Add("Passive (only evaluate existing data)");
    rgGitScanMode.Items().Add("Active (query repository information)");
    rgPEScanMethod.Items().Add("MemMap (built-in, fast)");
    rgPEScanMethod.Items().Add("TDUMP (external tool)");
    rgPEScanMethod.SetHint(PEScanHint);
    SetLayout(Column({rgGitScanMode, rgPEScanMethod, Stretch()}));
    LocalizeComponents(*this);
    AttachMdHint(*this);
}

void TfrmSbomScannerFrame::LoadSettings()
{
    ResetConfigSaveReport();
    const auto& config = GetConfig();
    rgGitScanMode.SetItemIndex(config.GitScanMode() == gmActive ? 1 : 0);
    // Any value but "tdump", in whatever case, shows as MemMap, a missing one too. A later save
    // then writes "memmap" in its place.
    rgPEScanMethod.SetItemIndex(SameText(config.CfgJson()["peScanMethod"].Text(), "tdump") ? 1 : 0);
}

void TfrmSbomScannerFrame::SaveSettings()
{
    auto& config = GetConfig();
    // An index other than 1, even -1 for no choice, is stored as passive, and likewise below as
    // "memmap".
    config.SetGitScanMode(rgGitScanMode.ItemIndex() == 1 ? gmActive : gmPassive);
    config.SetPEScanMethod(rgPEScanMethod.ItemIndex() == 1 ? "tdump" : "memmap");
    SaveConfigReportOnce();
}

bool TfrmSbomScannerFrame::ValidateContents(std::string& AError)
{
    // Each state of the two groups can be stored, so the page never holds up the dialog.
    AError.clear();
    return true;
}

} // namespace Kelm::Sbom
