// The tabs General, Supplier, Manufacturer and External References of the SBOM editor: the main component
// (metadata.component), the document's manufacturer and the BSI properties, both ways between controls and document.
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "platform/os/Path.h"
#include "platform/runtime/ScopeGuard.h"
#include "platform/runtime/Text.h"
#include "sbom/engine/document/KelmLib.Tools.Json.h"
#include "sbom/engine/document/KelmSBom.Document.h"
#include "sbom/engine/document/KelmSBom.Properties.h"
#include "sbom/engine/document/Tools.global.Purls.h"
#include "sbom/engine/document/Tools.global.Records.h"
#include "sbom/engine/generation/Tools.SBOMMerge.h"
#include "sbom/engine/log/SbomLog.h"
#include "sbom/engine/project/SecurityContact.h"
#include "sbom/plugin/editor/Editor.SBomFile.h"
#include "sbom/plugin/frames/frame.SBOMEntity.h"
#include "sbom/plugin/frames/frame.SBOMExternalRefs.h"
#include "sbom/plugin/frames/frame.SBOMMetadata.h"
#include "sbom/plugin/ui/Tools.global.Documents.h"
#include "sbom/plugin/ui/Tools.global.StoredWords.h"
#include "sbom/plugin/ui/Tools.global.UI.h"

#include <fmt/format.h>

