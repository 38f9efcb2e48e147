/*
 * Edits one external module, stored as a CycloneDX document and a side file that holds the name,
 * the file names and the environment flag. `Edit` fills the fields from the document, an import
 * can refill them, and `Accept` checks the name before `SaveModule` writes the document and then
 * the side file. The fields cover only the main component: saving takes a base document, from the
 * import, the disk or a new skeleton, and patches it, so the other components survive. The purl is
 * derived from name and version, and the references inside the document follow it.
 */
#include "sbom/plugin/dialogs/form.ExternalModuleEdit.h"

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/runtime/Encoding.h"
#include "platform/ui/Dialogs.h"
#include "sbom/engine/detection/imports/Tools.ExternalModules.h"
#include "sbom/engine/document/KelmLib.Tools.Json.h"
#include "sbom/engine/document/KelmSBom.Document.h"
#include "sbom/engine/document/Tools.global.FileNames.h"
#include "sbom/engine/document/Tools.global.Files.h"
#include "sbom/engine/document/Tools.global.Purls.h"
#include "sbom/engine/document/Tools.global.Records.h"
#include "sbom/engine/environment/SbomConfig.h"
#include "sbom/engine/environment/Tools.global.DataFolder.h"
#include "sbom/engine/generation/Tools.SBOMMerge.h"
#include "sbom/engine/log/SbomLog.h"
#include "sbom/engine/newfile/Tools.NewFile.h"
#include "sbom/plugin/SBOM.EngineLog.h"
#include "sbom/plugin/SBOM.IdeFiles.h"
#include "sbom/plugin/ui/Tools.global.Documents.h"
#include "sbom/plugin/ui/Tools.global.StoredWords.h"
#include "sbom/plugin/ui/Tools.global.UI.h"

#include <fmt/format.h>

