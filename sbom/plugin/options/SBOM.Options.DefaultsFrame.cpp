/*
 * Fills an options page from the project defaults record in the configuration and writes the edits
 * back into that record. The constructor builds layout and hints only; values arrive with
 * LoadSettings. ValidateContents looks at the security contact fields alone, so license and
 * configurations are stored as typed apart from trimming. The three contact fields and their
 * problem lines belong to the Security member, which this code asks for cells, values and
 * problems.
 */
#include "sbom/plugin/options/SBOM.Options.DefaultsFrame.h"
#include "platform/ui/LabeledControl.h"

#include "common/hints/Kelm.CompLib.MdHint.h"
#include "common/ide/Kelm.OTAHelper.Loc.Controls.h"
#include "platform/runtime/Text.h"
#include "sbom/engine/document/KelmLib.Tools.Json.h"
#include "sbom/engine/environment/SbomConfig.h"
#include "sbom/plugin/ui/Tools.global.UI.h"

namespace Kelm::Sbom {
namespace {

constexpr const char* IntroText =
    "Defaults for new projects: taken over into empty fields when SBOM generation is switched on, assigned again with "
    "\"Load defaults\" in the project settings. Each project can still differ. They apply to all users of this "
    "machine. Supplier and manufacturer are on the two pages below.";

constexpr const char* LicenseHint =
    "### License\n\nLicense of the main component for a new project. Choose from the list maintained under "
    "**SBOM.Licenses** or enter an SPDX identifier or expression; free text without an SPDX name stays free text. "
    "Empty = no default.";
constexpr const char* ConfigurationsHint =
    "### Build configurations\n\nBuild configurations that get an SBOM in a new project, separated by semicolons, "
    "e.g. `Release;ReleaseSetup`. A project that does not have one of them keeps it in its list.\n\nEmpty = no "
    "default: the project keeps \"every configuration\".";
constexpr const char* BsiProfileHint =
    "### BSI TR-03183-2 profile\n\nSwitches on the BSI profile in a new project: the SBOM then carries the properties "
    "the technical guideline requires. Not ticked = no default, the project keeps its setting.";
constexpr const char* SecurityUrlHint =
    "### Security contact web address\n\nPage where vulnerabilities can be reported, or where your policy on "
    "coordinated vulnerability disclosure is published. Starts with https:// or http://. A new project gets it when "
    "SBOM generation is switched on. Empty = no default.";
constexpr const char* SecurityEmailHint =
    "### Security contact e-mail\n\nThe address where vulnerabilities in your product can be reported, for example "
    "`security@example.com`. A new project gets it when SBOM generation is switched on, and \"Load defaults\" in the "
    "project settings assigns it again. Empty = no default.";
constexpr const char* SecurityTxtHint =
    "### URL of security.txt\n\nWhere your organisation publishes its security.txt (RFC 9116), usually "
    "`https://example.com/.well-known/security.txt`. Starts with https://. A new project gets it when SBOM "
    "generation is switched on. Empty = no default.";

} // namespace

// Texts, hints and layout are complete before LocalizeComponents and AttachMdHint run at the end,
// so both work on the finished frame. A control added later than that would miss them.
TfrmSbomDefaultsFrame::TfrmSbomDefaultsFrame(TComponent* AOwner) : TBaseFrame(AOwner)
{
    SetName("frmSbomDefaultsFrame");
    lblIntro.SetCaption(IntroText);
    lblIntro.SetWordWrap(true);
    edtConfigurations.SetTextHint("e.g. Release;ReleaseSetup");
    // The controls have different types, so the table holds them as TControl pointers and one loop
    // can set each hint.
    const std::pair<TControl*, const char*> hints[] = {
        {&cmbLicense, LicenseHint},           {&edtConfigurations, ConfigurationsHint},
        {&chkBsiProfile, BsiProfileHint},     {&Security.Url, SecurityUrlHint},
        {&Security.Email, SecurityEmailHint}, {&Security.SecurityTxt, SecurityTxtHint}};
    for (const auto& [control, hint] : hints)
        control->SetHint(hint);
    // The grid has two columns, caption on the left and control on the right. The check box brings
    // its own caption, so Space() fills the left cell; without it the following cells would slip
    // by one column.
    std::vector<TLayoutItem> fields{CaptionOf(cmbLicense), cmbLicense, CaptionOf(edtConfigurations),
                                    edtConfigurations,     Space(),    chkBsiProfile};
    for (auto& cell : Security.ProblemsBelow())
        fields.push_back(std::move(cell));
    SetLayout(Column({lblIntro, Grid(2, std::move(fields)), Stretch()}));
    LocalizeComponents(*this);
    AttachMdHint(*this);
}

void TfrmSbomDefaultsFrame::LoadSettings()
{
    ResetConfigSaveReport();
    const auto& config = GetConfig();
    const auto defaults = config.ProjectDefaults();
    // LoadSettings can run again on the same frame, and without the Clear the licenses would be
    // added a second time.
    cmbLicense.Items().Clear();
    // JsonGetArray gives a pointer, and a null one leaves the drop-down empty; the stored default
    // is still shown below.
    if (const auto* licenses = JsonGetArray(config.CfgJson(), "licenses"))
        for (const auto& license : licenses->Items())
            cmbLicense.Items().Add(license.Text());
    cmbLicense.SetText(defaults.License);
    edtConfigurations.SetText(defaults.Configurations);
    chkBsiProfile.SetChecked(defaults.BsiProfile);
    // The values go in by position: e-mail, web address, security.txt. A changed order here would
    // put a value into the wrong field.
    Security.SetContact({defaults.SecurityEmail, defaults.SecurityUrl, defaults.SecurityTxt});
}

void TfrmSbomDefaultsFrame::SaveSettings()
{
    auto& config = GetConfig();
    // A local copy of the record; nothing reaches the configuration before SetProjectDefaults.
    auto defaults = config.ProjectDefaults();
    // Input made of blanks only becomes an empty string, which stands for "no default".
    defaults.License = Trim(cmbLicense.Text());
    defaults.Configurations = Trim(edtConfigurations.Text());
    defaults.BsiProfile = chkBsiProfile.Checked();
    const auto security = StoredSecurityContact(Security.Contact());
    defaults.SecurityEmail = security.Email;
    defaults.SecurityUrl = security.Url;
    defaults.SecurityTxt = security.SecurityTxt;
    config.SetProjectDefaults(defaults);
    SaveConfigReportOnce();
}

// ShowProblems both displays the problems at the fields and returns them. Each one adds its text
// and a line break, and TrimRight removes the last break: two problems give "first", break,
// "second". The page is accepted only when the list is empty.
bool TfrmSbomDefaultsFrame::ValidateContents(std::string& AError)
{
    AError.clear();
    const auto problems = Security.ShowProblems();
    for (const auto problem : problems)
        AError += SecurityFieldProblem(problem) + "\r\n";
    AError = TrimRight(AError);
    return problems.empty();
}

} // namespace Kelm::Sbom