namespace Kelm::Sbom {
namespace {

constexpr const char* NameHint =
    "### Name\n\n`metadata.component.name` - the product this SBOM describes.\n\nThe name also builds the PURL, so "
    "changing it changes the identity of the component. An empty name means the file gets no PURL at all.";
constexpr const char* VersionHint =
    "### Version\n\n`metadata.component.version`, and the part behind the `@` of the PURL. An empty version gives a "
    "PURL without version part. No version scheme is enforced.";
constexpr const char* PurlHint =
    "### PURL\n\nDerived as `pkg:<ecosystem>/<namespace>/<name>@<version>`. Only the ecosystem is lower-cased; "
    "`generic` stands in for an empty ecosystem, and the namespace segment disappears when it is empty.\n\nThe PURL "
    "is rebuilt on every change and written to `component.purl`; an empty name gives no PURL.";
constexpr const char* SerialHint =
    "### Serial number\n\nThe `serialNumber` (`urn:uuid:...`) cannot be edited. A file without one gets one, and it "
    "is renewed whenever the file is saved from this view, because a saved file is a new BOM.";
constexpr const char* SecurityEmailHint =
    "### Security contact: e-mail\n\nThe address where vulnerabilities in this component can be reported. It is "
    "saved as the security contact of the main component.";
constexpr const char* SecurityUrlHint =
    "### Security contact: web address\n\nPage where vulnerabilities can be reported, or where the policy on "
    "coordinated vulnerability disclosure is published. Starts with https:// or http://.";
constexpr const char* SecurityTxtHint =
    "### URL of security.txt\n\nThe security.txt (RFC 9116) of the component's creator, usually "
    "`https://example.com/.well-known/security.txt` of its web site. Starts with https://.";
constexpr const char* ManufacturerInfo =
    "Manufacturer = the author/creator of this SBOM data (NTIA \"Author of SBOM Data\"). Should be set; if left "
    "empty, no manufacturer entry is written to metadata.";

/// The two values of a BSI property, yes before no.
using TBsiChoice = std::span<const TStoredWord, 2>;

/// A main component whose bom-ref is its purl, as a generated one's is, is renamed with a rebuilt purl, and so are the
/// references to it: else the bom-ref would name a product that the document no longer describes.
void FollowPurlWithBomRef(TJson& ADocument, TJson& AMain, const std::string& AOldPurl, const std::string& ANewPurl)
{
    const auto oldRef = AMain["bom-ref"].Text();
    if (oldRef.empty() || oldRef != AOldPurl || ANewPurl.empty() || ANewPurl == oldRef)
        return;
    AMain.Set("bom-ref", TJson(ANewPurl));
    ReplaceComponentReferences(ADocument, {oldRef}, ANewPurl);
}

/// Removes the member and appends it again for a value that is not empty, so an edited member moves to the end.
void PutMemberOrRemove(TJson& AObject, std::string_view AKey, const std::string& AValue)
{
    AObject.Remove(AKey);
    if (!AValue.empty())
        AObject.Add(std::string(AKey), TJson(AValue));
}

// Returns the value of the first property with this name, ignoring case. AFound is raised, not
// set, and also for a property whose value is empty, so a caller can run several lookups on one
// counter and learn whether any of the names was present.
std::string PropertyValue(const TJson* AProperties, std::string_view AName, int& AFound)
{
    if (!AProperties)
        return {};
    for (const auto& entry : ObjectsOf(*AProperties))
        if (SameText(entry["name"].Text(), AName)) {
            ++AFound;
            return entry["value"].Text();
        }
    return {};
}

/// The combo lists the empty choice before the captions of AChoice.
void SelectValue(TComboBox& ACombo, TBsiChoice AChoice, const std::string& AStored)
{
    // Item 0 is the empty choice, so AChoice[0] is item 1 and AChoice[1] is item 2. A stored value
    // that matches neither shows as empty, and SelectedValue then gives an empty string for it.
    for (int index = 0; index < static_cast<int>(AChoice.size()); ++index)
        if (SameText(AChoice[index].Stored, AStored)) {
            ACombo.SetItemIndex(index + 1);
            return;
        }
    ACombo.SetItemIndex(0);
}

std::string SelectedValue(const TComboBox& ACombo, TBsiChoice AChoice)
{
    // Reverses the shift of SelectValue: item 2 gives AChoice[1]. Item 0 and -1, no selection,
    // both give an empty string.
    const int index = ACombo.ItemIndex();
    return index >= 1 && index <= static_cast<int>(AChoice.size()) ? std::string(AChoice[index - 1].Stored) : "";
}

/// What the purl says the ecosystem is: its type as written, or "generic".
std::string EcosystemOf(const std::string& APurl)
{
    // For "pkg:npm/left@1" the slash is at 7, so the three characters from 4 on give "npm". In
    // "pkg:/left" the slash is at 4, the type is empty and the result is "generic".
    const auto slash = APurl.find('/');
    if (APurl.starts_with("pkg:") && slash != std::string::npos && slash > 4)
        return APurl.substr(4, slash - 4);
    return "generic";
}

/// Chooses the value that the program's facts give for a property not yet chosen.
void ProposeFact(TComboBox& ACombo, TSBOMTriState AFact)
{
    // A choice already made wins over the file name, and an unknown fact leaves the combo empty.
    // Items 1 and 2 are yes and no, which holds because each TBsiChoice lists yes first.
    if (ACombo.ItemIndex() > 0 || AFact == tsUnknown)
        return;
    ACombo.SetItemIndex(AFact == tsYes ? 1 : 2);
}

} // namespace

void TfrmFileEditorFrame::LayOutTabs()
{
    // These captions show document data, in which an ampersand is a plain character and not the
    // mark of an accelerator key.
    valSerial.SetShowAccelChar(false);
    valPurl.SetShowAccelChar(false);
    // The package URL grows with the name; cut, it leaves the view as wide as its window.
    valPurl.SetEllipsisPosition(epEndEllipsis);
    lblManufacturerInfo.SetCaption(ManufacturerInfo);
    lblManufacturerInfo.SetWordWrap(true);
    const std::pair<TControl*, const char*> hints[] = {{&edtName, NameHint},
                                                       {&edtVersion, VersionHint},
                                                       {&valPurl, PurlHint},
                                                       {&valSerial, SerialHint},
                                                       {&Security.Email, SecurityEmailHint},
                                                       {&Security.Url, SecurityUrlHint},
                                                       {&Security.SecurityTxt, SecurityTxtHint}};
    for (const auto& [control, hint] : hints)
        control->SetHint(hint);
    for (auto* combo : {&cmbBsiExecutable, &cmbBsiArchive, &cmbBsiStructured}) {
        // A pure drop-down list takes no typed text, so the item index alone tells the value and
        // SelectedValue need not look at the text.
        combo->SetStyle(csDropDownList);
        combo->SetMinSize(160, 0);
    }
    tabGeneral.SetLayout(
        Column({Fields({{lblSerial, valSerial}, edtName, edtVersion, edtCopyright, {lblPurl, valPurl}}), chkBsiProfile,
                Fields({{CaptionOf(cmbBsiExecutable), AtLeft(cmbBsiExecutable)},
                        {CaptionOf(cmbBsiArchive), AtLeft(cmbBsiArchive)},
                        {CaptionOf(cmbBsiStructured), AtLeft(cmbBsiStructured)},
                        edtBsiFilename,
                        edtBsiEffLicence}),
                Grow(FMetadataFrame)}));
    tabSupplier.SetLayout(Column({Grow(FSupplierFrame)}));
    tabManufacturer.SetLayout(Column({lblManufacturerInfo, Grow(FManufacturerFrame)}));
    gbSecurity.SetLayout(Security.ProblemsBeside());
    tabExtRefs.SetLayout(Column({gbSecurity, Grow(FExtRefsFrame)}));
}

void TfrmFileEditorFrame::WireTabs()
{
    for (auto* edit : {&edtName, &edtVersion, &edtCopyright, &edtBsiFilename, &edtBsiEffLicence})
        edit->OnChange = [this] { DocumentChanged(); };
    for (auto* combo : {&cmbBsiExecutable, &cmbBsiArchive, &cmbBsiStructured})
        combo->OnChange = [this] { DocumentChanged(); };
    // The profile box has its own handler because a click also enables fields and may propose
    // values before the change is reported.
    chkBsiProfile.OnClick = [this] { chkBsiProfileClick(); };
    Security.OnChange = [this] { DocumentChanged(); };
}

void TfrmFileEditorFrame::FillBsiCombos()
{
    for (const auto& [combo, choice] : {std::pair{&cmbBsiExecutable, TBsiChoice(BsiExecutableValues)},
                                        std::pair{&cmbBsiArchive, TBsiChoice(BsiArchiveValues)},
                                        std::pair{&cmbBsiStructured, TBsiChoice(BsiStructuredValues)}}) {
        // The order matters: the empty item comes first, then the captions in the order of the
        // choice. SelectValue, SelectedValue and ProposeFact all count on it.
        combo->Items().Clear();
        combo->Items().Add("");
        AddCaptions(*combo, choice);
        combo->SetItemIndex(0);
    }
}

void TfrmFileEditorFrame::UpdateBsiControls()
{
    // Switches only the enabled state. The values stay in the controls while the box is off, so
    // ticking it again before the next load brings them back.
    const bool on = chkBsiProfile.Checked();
    for (TWinControl* field : std::initializer_list<TWinControl*>{&cmbBsiExecutable, &cmbBsiArchive, &cmbBsiStructured,
                                                                  &edtBsiFilename, &edtBsiEffLicence}) {
        field->SetEnabled(on);
        CaptionOf(*field).SetEnabled(on);
    }
}

// Gives null when there is no document or when "metadata" or "component" is missing or not an
// object; it creates nothing. The pointer leads into the document, so it has to be fetched again
// after a step that may add members above it.
TJson* TfrmFileEditorFrame::MainComponent()
{
    auto* metadata = FJson ? FJson->Find("metadata") : nullptr;
    auto* component = metadata && metadata->IsObject() ? metadata->Find("component") : nullptr;
    return component && component->IsObject() ? component : nullptr;
}

void TfrmFileEditorFrame::LoadControls()
{
    if (!FJson)
        return;
    // Holds until the method returns, on the early return too. chkBsiProfileClick reads the flag,
    // so ticking the box from here does not propose values over those that were just loaded.
    const TScopedValue loading(FLoading, true);
    // Runs before the main component is looked up, so a document without one gets a serial number
    // as well. An existing but empty member is overwritten in place; a missing one is added.
    if (FJson->Find("serialNumber") == nullptr || (*FJson)["serialNumber"].Text().empty()) {
        if (auto* serial = FJson->Find("serialNumber"))
            *serial = TJson(NewSerialNumber());
        else
            FJson->Add("serialNumber", TJson(NewSerialNumber()));
    }
    valSerial.SetCaption((*FJson)["serialNumber"].Text());
    const auto* main = MainComponent();
    if (!main)
        return;
    edtName.SetText((*main)["name"].Text());
    edtVersion.SetText((*main)["version"].Text());
    edtCopyright.SetText((*main)["copyright"].Text());
    FMetadataFrame.SetMetadata({(*main)["description"].Text(), (*main)["group"].Text(), (*main)["publisher"].Text(),
                                FirstLicenseText(*main), EcosystemOf((*main)["purl"].Text())});
    const auto& supplier = (*main)["supplier"];
    FSupplierFrame.SetEntity(supplier.IsObject() ? TSBOMSupplier::FromJson(supplier) : TSBOMSupplier());
    const auto* metadata = MetadataObject(&*FJson, false);
    // The conditional yields a temporary in both cases, a copy or an empty value, and binding it
    // to a const reference keeps it alive to the end of the method.
    const auto& manufacturer = metadata ? (*metadata)["manufacturer"] : TJson();
    FManufacturerFrame.SetEntity(manufacturer.IsObject() ? TSBOMSupplier::FromJson(manufacturer) : TSBOMSupplier());
    std::vector<TSBOMExternalRef> refs;
    for (const auto& entry : ObjectsOf((*main)["externalReferences"]))
        refs.push_back({entry["type"].Text(), entry["url"].Text()});
    // The document keeps the security contact among the external references. It is split off
    // before the list goes to the frame, and ApplyControlsToJson joins the two again, the
    // contact's entries first.
    const auto security = SplitSecurityRefs(refs);
    Security.SetContact(security);
    FExtRefsFrame.SetRefs(refs);
    // One counter runs through all five lookups below. A single BSI property among them is enough
    // to tick the profile box, even with an empty value; none leaves it unticked. The box can
    // therefore be set only after the last lookup.
    int found = 0;
    const auto* properties = JsonGetArray(*main, "properties");
    SelectValue(cmbBsiExecutable, BsiExecutableValues, PropertyValue(properties, PropertyExecutable, found));
    SelectValue(cmbBsiArchive, BsiArchiveValues, PropertyValue(properties, PropertyArchive, found));
    SelectValue(cmbBsiStructured, BsiStructuredValues, PropertyValue(properties, PropertyStructured, found));
    edtBsiFilename.SetText(PropertyValue(properties, PropertyFileName, found));
    edtBsiEffLicence.SetText(PropertyValue(properties, PropertyEffectiveLicence, found));
    chkBsiProfile.SetChecked(found > 0);
    // Called directly, so the fields are right even when the box already had this state and
    // setting it triggers no click.
    UpdateBsiControls();
    // Comes last because it reads the name, the version and the metadata frame. The caption shows
    // the derived purl, which can differ from the stored one until ApplyControlsToJson writes it.
    valPurl.SetCaption(DerivePurl());
}

std::string TfrmFileEditorFrame::DerivePurl() const
{
    const auto name = Trim(edtName.Text());
    if (name.empty())
        return {};
    const auto metadata = FMetadataFrame.GetMetadata();
    const auto type = LowerCase(metadata.Ecosystem.empty() ? std::string("generic") : metadata.Ecosystem);
    return JoinPurl(type, PercentEncodeNamespace(metadata.Namespace), PurlEncodeName(name), Trim(edtVersion.Text()));
}

// Writes the controls back into the document, member by member. Without a main component nothing
// is written, not even the manufacturer or a raised specVersion.
void TfrmFileEditorFrame::ApplyControlsToJson()
{
    auto* main = MainComponent();
    if (!main)
        return;
    if (std::string old; EnsureSpecVersion(*FJson, old)) {
        LOG.Log(Loc::FormatBoth(
            "Log.EditorSpecRaised", "[SBOM Editor] %s: specVersion %s raised to %s", ExtractFileName(FFileName),
            old.empty() ? Loc::FormatBoth("Log.NoSpecVersion", "(none)") : Loc::Untranslated(old), "1.7"));
        // Raising the version edits the document's top level, which can move its members, so the
        // pointer from before may no longer be valid.
        main = MainComponent();
    }
    PutMemberOrRemove(*main, "name", edtName.Text());
    PutMemberOrRemove(*main, "version", edtVersion.Text());
    PutMemberOrRemove(*main, "copyright", edtCopyright.Text());
    const auto metadata = FMetadataFrame.GetMetadata();
    PutMemberOrRemove(*main, "description", metadata.Description);
    PutMemberOrRemove(*main, "group", metadata.Namespace);
    PutMemberOrRemove(*main, "publisher", metadata.Publisher);
    // Has to be read before the new purl replaces it: FollowPurlWithBomRef compares the bom-ref
    // with the old purl to tell whether the two belonged together.
    const auto oldPurl = (*main)["purl"].Text();
    const auto purl = DerivePurl();
    PutMemberOrRemove(*main, "purl", purl);
    FollowPurlWithBomRef(*FJson, *main, oldPurl, purl);
    valPurl.SetCaption(purl);
    SetComponentLicense(*main, metadata.License);
    PutEntity(*main, "supplier", FSupplierFrame.GetEntity());
    // A copy, since the next line removes the member. MergedExternalRefs receives the old entries
    // along with the new list. When contact and frame are both empty, the member stays away
    // instead of becoming an empty array.
    const auto oldRefs = (*main)["externalReferences"];
    main->Remove("externalReferences");
    auto refs = SecurityExternalRefs(Security.Contact());
    for (auto& ref : FExtRefsFrame.GetRefs())
        refs.push_back(std::move(ref));
    if (!refs.empty())
        main->Add("externalReferences", MergedExternalRefs(oldRefs, refs));
    // The property list is built anew. Properties outside the "bsi:" names are kept in their
    // order, and the "bsi:" ones are left out and then added from the controls if the profile is
    // on. Unticking the box thus removes them from the document, and no old value remains beside a
    // new one.
    auto kept = TJson::Array();
    for (const auto& entry : ObjectsOf((*main)["properties"]))
        if (!StartsWithText(entry["name"].Text(), "bsi:"))
            kept.Append(entry);
    if (chkBsiProfile.Checked()) {
        AddPropertyOnce(kept, PropertyExecutable, SelectedValue(cmbBsiExecutable, BsiExecutableValues));
        AddPropertyOnce(kept, PropertyArchive, SelectedValue(cmbBsiArchive, BsiArchiveValues));
        AddPropertyOnce(kept, PropertyStructured, SelectedValue(cmbBsiStructured, BsiStructuredValues));
        AddPropertyOnce(kept, PropertyFileName, Trim(edtBsiFilename.Text()));
        AddPropertyOnce(kept, PropertyEffectiveLicence, Trim(edtBsiEffLicence.Text()));
    }
    main->Remove("properties");
    // Without a property left, the member stays removed rather than being written as an empty
    // array.
    if (kept.Count() > 0)
        main->Add("properties", std::move(kept));
    // The manufacturer goes last: creating "metadata" may move the members that `main` points into.
    PutEntity(*MetadataObject(&*FJson, true), "manufacturer", FManufacturerFrame.GetEntity());
}

void TfrmFileEditorFrame::chkBsiProfileClick()
{
    // Runs during loading too, since the enabled state must follow the box in either case.
    // Proposals and the change report below are for clicks by the user only.
    UpdateBsiControls();
    if (FLoading)
        return;
    // Ticking the box derives proposals from the file name for the three combos, and ProposeFact
    // fills only those still empty. With an empty file name, or when the box is unticked, no combo
    // is touched, but the change is still reported.
    if (const auto name = Trim(edtBsiFilename.Text()); chkBsiProfile.Checked() && !name.empty()) {
        const auto facts = ComponentFactsFromFileName(name);
        ProposeFact(cmbBsiExecutable, facts.IsExecutable);
        ProposeFact(cmbBsiArchive, facts.IsArchive);
        ProposeFact(cmbBsiStructured, facts.IsStructured);
    }
    DocumentChanged();
}

} // namespace Kelm::Sbom