namespace Kelm::Sbom {
namespace {

/// An external module is most often a library; the types offered, in order.
constexpr std::string_view ExternalModuleTypes[] = {"library", "application", "framework"};

/// The members that the fields own, in the order they are written back.
constexpr const char* TextMembers[] = {"name", "version", "purl", "publisher", "copyright", "description"};

/// Removes the member and appends it again unless the text is empty, so that an edited member moves to the end.
void SetOrRemove(TJson& AObject, std::string_view AMember, const std::string& AValue)
{
    AObject.Remove(AMember);
    if (!AValue.empty())
        AObject.Add(std::string(AMember), TJson(AValue));
}

/// The member as an object: one that is missing or of another kind becomes an empty object at the end.
TJson& EnsureObject(TJson& AObject, std::string_view AMember)
{
    if (auto* member = AObject.Find(AMember); member && member->IsObject())
        return *member;
    return AObject.Replace(AMember, TJson::Object());
}

// Null for a missing member and for one that is not a string. The pointer leads into AObject, so
// its text must be copied before that member is replaced or removed.
const std::string* TextOf(const TJson& AObject, std::string_view AMember)
{
    const auto* member = AObject.Find(AMember);
    return member && member->IsString() ? &member->AsString() : nullptr;
}

TJson LoadSbomObject(const std::string& AFile)
{
    auto document = LoadJsonObject(AFile);
    // Valid JSON of another kind, such as an array, becomes an exception, so callers handle it
    // together with read errors.
    if (!document)
        throw Exception(fmt::format("{} is not a JSON object", AFile));
    return std::move(*document);
}

} // namespace

TfrmExternalModuleEdit::TfrmExternalModuleEdit(std::string ACdxFile, std::string AMetaFile)
    : TBaseDialog("frmExternalModuleEdit"), FCdxFile(std::move(ACdxFile)), FMetaFile(std::move(AMetaFile))
{
    SetCaption("External Module");
    SetBorderStyle(bsDialog);
    // Only three types are offered, but loading and saving translate through `ComponentTypes`.
    AddCaptions(cmbType, ComponentTypes, ExternalModuleTypes);
    memDescription.SetFixedSize(0, 60);
    memDescription.SetMinSize(360, 60);
    for (auto* field :
         std::initializer_list<TControl*>{&edtName, &edtVersion, &cmbType, &edtPublisher, &edtCopyright, &cmbLicense})
        field->SetMinSize(360, 0);
    lstFiles.SetFixedSize(0, 110);
    btnAddFile.OnClick = [this] { btnAddFileClick(); };
    btnRemoveFile.OnClick = [this] { btnRemoveFileClick(); };
    btnImport.OnClick = [this] { btnImportClick(); };
    SetHints();
    SetLayout(Column({Fields({edtName,
                              edtVersion,
                              cmbType,
                              edtPublisher,
                              edtCopyright,
                              cmbLicense,
                              {AtTop(CaptionOf(memDescription)), memDescription}}),
                      CaptionOf(lstFiles), Row({Grow(lstFiles), AtTop(Column({btnAddFile, btnRemoveFile}))}),
                      chkIsExternal, Stretch(), Row({btnImport, Stretch(), btnOK, btnCancel})}));
    SetClientSize(470, 455);
    Localize();
}

// Several hints describe rules that other methods carry out: the refused name in `Accept`, the
// purl in `BuildPurl`, the names ending in ".dll" in `btnImportClick`. A change to one of those
// needs its hint changed too.
void TfrmExternalModuleEdit::SetHints()
{
    edtName.SetHint(
        "### Package name\n\nThe identity of the package: it becomes `metadata.component.name`, the `module` field of "
        "the `.meta.json`, and the entry the project settings tick.\n\nConfirming with a name another package already "
        "uses is refused - matching runs by name, and two packages sharing one would match ambiguously.\n\nThe name "
        "also builds the PURL (`pkg:generic/<name>@<version>`). Renaming an existing package therefore rewrites its "
        "PURL and, with it, `bom-ref` and every reference to it inside the file.");
    edtVersion.SetHint(
        "### Version\n\nGoes into `metadata.component.version` and into the PURL after the `@`. "
        "Optional - without it the PURL has no version part.\n\nChanging it rewrites the PURL and with "
        "it `bom-ref` and every dependency reference inside the file, so the document stays consistent.");
    cmbLicense.SetHint(
        "### License\n\nThe license of the module, stored at the main component of its SBOM. The drop-down comes from "
        "*Options > Kelm > SBOM > Licenses*; free text is allowed. An SPDX identifier or SPDX expression is stored as "
        "such, any other text as a license name.\n\nIf the text stays unchanged, the license entry stays as it is, "
        "including an SPDX expression and further licenses. A changed text replaces it as the manufacturer's "
        "statement, an empty field removes it.");
    lstFiles.SetHint(
        "### Files\n\nThe file names that tie this package to a scan; they are stored in the `.meta.json` next to the "
        "SBOM. During generation an imported DLL whose file name appears here is attributed to this package, and the "
        "package's components are merged into the project SBOM.\n\nMatching is by **file name only** and "
        "case-insensitive - a path is reduced to its last segment. Only imports that no other rule has claimed are "
        "taken, so a Windows or Delphi DLL cannot be reassigned here.");
    btnAddFile.SetHint("### Add file\n\nAsks for a single file name (for example `libmysql.dll`) and appends it; a "
                       "name already in the list is skipped.\n\nIt is a plain text entry, not a file picker - what "
                       "matters is the name the binary imports, not where the file happens to sit on this machine.");
    btnImport.SetHint(
        "### Import SBOM...\n\nTakes an existing vendor SBOM as the basis of this package. `*.json` is offered besides "
        "`*.cdx.json` because vendor files are often just called `bom.json`. The dialog fields are filled from it and "
        "the file list is pre-filled from every component whose name ends in `.dll`.\n\nA file without "
        "`metadata.component` is refused. The imported document is only written when you confirm with OK: its "
        "`components` and `dependencies` are kept, only `metadata.component` is patched with the fields above and "
        "the serial number is regenerated.");
    chkIsExternal.SetHint(
        "### Provided by the environment\n\nSets `isExternal` on this package's component (CycloneDX 1.7).\n\n**Off "
        "(default)** — the file ships with the product: it sits in the output directory and is part of what you "
        "deliver.\n\n**On** — the file is expected to be present on the target machine and is *not* delivered: a "
        "system runtime, a database client, a separately installed component.\n\nThe value is not guessed from where "
        "the file happens to lie; it is stated here and travels into the project SBOM when this package is merged "
        "into it.");
}

// Asks for the name and checks it, then leaves the rest to `Edit`. No file exists until the user
// confirms that dialog, so cancelling either step leaves nothing behind.
std::optional<std::string> TfrmExternalModuleEdit::NewModule()
{
    const auto answer = InputQuery(Loc::Text("ExternalModuleEdit.NewTitle", "New External Module"),
                                   Loc::Text("ExternalModuleEdit.NewPrompt", "Package name:"));
    const auto name = answer ? Trim(*answer) : std::string();
    // A cancelled prompt and a blank name end the same way, without a message.
    if (name.empty())
        return std::nullopt;
    // The name becomes a file name in the folder, so it must not lead out of it.
    if (auto refusal = FileNameRefusal(name); !refusal.empty()) {
        ShowMessageBox(refusal, mtWarning);
        return std::nullopt;
    }
    const auto path = CombinePath(GetExternalModulesDir(), name + std::string(SbomExtension));
    // This check must come before `Edit`, which would otherwise load the existing module for
    // editing instead of starting a new one.
    if (PathExists(path)) {
        ShowMessageBox(Loc::Format("ExternalModuleEdit.Exists", "A module named \"%s\" already exists.", name),
                       mtWarning);
        return std::nullopt;
    }
    // The side file's path is derived from the document's path, so the two stay a pair.
    if (!Edit(path, MetaFileNameFor(path)))
        return std::nullopt;
    return path;
}

// Three starting points: an existing file is loaded, a path without a file supplies only the name,
// and an empty path leaves the fields blank. True means that the user confirmed and the module was
// saved.
bool TfrmExternalModuleEdit::Edit(const std::string& ACdxFile, const std::string& AMetaFile)
{
    TfrmExternalModuleEdit dialog(ACdxFile, AMetaFile);
    dialog.FillLicenseList();
    if (!ACdxFile.empty() && FileExists(ACdxFile)) {
        try {
            dialog.LoadModule(ACdxFile);
        } catch (const std::exception& error) {
            LOG.Log(Loc::FormatBoth("Log.ExternalModuleError", "[ExternalModuleEdit] %s", EngineErrorText(error)),
                    llError);
            ShowSbomReadFailed(error);
            // The dialog is never shown for a document that could not be read, so OK cannot
            // replace that file with empty fields.
            return false;
        }
    } else if (!ACdxFile.empty()) {
        // Carries the name asked for in `NewModule` into the field, as the path was built from it.
        dialog.edtName.SetText(SbomBaseName(ACdxFile));
    }
    if (dialog.ShowModal() != mrOk)
        return false;
    // Set only when the document began as a new skeleton. The file opens after the dialog has
    // closed, so that the user can fill in the rest.
    if (dialog.FOpenAfterSave)
        OpenFileInIde(ACdxFile);
    return true;
}

void TfrmExternalModuleEdit::FillLicenseList()
{
    FillComboFromConfig(cmbLicense, "licenses");
}

void TfrmExternalModuleEdit::LoadModule(const std::string& AFile)
{
    FillFromDocument(LoadSbomObject(AFile));
    // OK writes the side file anew, so one that does not parse must not open as an empty list.
    if (FileExists(FMetaFile))
        LoadJsonObject(FMetaFile);
    // The file names come from the side file alone; the document does not add to them on loading.
    lstFiles.Items().Assign(ReadMetaFiles(FMetaFile));
    // Either source can tick the box: a component that already says true wins, and otherwise the
    // side file decides. Saving removes the flag from the component, so a module saved here
    // depends on the side file for it.
    if (!chkIsExternal.Checked())
        chkIsExternal.SetChecked(ReadMetaIsExternal(FMetaFile));
}

// Shared by loading and import. It replaces the fields of the main component and leaves the file
// list alone, since the two callers fill that differently.
void TfrmExternalModuleEdit::FillFromDocument(const TJson& ADocument)
{
    const auto* component = PrimaryComponentOf(ADocument);
    // Without a main component the fields keep what they show.
    if (!component)
        return;
    const auto core = ReadComponentCore(ADocument);
    edtName.SetText(core.Name);
    edtVersion.SetText(core.Version);
    cmbType.SetText(CaptionOfWord(ComponentTypes, (*component)["type"].Text()));
    edtPublisher.SetText((*component)["publisher"].Text());
    edtCopyright.SetText((*component)["copyright"].Text());
    memDescription.SetText((*component)["description"].Text());
    cmbLicense.SetText(FirstLicenseText(*component));
    const auto& isExternal = (*component)["isExternal"];
    // Both the boolean true and the text "true" in either case count; a number, another text or a
    // missing member clears the box.
    chkIsExternal.SetChecked((isExternal.IsBool() && isExternal.AsBool()) ||
                             (isExternal.IsString() && SameText(isExternal.AsString(), "true")));
}

void TfrmExternalModuleEdit::btnAddFileClick()
{
    const auto answer = InputQuery(Loc::Text("ExternalModuleEdit.AddFileTitle", "Add file"),
                                   Loc::Text("ExternalModuleEdit.AddFilePrompt", "File name (e.g. libmysql.dll):"));
    // Cancelling, a blank answer and a name already listed all leave the list unchanged.
    if (const auto file = answer ? Trim(*answer) : std::string(); !file.empty() && lstFiles.Items().IndexOf(file) < 0)
        lstFiles.Items().Add(file);
}

void TfrmExternalModuleEdit::btnRemoveFileClick()
{
    // The index is negative when no row is selected, and then nothing is deleted.
    if (const int index = lstFiles.ItemIndex(); index >= 0)
        lstFiles.Items().Delete(index);
}

// Reads a vendor document into the dialog without writing anything. The checks all come before the
// first change, so a refused file leaves the fields, the list and an earlier import as they were.
void TfrmExternalModuleEdit::btnImportClick()
{
    const auto file =
        PromptOpenFile({.Filter = "CycloneDX JSON (*.cdx.json)|*.cdx.json|" +
                                  Loc::Text("ExternalModuleEdit.JsonFilter", "JSON files (*.json)") + "|*.json"});
    if (!file)
        return;
    std::string raw;
    TJson document;
    try {
        // The text is kept beside the parsed document, because saving starts again from the text.
        raw = ReadUtf8File(*file);
        document = TJson::Parse(raw);
    } catch (const std::exception& error) {
        ShowSbomReadFailed(error);
        return;
    }
    if (!document.IsObject() || !PrimaryComponentOf(document)) {
        ShowMessageBox(Loc::Format("ExternalModuleEdit.NoMetaComponent",
                                   "Not a CycloneDX SBOM with metadata.component: %s", *file),
                       mtWarning);
        return;
    }
    // From here on `WriteDocument` builds on this text instead of the file on disk. A second
    // import replaces the first.
    FImportedRaw = std::move(raw);
    FillFromDocument(document);
    // New names are appended to those already listed. With components "libmysql.dll" and "zlib"
    // only the first is added, and a component without a name counts as empty and is skipped.
    for (const auto& component : ObjectsOf(document["components"])) {
        const auto* name = TextOf(component, "name");
        if (const auto trimmed = name ? Trim(*name) : std::string();
            EndsWithText(trimmed, ".dll") && lstFiles.Items().IndexOf(trimmed) < 0)
            lstFiles.Items().Add(trimmed);
    }
}

// Refuses a blank name and one that another module uses, then saves. False keeps the dialog open
// with the entries intact.
bool TfrmExternalModuleEdit::Accept()
{
    const auto name = Trim(edtName.Text());
    if (name.empty()) {
        ShowMessageBox(Loc::Text("ExternalModuleEdit.NameRequired", "Please enter a package name."), mtWarning);
        return false;
    }
    // The names inside the modules are compared, not the file names: renaming a package leaves its
    // file where it was, so "A" may live in a file named after "B". `SameFile` leaves out the
    // module being edited, which may keep its own name.
    for (const auto& module : LoadExternalModules())
        if (SameText(module.Name, name) && !SameFile(module.CdxFile, FCdxFile)) {
            ShowMessageBox(Loc::Format("ExternalModuleEdit.NameTaken",
                                       "Another external module already uses the name \"%s\" (%s).", name,
                                       ExtractFileName(module.CdxFile)),
                           mtWarning);
            return false;
        }
    return SaveModule();
}

bool TfrmExternalModuleEdit::SaveModule()
{
    try {
        // The document goes first; if that throws, the side file is not touched.
        WriteDocument();
        SaveExternalModuleMeta(FMetaFile, Trim(edtName.Text()), lstFiles.Items().ToVector(), chkIsExternal.Checked());
        return true;
    } catch (const std::exception& error) {
        LOG.Log(Loc::FormatBoth("Log.ExternalModuleNotSaved", "[External Module] %s NOT saved: %s",
                                ExtractFileName(FCdxFile), EngineErrorText(error)),
                llError);
        ShowMessageBox(Loc::Format("ExternalModuleEdit.SaveFailed", "The external module could not be saved: %s",
                                   EngineErrorText(error).Shown),
                       mtError);
        // The error ends here as false, so the user can correct the cause and press OK again.
        return false;
    }
}

// Chooses the base document, patches it and writes it. An import comes before the file on disk,
// and a skeleton is built only when there is neither.
void TfrmExternalModuleEdit::WriteDocument()
{
    TJson document;
    if (!FImportedRaw.empty()) {
        // Parsed anew on each attempt, so a second OK after a failed save starts from the vendor's
        // text and not from a document patched before.
        document = TJson::TryParse(FImportedRaw).value_or(TJson());
        if (!document.IsObject())
            return;
    } else if (FileExists(FCdxFile)) {
        // Read again instead of kept from loading, so changes made to other parts of the file
        // while the dialog was open are not lost.
        document = LoadSbomObject(FCdxFile);
    } else {
        document = TSBOMNewFile(FCdxFile).BuildRoot();
        FOpenAfterSave = true;
    }
    PatchDocument(document);
    // The folder may not exist yet when the first module is saved.
    ForceDirectories(ExtractFileDir(FCdxFile));
    WriteFileAtomic(FCdxFile, FormatJson(document, 2));
}

// Brings the main component and everything that refers to it in line with the fields. The order
// matters: old identifiers are noted, then the component is changed, and then the references are
// moved to the new purl.
void TfrmExternalModuleEdit::PatchDocument(TJson& ADocument) const
{
    // A base without `metadata` or `component` gets them as empty objects, so the steps below can
    // rely on both.
    auto& component = EnsureObject(EnsureObject(ADocument, "metadata"), "component");
    const auto* oldPurl = TextOf(component, "purl");
    const auto* oldBomRef = TextOf(component, "bom-ref");
    // These are copies, because the next step removes the old purl that the pointer leads to. Both
    // identifiers are needed, as `bom-ref` may differ from the purl; a missing one is passed as an
    // empty text.
    const TStringArray oldRefs{oldPurl ? *oldPurl : std::string(), oldBomRef ? *oldBomRef : std::string()};
    const bool hadBomRef = oldBomRef != nullptr;

    ApplyFieldsToComponent(component);
    const auto purl = BuildPurl();
    // An existing `bom-ref` takes the new purl, but a component that had none is not given one.
    if (hadBomRef)
        component.Replace("bom-ref", TJson(purl));
    ReplaceComponentReferences(ADocument, oldRefs, purl);
    // Each save gives the document a new serial number, even when no field was changed.
    ADocument.Replace("serialNumber", TJson(NewSerialNumber()));
    // The call fills in the former version for the log line; an empty one is logged as "(none)".
    if (std::string oldVersion; EnsureSpecVersion(ADocument, oldVersion))
        LOG.Log(Loc::FormatBoth("Log.ExternalModuleSpecRaised", "[External Module] %s: specVersion %s raised to %s",
                                ExtractFileName(FCdxFile),
                                oldVersion.empty() ? Loc::FormatBoth("Log.NoSpecVersion", "(none)")
                                                   : Loc::Untranslated(oldVersion),
                                "1.7"));
}

void TfrmExternalModuleEdit::ApplyFieldsToComponent(TJson& AComponent) const
{
    const auto type = WordOfCaption(ComponentTypes, Trim(cmbType.Text()));
    // CycloneDX requires a type, so an empty word falls back to "library".
    SetOrRemove(AComponent, "type", type.empty() ? std::string("library") : type);
    // These values match `TextMembers` by position, with the purl third. A member added to one
    // array needs its value at the same place in the other, or texts land under the wrong names.
    const std::string values[] = {Trim(edtName.Text()),      Trim(edtVersion.Text()),   BuildPurl(),
                                  Trim(edtPublisher.Text()), Trim(edtCopyright.Text()), Trim(memDescription.Text())};
    for (size_t i = 0; i < std::size(TextMembers); ++i)
        SetOrRemove(AComponent, TextMembers[i], values[i]);
    // The flag is kept in the side file, to which `SaveModule` passes the state of the box; a copy
    // left here could contradict it and would tick the box again on the next load.
    AComponent.Remove("isExternal");
    // The old license is still in place at this point, which lets an unchanged text keep the entry
    // as it is.
    SetComponentLicense(AComponent, cmbLicense.Text());
}

std::string TfrmExternalModuleEdit::BuildPurl() const
{
    const auto version = Trim(edtVersion.Text());
    return "pkg:generic/" + PurlEncodeName(Trim(edtName.Text())) +
           (version.empty() ? "" : "@" + PercentEncode(version));
}

} // namespace Kelm::Sbom
