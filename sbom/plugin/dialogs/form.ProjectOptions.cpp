/*
 * Runs the modal settings dialog for the IDE's active project and writes its result back to the
 * project. ShowProjectSettings loads the settings, hands them to the dialog through
 * LoadFromSettings and then LoadConfigurations, and calls SaveToSettings only after OK. While the
 * dialog is open, changes stay in its controls; project defaults are merged by saving the controls
 * into a copy of FLoaded and loading that copy back. Module packages are shared data outside the
 * project, so the package list is rebuilt from LoadExternalModules after a module is created or
 * edited, with ticks carried over by name.
 */
#include "sbom/plugin/dialogs/form.ProjectOptions.h"

#include "common/ide/Kelm.OTAHelper.ErrorText.h"
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/ide/Kelm.OTAHelper.h"
#include "common/plugin/Kelm.Plugin.IdeServices.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/runtime/Text.h"
#include "platform/ui/Dialogs.h"
#include "sbom/engine/detection/imports/Tools.ExternalModules.h"
#include "sbom/engine/environment/SbomConfig.h"
#include "sbom/engine/log/SbomLog.h"
#include "sbom/engine/project/SecurityContact.h"
#include "sbom/plugin/SBOM.MapOption.h"
#include "sbom/plugin/SBOM.ProjectConfig.h"
#include "sbom/plugin/Tool.ProjectSettings.Ide.h"
#include "sbom/plugin/dialogs/form.ExternalModuleEdit.h"
#include "sbom/plugin/frames/frame.SBOMEntity.h"
#include "sbom/plugin/frames/frame.SBOMExternalRefs.h"
#include "sbom/plugin/frames/frame.SBOMMetadata.h"
#include "sbom/plugin/ui/Tools.global.UI.h"

#include <algorithm>
#include <optional>

namespace Kelm::Sbom {
namespace {

// Each entry pairs a component name with its Markdown hint. The name is matched as text at run
// time by SetHints, so the compiler does not notice when a control is renamed and its entry is
// not.
constexpr std::pair<std::string_view, std::string_view>
    Hints[] =
        {
            {"edtOutputDir",
             "### Output directory\n\nWhere the `.cdx.json` is written. Empty - the default - means next to the build output.\n\nA path here replaces only the directory; the file name stays `<project>.cdx.json`. Handy to collect the SBOMs of several projects in one place, but note that different platforms or configurations of the same project then overwrite each other's file."},
            {"chkBsiProfile",
             "### Compliance profile: BSI TR-03183-2\n\nOff (the default) writes a plain CycloneDX SBOM — **exactly as before**.\n\nOn adds the properties of the BSI property taxonomy to every component:\n\n- `executable`, `archive`, `structured` and `filename` for real files, derived from the file type;\n- `effectiveLicence` for every component, taken from the licence you set here.\n\nComponents reconstructed from the linker map (Delphi RTL, VCL, your own libraries) are *logical* components in the sense of the guideline — they are not files of their own, so they only get the effective licence. That is what section 3.2.2 asks for, no less and no more.\n\nSwitching this on does not make an SBOM compliant by itself. The guideline also wants a contactable creator: an e-mail address or a URL under *Manufacturer*, not just a name."},
            {"chkReferenceModuleSboms",
             "### Reference external module SBOMs\n\n**Off (the default)** embeds them: the module component and all of its sub-components are copied into the project SBOM. The project SBOM then stands on its own — a reader needs nothing else.\n\n**On** records only what identifies the module — creator, name, version — plus a *BOM-Link* (`urn:cdx:<uuid>/<version>#<bom-ref>`) pointing at the module SBOM. Nothing can go stale, but the reader needs that SBOM.\n\nThis switch is **independent of the BSI profile**. The choice is described in TR-03183-2 (5.1), which treats embedding and referencing as equal alternatives — it does not depend on claiming TR conformance.\n\nOne thing does depend on it: the TR only allows a reference to an SBOM that is itself TR-conformant. With the BSI profile **on**, a module SBOM that fails validation is therefore rejected; with it **off**, you only get a note in the log.\n\nStatically linked packages are never affected — you can only reference what ships separately."},
            {"clbConfigurations",
             "### Build configurations with SBOM\n\nWhich builds produce an SBOM. **None checked** - the default - means every configuration, as before.\n\nCheck the configurations whose output you ship, for example a release or setup configuration. Other builds, such as debug builds, then get no SBOM and take no extra time for it.\n\nOnly takes effect while *SBOM generation enabled* is on."},
            {"cmbDependencyCompleteness",
             "### Dependency graph\n\nHow complete the dependencies in the SBOM are, stated for every component:\n\n- **unknown** (the default): they may be complete or not.\n- **incomplete**: further dependencies exist.\n- **complete**: there are no further dependencies.\n\nThe scan sees what is linked into the program. Libraries loaded at run time - with `LoadLibrary`, as a run-time package or through COM - stay invisible to it. Only you know whether there are any, so the choice is yours. Choose *complete* only if every such library is listed, for example as an external module.\n\nIf the scan itself finds a gap - a unit without readable source, a DLL without an external module - the log names it."},
            {"chkNameFromFI",
             "### Product name from FileInfo\n\nOn by default: the SBOM name comes from the version resource of the compiled binary - `ProductName`, falling back to `FileDescription`, then to the project file name.\n\nUnchecked, the field to the right is used instead. For this one field an empty text is ignored: the value read from the binary is kept rather than writing an empty name."},
            {"chkVersionFromFI",
             "### Version from FileInfo\n\nOn by default: the SBOM version is the four-part **FileVersion** of the compiled binary (`1.2.3.4`), read from its version resource after the build.\n\nUnchecked, the field to the right is used, and unlike the name it is taken literally: an empty field means the project assigns no version. The SBOM then carries the modification date of the file (UTC) as version and marks it as such; the PURL of the main component stays without a version."},
            {"chkCompanyFromFI",
             "### Company from FileInfo\n\nOn by default: the company is read from `CompanyName` in the version resource of the compiled binary.\n\nUnchecked, the field to the right is used and taken literally - an empty field really means \"no company\"; the binary is not consulted as a fallback."},
            {"chkCopyrightFromFI",
             "### Copyright from FileInfo\n\nOn by default: the copyright line is read from `LegalCopyright` in the version resource of the compiled binary.\n\nUnchecked, the field to the right is used and taken literally - an empty field is written as empty, with no fallback to the binary."},
            {"edtSecurityUrl",
             "### Security contact: web address\n\nPage where vulnerabilities can be reported, or where your policy on coordinated vulnerability disclosure is published. Starts with https:// or http://.\n\nThe SBOM states it as security contact next to the e-mail address."},
            {"clbPackages",
             "### Linked external module packages\n\nEvery package from the *External Modules* window. A ticked package is merged into this project's SBOM even when the scanner never saw one of its files.\n\nThat is the case for DLLs loaded at run time via `LoadLibrary`: they are not in the PE import table, so nothing links them by itself. Packages the scanner does find are merged anyway - ticking those changes nothing.\n\nA package that is ticked but currently missing from the directory stays in the list and stays ticked, so the link is not lost silently."},
            {"btnNewModule",
             "### New external module\n\nDescribes a third-party library that ships with this project - for example the DLLs of a database client - as an external module: name, version, publisher, licence and the files that belong to it. The new package is ticked for this project."},
            {"btnEditModule",
             "### Edit external module\n\nOpens the selected package in the editor. Packages are shared: a change applies to every project that links the package."},
            {"btnLoadDefaults",
             "### Load defaults\n\nFills this dialog with the defaults from Tools > Options > Kelm > SBOM > Project Defaults: supplier, manufacturer, licence, build configurations, BSI profile and the security contact. Each field that has a default gets it, even if it already has a value; fields without a default stay as they are.\n\nNothing is saved until you click OK."},
            {"edtSecurityEmail",
             "### Security contact: e-mail\n\nThe address where vulnerabilities in this product can be reported, for example `security@example.com`. The SBOM states it as security contact.\n\nThe Cyber Resilience Act requires such a contact; state it in the documentation for your users as well."},
            {"edtSecurityTxt",
             "### security.txt\n\nThe URL of the product's security.txt (RFC 9116), for example `https://example.com/.well-known/security.txt`. It tells where vulnerabilities can be reported; BSI TR-03183-2 lists it for the SBOM.\n\nStarts with https://."},
};

constexpr const char* ManufacturerHint =
    "Manufacturer = the author/creator of this SBOM data (NTIA \"Author of SBOM Data\"). Should be set; if left empty, "
    "no manufacturer entry is written to the SBOM.";
constexpr const char* ReferencesHint =
    "Further references of the project's main component (metadata.component): website, repository (vcs), issue "
    "tracker, documentation ... Rows without a URL are skipped.";
constexpr const char* ExternalPackagesInfo =
    "Link External-Module packages into this project's SBOM - e.g. for DLLs loaded dynamically at runtime "
    "(LoadLibrary) that the static scanner cannot detect.";

// Ticks by name, ignoring case, and appends a name the list lacks instead of dropping it. With the
// items A and B and the names b and C, b ticks index 1, while C is added at index 2 and ticked.
// This keeps a stored choice alive when its package or configuration is currently absent. A name
// given twice lands on the same item. Nothing is unticked here, so callers assign the items first.
void CheckAll(TCheckListBox& AList, const TStringArray& ANames)
{
    for (const auto& name : ANames) {
        int index = -1;
        for (int i = 0; i < AList.Count() && index < 0; ++i)
            if (SameText(AList.Items()[i], name))
                index = i;
        if (index < 0)
            index = AList.Items().Add(name);
        AList.SetChecked(index, true);
    }
}

// Returns the names in list order, not in the order they were ticked or stored. Entries that
// CheckAll appended count like any other, which is how a missing package stays in the settings.
TStringArray CheckedItems(TCheckListBox& AList)
{
    TStringArray names;
    for (int i = 0; i < AList.Count(); ++i)
        if (AList.Checked(i))
            names.push_back(AList.Items()[i]);
    return names;
}

// Calls LoadExternalModules anew on each call, so it reflects a module just written by the editor.
// The first module whose name matches without regard to case wins.
std::optional<TExternalModule> FindModuleByName(const std::string& AName)
{
    for (auto& module : LoadExternalModules())
        if (SameText(module.Name, AName))
            return std::move(module);
    return std::nullopt;
}

// Finds a module by its SBOM path because the path stays the same when the user renames the
// module. The result is empty when no loaded module has this file.
std::string ModuleNameOfFile(const std::string& ACdxFile)
{
    for (const auto& module : LoadExternalModules())
        if (SameFile(module.CdxFile, ACdxFile))
            return module.Name;
    return {};
}

/// The first problem of a party's web addresses or contacts, in the texts of the settings service.
std::string UnstorableItemOf(const TSBOMSupplier& AParty, const std::string& AName)
{
    // Addresses are checked before contacts, and only the first problem is returned. For the party
    // name supplier, the message refers to supplier.urls. An empty result means that everything
    // can be stored.
    for (const auto& url : AParty.URLs)
        if (!IsStorableListItem(url))
            return Loc::Format("ProjectOptions.UrlSemicolon", ListItemSemicolonText, AName + ".urls", url);
    // Name and e-mail are checked together, but the message identifies the contact by its name
    // alone.
    for (const auto& contact : AParty.Contacts)
        if (!IsStorableContact(contact.Name, contact.Email))
            return Loc::Format("ProjectOptions.ContactSeparator", ContactSeparatorText, AName, contact.Name);
    return {};
}

/// Nothing when saved; else why not, empty when the project gives no reason.
std::optional<std::string> SaveProject(IOTAProject& AProject)
{
    try {
        // In the Open Tools API these flags are ChangeName and ForceSave: the project keeps its
        // file name and is saved without asking the user.
        if (AProject.Save(false, true))
            return std::nullopt;
        // This is an optional that holds an empty text, not an empty optional. The caller reads it
        // as a failure without a reason, so returning nullopt here would report success.
        return std::string();
    } catch (const std::exception& error) {
        // Turns an exception from the IDE into text, so the caller handles it in the same way as a
        // refused save.
        return Loc::ErrorText(error).Shown;
    }
}

} // namespace

// Builds the controls in a neutral state; the project's values arrive later through
// LoadFromSettings and LoadConfigurations. Captions, hints and layout are set before Localize
// runs.
TfrmProjectOptions::TfrmProjectOptions()
    : TBaseDialog("frmProjectOptions"), MetadataFrame(Make<TfrmSBOMMetadataFrame>("MetadataFrame")),
      SupplierFrame(Make<TfrmSBOMEntityFrame>("SupplierFrame")),
      ManufacturerFrame(Make<TfrmSBOMEntityFrame>("ManufacturerFrame")),
      ReferencesFrame(Make<TfrmSBOMExternalRefsFrame>("ReferencesFrame"))
{
    SetCaption("SBOM Settings");
    SetBorderStyle(bsDialog);
    // The items name the stored values, in their order.
    for (const auto value : DependencyCompletenessValues)
        cmbDependencyCompleteness.Items().Add(Loc::Text("ProjectOptions.Completeness." + std::string(value), value));
    // The drop-down list style allows no free text, so the item index is enough to find the stored
    // value. Load and save both rely on the items having the same order as
    // DependencyCompletenessValues.
    cmbDependencyCompleteness.SetStyle(csDropDownList);
    // Start state that agrees with UpdateFileInfoFields: a ticked box goes with a disabled field.
    // Loading the settings replaces both.
    chkNameFromFI.SetChecked(true);
    edtProjectName.SetEnabled(false);
    for (auto* header : {&lblFileInfoHeader, &lblStaticHeader})
        header->SetFontStyle({fsBold});
    lblManufacturerHint.SetCaption(ManufacturerHint);
    lblReferencesHint.SetCaption(ReferencesHint);
    lblExtPkgInfo.SetCaption(ExternalPackagesInfo);
    for (auto* label : {&lblManufacturerHint, &lblReferencesHint, &lblExtPkgInfo})
        label->SetWordWrap(true);
    MetadataFrame.InitCombos();
    LayOutTabs();
    SetHints();
    SetClientSize(640, 480);
    Localize();

    // The handlers are attached last, so nothing set earlier in the constructor, such as the
    // ticked chkNameFromFI, can run them.
    chkEnabled.OnClick = [this] { chkEnabledClick(); };
    for (auto* check : {&chkNameFromFI, &chkVersionFromFI, &chkCompanyFromFI, &chkCopyrightFromFI})
        check->OnClick = [this] { chkFileInfoFieldClick(); };
    btnBrowse.OnClick = [this] { btnBrowseClick(); };
    btnLoadDefaults.OnClick = [this] { btnLoadDefaultsClick(); };
    btnNewModule.OnClick = [this] { btnNewModuleClick(); };
    btnEditModule.OnClick = [this] { btnEditModuleClick(); };
    clbPackages.OnClick = [this] { clbPackagesClick(); };
}

// Nests the frames in their panels and the panels in their tabs. Grow marks the part of a row or
// column that takes the spare space, for example the configuration list on the general tab.
void TfrmProjectOptions::LayOutTabs()
{
    tabGeneral.SetLayout(Column({chkEnabled, chkIncludeEvidence, chkAutoOpen, chkBsiProfile, chkReferenceModuleSboms,
                                 CaptionOf(edtOutputDir), Row({Grow(edtOutputDir), btnBrowse}),
                                 CaptionOf(clbConfigurations), Grow(clbConfigurations),
                                 Row({CaptionOf(cmbDependencyCompleteness), cmbDependencyCompleteness, Stretch()})}));
    // The grid has three cells per row: check box, caption, edit field. Its twelve entries make
    // four rows, so an added or removed field must change the list by three entries, or every cell
    // after it shifts.
    tabMetadata.SetLayout(
        Column({lblFileInfoHeader,
                Grid(3, {chkNameFromFI, CaptionOf(edtProjectName), Grow(edtProjectName), chkVersionFromFI,
                         CaptionOf(edtProjectVersion), edtProjectVersion, chkCompanyFromFI, CaptionOf(edtCompanyName),
                         edtCompanyName, chkCopyrightFromFI, CaptionOf(edtCopyright), edtCopyright}),
                lblSeparator, lblStaticHeader, Grow(pnlMetadataFrame)}));
    pnlMetadataFrame.SetLayout(Column({Grow(MetadataFrame)}));
    pnlSupplierFrame.SetLayout(Column({Grow(SupplierFrame)}));
    tabSupplier.SetLayout(Column({Grow(pnlSupplierFrame)}));
    pnlManufacturerFrame.SetLayout(Column({Grow(ManufacturerFrame)}));
    tabManufacturer.SetLayout(Column({lblManufacturerHint, Grow(pnlManufacturerFrame)}));
    grpSecurity.SetLayout(Security.ProblemsBeside());
    pnlReferencesFrame.SetLayout(Column({Grow(ReferencesFrame)}));
    tabReferences.SetLayout(Column({grpSecurity, lblReferencesHint, Grow(pnlReferencesFrame)}));
    tabExternalPackages.SetLayout(
        Column({lblExtPkgInfo, Grow(clbPackages), Row({btnNewModule, btnEditModule, Stretch()})}));
    pnlButtons.SetLayout(Row({btnLoadDefaults, Stretch(), btnOK, btnCancel}));
    SetLayout(Column({Grow(pgcMain), pnlButtons}));
}

// An entry whose name finds no component, or finds one that is not a control, is skipped without a
// message. The only sign of a mismatch is a missing hint.
void TfrmProjectOptions::SetHints()
{
    for (const auto& [name, hint] : Hints)
        if (auto* control = dynamic_cast<TControl*>(FindComponent(std::string(name))))
            control->SetHint(std::string(hint));
}

// Pairs each check box with the settings member it edits. LoadFromSettings and SaveToSettings both
// walk this table, so a new switch added here is loaded and saved without further code.
std::vector<std::pair<TCheckBox*, bool TSBOMGenerationSettings::*>> TfrmProjectOptions::SwitchFields() const
{
    using TSettings = TSBOMGenerationSettings;
    return {{&chkEnabled, &TSettings::Enabled},
            {&chkIncludeEvidence, &TSettings::IncludeEvidence},
            {&chkAutoOpen, &TSettings::AutoOpen},
            {&chkBsiProfile, &TSettings::BsiProfile},
            {&chkReferenceModuleSboms, &TSettings::ReferenceModuleSboms},
            {&chkNameFromFI, &TSettings::NameFromFileInfo},
            {&chkVersionFromFI, &TSettings::VersionFromFileInfo},
            {&chkCompanyFromFI, &TSettings::CompanyFromFileInfo},
            {&chkCopyrightFromFI, &TSettings::CopyrightFromFileInfo}};
}

// The counterpart of SwitchFields for plain text fields. Texts are shown as stored and trimmed
// when they are saved.
std::vector<std::pair<TEdit*, std::string TSBOMGenerationSettings::*>> TfrmProjectOptions::TextFields() const
{
    using TSettings = TSBOMGenerationSettings;
    return {{&edtOutputDir, &TSettings::OutputDir},
            {&edtProjectName, &TSettings::ProjectName},
            {&edtProjectVersion, &TSettings::ProjectVersion},
            {&edtCompanyName, &TSettings::CompanyName},
            {&edtCopyright, &TSettings::Copyright}};
}

// Fills every control except the configuration list, which also needs the names the project offers
// and so has its own method. It is called once when the dialog opens and again after defaults were
// merged, so it must work on a dialog that is already filled.
void TfrmProjectOptions::LoadFromSettings(const TSBOMGenerationSettings& ASettings)
{
    // FLoaded is the base for later merges: the default handlers copy it and write the controls
    // over the copy, so values without a control are carried along.
    FLoaded = ASettings;
    // Remembers whether generation was on when the dialog opened. The guard keeps a reload after
    // defaults from overwriting that with the new state. It is set before the boxes below are
    // ticked, so if ticking chkEnabled runs its click handler, a project that was already enabled
    // is not taken for a newly enabled one.
    if (!FDefaultsApplied)
        FWasEnabled = ASettings.Enabled;
    for (const auto& [check, field] : SwitchFields())
        check->SetChecked(ASettings.*field);
    // Compares without regard to case. An empty or unknown stored value matches nothing and
    // selects the first entry, so the combo box always has a selection after loading.
    const auto stored = std::ranges::find_if(DependencyCompletenessValues, [&](std::string_view AValue) {
        return SameText(AValue, ASettings.DependencyCompleteness);
    });
    cmbDependencyCompleteness.SetItemIndex(
        stored == std::end(DependencyCompletenessValues) ? 0 : int(stored - std::begin(DependencyCompletenessValues)));
    for (const auto& [edit, field] : TextFields())
        edit->SetText(ASettings.*field);
    MetadataFrame.SetMetadata(
        {ASettings.Description, ASettings.Namespace, ASettings.Publisher, ASettings.License, ASettings.Ecosystem});
    SupplierFrame.SetEntity(
        SupplierFromSettings(ASettings.SupplierName, ASettings.SupplierURLs, ASettings.SupplierContacts));
    ManufacturerFrame.SetEntity(
        SupplierFromSettings(ASettings.ManufacturerName, ASettings.ManufacturerURLs, ASettings.ManufacturerContacts));
    ReferencesFrame.SetRefs(ExternalRefsAsTyped(ASettings.ExternalRefs));
    Security.SetContact({ASettings.SecurityEmail, ASettings.SecurityUrl, ASettings.SecurityTxt});
    LoadPackages(ASettings.ExternalPackages);
    // Both updates are derived from what was just loaded: the button from the rebuilt package
    // list, the edit fields from their check boxes. They are called directly, so the result does
    // not depend on whether setting a control fires its click event.
    UpdateEditModuleButton();
    UpdateFileInfoFields();
}

// Overwrites only the members that have a control and leaves the rest of ASettings alone. Callers
// therefore pass settings that are already loaded, not a fresh object. Nothing is validated here;
// Accept does that for OK.
void TfrmProjectOptions::SaveToSettings(TSBOMGenerationSettings& ASettings) const
{
    for (const auto& [check, field] : SwitchFields())
        ASettings.*field = check->Checked();
    // Without a selection the index is -1; the stored value then stays instead of being read from
    // outside the array.
    if (const int index = cmbDependencyCompleteness.ItemIndex(); index >= 0)
        ASettings.DependencyCompleteness = DependencyCompletenessValues[index];
    // Also saves fields that are disabled because their value comes from the file information. The
    // typed text is thus still there when the user unticks the box later.
    for (const auto& [edit, field] : TextFields())
        ASettings.*field = Trim(edit->Text());
    const auto metadata = MetadataFrame.GetMetadata();
    ASettings.Description = metadata.Description;
    ASettings.Namespace = metadata.Namespace;
    ASettings.Publisher = metadata.Publisher;
    ASettings.License = metadata.License;
    ASettings.Ecosystem = metadata.Ecosystem;
    const auto supplier = SupplierToSettings(SupplierFrame.GetEntity());
    ASettings.SupplierName = supplier.Name;
    ASettings.SupplierURLs = supplier.URLs;
    ASettings.SupplierContacts = supplier.Contacts;
    const auto manufacturer = SupplierToSettings(ManufacturerFrame.GetEntity());
    ASettings.ManufacturerName = manufacturer.Name;
    ASettings.ManufacturerURLs = manufacturer.URLs;
    ASettings.ManufacturerContacts = manufacturer.Contacts;
    ASettings.ExternalRefs = ExternalRefsToText(ReferencesFrame.GetRefs());
    // The contact is stored in the form StoredSecurityContact returns, not as the raw field
    // contents.
    const auto security = StoredSecurityContact(Security.Contact());
    ASettings.SecurityEmail = security.Email;
    ASettings.SecurityUrl = security.Url;
    ASettings.SecurityTxt = security.SecurityTxt;
    // Ticked names become one text: A and B are stored as A;B, which LoadPackages and
    // LoadConfigurations split again. Without ticks the text is empty; for configurations, the
    // hint describes that as every configuration.
    ASettings.ExternalPackages = Join(CheckedPackages(), ";");
    ASettings.Configurations = Join(CheckedConfigurations(), ";");
}

// Keeps the names the project offers, because ReloadAfterDefaults has to fill the list again. With
// Debug and Release available and release;Setup selected, the list shows Debug, Release and Setup,
// the last two ticked. Setup is not added to FAvailableConfigs, so if the user unticks it, the
// next reload drops it.
void TfrmProjectOptions::LoadConfigurations(const TStringArray& AAvailable, const std::string& ASelected)
{
    FAvailableConfigs = AAvailable;
    clbConfigurations.Items().Assign(AAvailable);
    CheckAll(clbConfigurations, SplitTrimmed(ASelected, ";"));
}

// Lists all modules that have a name, then ticks the stored ones. Modules without a name are left
// out, since both the tick and the stored link work by name.
void TfrmProjectOptions::LoadPackages(const std::string& AList)
{
    TStringArray names;
    for (const auto& module : LoadExternalModules())
        if (!module.Name.empty())
            names.push_back(module.Name);
    clbPackages.Items().Assign(std::move(names));
    CheckAll(clbPackages, SplitTrimmed(AList, ";"));
}

TStringArray TfrmProjectOptions::CheckedPackages() const
{
    return CheckedItems(clbPackages);
}

TStringArray TfrmProjectOptions::CheckedConfigurations() const
{
    return CheckedItems(clbConfigurations);
}

// Ticks and selection are passed as names, because indexes can shift when the list is rebuilt.
// ATicked must hold every name that is to stay ticked. If ASelect is not in the list, nothing is
// selected and the edit button is disabled.
void TfrmProjectOptions::ReloadPackages(const TStringArray& ATicked, const std::string& ASelect)
{
    LoadPackages(Join(ATicked, ";"));
    int selected = -1;
    for (int i = 0; i < clbPackages.Count() && selected < 0; ++i)
        if (SameText(clbPackages.Items()[i], ASelect))
            selected = i;
    clbPackages.SetItemIndex(selected);
    UpdateEditModuleButton();
}

// A selected entry may exist only because the project links it, with no module behind it. There is
// nothing to open in that case, so the button stays disabled.
void TfrmProjectOptions::UpdateEditModuleButton()
{
    const int index = clbPackages.ItemIndex();
    btnEditModule.SetEnabled(index >= 0 && FindModuleByName(clbPackages.Items()[index]).has_value());
}

void TfrmProjectOptions::clbPackagesClick()
{
    UpdateEditModuleButton();
}

void TfrmProjectOptions::btnNewModuleClick()
{
    const auto file = TfrmExternalModuleEdit::NewModule();
    if (!file)
        return;
    // The editor returns only the path of the new SBOM, so the name is looked up through it. The
    // new package is added to the current ticks and selected.
    const auto name = ModuleNameOfFile(*file);
    auto ticked = CheckedPackages();
    ticked.push_back(name);
    ReloadPackages(ticked, name);
}

void TfrmProjectOptions::btnEditModuleClick()
{
    const int index = clbPackages.ItemIndex();
    if (index < 0)
        return;
    // The old name is copied before the editor opens, because it is needed afterwards to remove
    // its tick.
    const auto oldName = clbPackages.Items()[index];
    const auto module = FindModuleByName(oldName);
    if (!module || !TfrmExternalModuleEdit::Edit(module->CdxFile, module->MetaFile))
        return;
    const auto newName = ModuleNameOfFile(module->CdxFile);
    TStringArray ticked;
    // Takes the old name out of the ticks. If it stayed after a rename, CheckAll would not find
    // it, append it again and show it as a ticked package that no longer exists.
    for (auto& name : CheckedPackages())
        if (!SameText(name, oldName))
            ticked.push_back(std::move(name));
    // The index is still valid, because the list is not rebuilt until ReloadPackages. If Foo and
    // Baz are ticked and Foo is renamed to Bar, the ticks become Baz and Bar. An unticked package
    // stays unticked under its new name.
    if (clbPackages.Checked(index) && !newName.empty())
        ticked.push_back(newName);
    ReloadPackages(ticked, newName);
}

// Defaults are filled in only when the user turns generation on for a project that had it off at
// opening, and only if none were applied in this dialog before. Switching off and on again does
// not repeat it.
void TfrmProjectOptions::chkEnabledClick()
{
    if (chkEnabled.Checked() && !FWasEnabled && !FDefaultsApplied)
        ApplyDefaultsOnEnable();
}

void TfrmProjectOptions::ApplyDefaultsOnEnable()
{
    // Set before the reload, which ticks chkEnabled again and would otherwise be able to start
    // this a second time. It also stays set when no default applied, so the automatic fill is
    // tried once per dialog.
    FDefaultsApplied = true;
    // Works on a copy that includes what the user has typed so far, so unsaved input takes part in
    // the merge. The project itself is not touched, and Cancel discards the result.
    auto work = FLoaded;
    SaveToSettings(work);
    const auto filled = ApplyProjectDefaults(work, GetConfig().ProjectDefaults());
    if (filled.empty())
        return;
    ReloadAfterDefaults(work);
    PluginLogInfo(Loc::FormatBoth("Log.DefaultsApplied", "SBOM project defaults applied: %s", Join(filled, ", ")));
}

void TfrmProjectOptions::btnLoadDefaultsClick()
{
    auto work = FLoaded;
    SaveToSettings(work);
    // Unlike the automatic fill, this button is meant to replace existing values where a default
    // exists, as its hint tells the user. The returned names serve for the log and to detect that
    // there was nothing to assign.
    const auto assigned = AssignProjectDefaults(work, GetConfig().ProjectDefaults());
    if (assigned.empty()) {
        ShowMessageBox(Loc::Text("ProjectOptions.NoDefaults", "There are no project defaults. Set them in Tools > "
                                                              "Options > Kelm > SBOM > Project Defaults."),
                       mtInformation);
        return;
    }
    // Prevents a later tick of chkEnabled from filling defaults again over the user's changes. It
    // is not set when there were no defaults, so the automatic fill is still possible then.
    FDefaultsApplied = true;
    ReloadAfterDefaults(work);
    PluginLogInfo(Loc::FormatBoth("Log.DefaultsAssigned", "SBOM project defaults assigned: %s", Join(assigned, ", ")));
}

// LoadFromSettings leaves out the configurations, so they are loaded here from the remembered
// names. Without the second call, a default for the configurations would not show up and would be
// lost on saving.
void TfrmProjectOptions::ReloadAfterDefaults(const TSBOMGenerationSettings& AWork)
{
    LoadFromSettings(AWork);
    LoadConfigurations(FAvailableConfigs, AWork.Configurations);
}

void TfrmProjectOptions::chkFileInfoFieldClick()
{
    UpdateFileInfoFields();
}

// A ticked box means that the value is read from the compiled file, so the field and its caption
// are disabled. The text in the field is kept.
void TfrmProjectOptions::UpdateFileInfoFields()
{
    const std::pair<TCheckBox*, TEdit*> fields[] = {{&chkNameFromFI, &edtProjectName},
                                                    {&chkVersionFromFI, &edtProjectVersion},
                                                    {&chkCompanyFromFI, &edtCompanyName},
                                                    {&chkCopyrightFromFI, &edtCopyright}};
    for (const auto& [check, edit] : fields) {
        CaptionOf(*edit).SetEnabled(!check->Checked());
        edit->SetEnabled(!check->Checked());
    }
}

void TfrmProjectOptions::btnBrowseClick()
{
    const auto current = Trim(edtOutputDir.Text());
    // Starts in the folder typed so far. Cancelling returns nothing and leaves the field
    // unchanged.
    if (const auto folder = SelectDirectory(Loc::Text("ProjectOptions.SelectOutputDir", "Output directory"), current))
        edtOutputDir.SetText(*folder);
}

// The order matters for the user: the second check runs only when the first finds nothing, so one
// OK click brings up one kind of problem and one tab.
bool TfrmProjectOptions::Accept()
{
    return !RefuseSecurityProblems() && !RefuseUnstorableItems();
}

bool TfrmProjectOptions::RefuseSecurityProblems()
{
    const auto problems = Security.ShowProblems();
    if (problems.empty())
        return false;
    // The security group sits on the references tab, which must be the active page before one of
    // its fields can take the focus.
    pgcMain.SetActivePage(&tabReferences);
    Security.FocusFirstProblem(problems);
    return true;
}

bool TfrmProjectOptions::RefuseUnstorableItems()
{
    // Ties each frame to the tab to show and to the name used in the message. The supplier is
    // checked first, and the first problem ends the check, so the user sees a single message per
    // attempt.
    const std::tuple<TfrmSBOMEntityFrame*, TTabSheet*, std::string> parties[] = {
        {&SupplierFrame, &tabSupplier, "supplier"}, {&ManufacturerFrame, &tabManufacturer, "manufacturer"}};
    for (const auto& [frame, tab, name] : parties)
        if (const auto problem = UnstorableItemOf(frame->GetEntity(), name); !problem.empty()) {
            pgcMain.SetActivePage(tab);
            ShowMessageBox(problem, mtWarning);
            return true;
        }
    // Reached only when both parties can be stored. The type is checked because it is saved as
    // part of a separated text; the message shows it trimmed.
    for (const auto& ref : ReferencesFrame.GetRefs())
        if (!IsStorableRefType(ref.RefType)) {
            pgcMain.SetActivePage(&tabReferences);
            ShowMessageBox(Loc::Format("ProjectOptions.RefTypeSeparator", RefTypeSeparatorText, "externalReferences",
                                       Trim(ref.RefType)),
                           mtWarning);
            return true;
        }
    return false;
}

// Entry point for the dialog. A missing IDE service is logged as an error, whereas having no
// active project simply ends the call without a message.
void ShowProjectSettings()
{
    const auto modules = GetModuleServices();
    if (!modules) {
        LOG.Log(Loc::FormatBoth("Log.SettingsNotShown",
                                "SBOM project settings not shown - the IDE does not provide IOTAModuleServices"),
                llError);
        return;
    }
    const auto project = modules->GetActiveProject();
    if (!project)
        return;
    auto settings = LoadSBOMSettings(project.Get());
    TfrmProjectOptions dialog;
    const auto file = project->GetFileName();
    dialog.SetCaption(Loc::Format("ProjectOptions.Caption", "SBOM Settings - %s", ExtractFileName(file)));
    dialog.LoadFromSettings(settings);
    // Must come before ShowModal: SaveToSettings reads the ticks from this list, so an unfilled
    // list would overwrite the stored configurations with an empty text.
    dialog.LoadConfigurations(BuildableConfigurationNames(*project), settings.Configurations);
    if (dialog.ShowModal() != mrOk)
        return;
    // Writes into the settings loaded above, so members the dialog does not edit keep their
    // values.
    dialog.SaveToSettings(settings);
    SaveSBOMSettings(project.Get(), settings);
    TDelphiMapOption mapOption(project);
    // Runs before the project is saved, so that the SBOM settings and a changed MAP option reach
    // the project file with the same save.
    const auto mapResults = mapOption.EnsureForSettings(settings);
    // The condition tests whether a failure exists, not whether it has a text; an empty reason
    // still counts as a failure. The message then shows only the file name, without a second
    // paragraph.
    if (const auto failure = SaveProject(*project)) {
        auto text = Loc::Format("ProjectOptions.SaveFailed",
                                "The settings were set in the project, but saving the project file failed: %s", file);
        if (!failure->empty())
            text += "\n\n" + *failure;
        ShowMessageBox(text, mtError);
        return;
    }
    // Logged only once the save has succeeded, so the log does not report an option that never
    // reached the project file. Results with an empty WrittenTo are passed over.
    for (const auto& result : mapResults)
        if (!result.WrittenTo.empty())
            PluginLogInfo(Loc::FormatBoth("Log.MapSet", "MAP option set for SBOM generation: %s", result.AsText()));
    for (const auto& problem : mapOption.SavedProblems(mapResults))
        PluginLogWarning(Loc::FormatBoth("Log.MapNoEffect", "MAP option does not take effect: %s", problem));
}

} // namespace Kelm::Sbom
