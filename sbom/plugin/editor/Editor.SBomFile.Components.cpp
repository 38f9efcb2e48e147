// The Components tab of the SBOM editor: the document's top-level components in file order, edited in a dialog, or
// merged in from another SBOM.
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "platform/os/Files.h"
#include "platform/runtime/Text.h"
#include "platform/ui/Dialogs.h"
#include "sbom/engine/document/KelmLib.Tools.Json.h"
#include "sbom/engine/document/Tools.global.Files.h"
#include "sbom/engine/environment/Tools.global.DataFolder.h"
#include "sbom/engine/generation/Tools.SBOMMerge.h"
#include "sbom/engine/log/SbomLog.h"
#include "sbom/plugin/SBOM.EngineLog.h"
#include "sbom/plugin/dialogs/form.ComponentEdit.h"
#include "sbom/plugin/dialogs/form.VirtualSBOMPicker.h"
#include "sbom/plugin/editor/Editor.SBomFile.h"
#include "sbom/plugin/ui/Tools.global.StoredWords.h"
#include "sbom/plugin/ui/Tools.global.UI.h"

namespace Kelm::Sbom {
namespace {

constexpr const char* SbomFilter = "CycloneDX JSON (*.cdx.json)|*.cdx.json";

// Goes down through nested components, so a part inside an added package loses its hashes too.
// Entries that are not objects are passed over.
void StripHashes(TJson& AComponent)
{
    AComponent.Remove("hashes");
    for (auto& nested : EditItemsOf(AComponent, "components"))
        if (nested.IsObject())
            StripHashes(nested);
}

/// A virtual SBOM describes a component in general, not the files of this build, so what it adds has no hashes.
bool MergeSBOMWithoutHashes(TJson& ATarget, const TJson& ASource)
{
    // The count before the merge marks where the added entries begin: with 5 components before and
    // 8 after, indexes 5 to 7 are stripped and the first five keep their hashes. This relies on
    // the merger appending at the end.
    const auto before = ATarget["components"].Count();
    if (!TSBOMMerger(ATarget).MergeSBOM(ASource))
        return false;
    auto added = EditItemsOf(ATarget, "components");
    for (size_t index = before; index < added.size(); ++index)
        if (added[index].IsObject())
            StripHashes(added[index]);
    return true;
}

} // namespace

void TfrmFileEditorFrame::WireComponents()
{
    auto& root = pmComponents.Items();
    root.Add("miAddManual", "Add manually...", [this] { miAddManualClick(); });
    // The import items look for a document before they open a picker, so without one the user is
    // not asked for a file that could not be merged anywhere.
    root.Add("miAddFromVirtual", "Add from Virtual SBOM...", [this] {
        if (FJson)
            if (const auto file = PickVirtualSbom())
                ImportComponentsFrom(*file, true);
    });
    root.Add("miAddFromExternal", "Add from External Module...", [this] {
        if (FJson)
            if (const auto file = PickSbomFrom(GetExternalModulesDir(),
                                               Loc::Text("Editor.SelectExternalModule", "Select External Module")))
                ImportComponentsFrom(*file, false);
    });
    root.Add("miAddFromJson", "Add from SBOM JSON file...", [this] {
        if (FJson)
            if (const auto file = PromptOpenFile({.Filter = SbomFilter}))
                ImportComponentsFrom(*file, false);
    });
    root.AddSeparator("miCompSep1");
    auto& edit = root.Add("miEditComp", "Edit...", [this] { miEditCompClick(); });
    auto& remove = root.Add("miDeleteComp", "Delete", [this] { miDeleteCompClick(); });
    pmComponents.OnPopup = [this, &edit, &remove] {
        const bool selected = lvComponents.ItemIndex() >= 0;
        edit.SetEnabled(selected);
        remove.SetEnabled(selected);
    };
    lvComponents.SetPopupMenu(&pmComponents);
    // A double-click does not pass through the popup's enabling above, so miEditCompClick checks
    // the selection itself.
    lvComponents.OnDblClick = [this] { miEditCompClick(); };
}

void TfrmFileEditorFrame::FillComponentList()
{
    lvComponents.Clear();
    const auto* components = FJson ? JsonGetArray(*FJson, "components") : nullptr;
    if (!components)
        return;
    // An entry that is not an object still gets a row, showing its raw JSON. Row n therefore stays
    // components[n], which ComponentAt and miDeleteCompClick depend on.
    for (const auto& component : components->Items()) {
        if (component.IsObject())
            lvComponents.Add(component["name"].Text(),
                             {component["version"].Text(), CaptionOfWord(ComponentTypes, component["type"].Text()),
                              component["purl"].Text()});
        else
            lvComponents.Add(component.ToString());
    }
}

// With ACreate false a missing or malformed "components" gives null and the document stays as it
// is, so looking up or deleting never adds an empty array. Manual adding passes true.
TJson* TfrmFileEditorFrame::DocComponents(bool ACreate)
{
    if (!FJson)
        return nullptr;
    if (auto* components = FJson->Find("components"); components && components->IsArray())
        return components;
    return ACreate ? &EnsureArray(*FJson, "components") : nullptr;
}

// The result points into the document's array. It holds only until the array changes or the
// document is replaced, so look it up again after a dialog instead of keeping it. Null also stands
// for a row whose entry is not an object.
TJson* TfrmFileEditorFrame::ComponentAt(int AIndex)
{
    auto* components = DocComponents(false);
    if (!components || AIndex < 0 || AIndex >= static_cast<int>(components->Count()))
        return nullptr;
    auto& component = components->EditItems()[static_cast<size_t>(AIndex)];
    return component.IsObject() ? &component : nullptr;
}

// Each edit on this tab ends here. The list is rebuilt from the array rather than patched, so the
// row numbers match the array again before the change is reported.
void TfrmFileEditorFrame::ComponentsChanged()
{
    FillComponentList();
    DocumentChanged();
}

void TfrmFileEditorFrame::miAddManualClick()
{
    if (!FJson)
        return;
    // The new component lives outside the document until the dialog is confirmed, so Cancel leaves
    // no trace. It starts with the type "library".
    auto component = TJson::Object({{"type", "library"}});
    if (!EditComponent(&component))
        return;
    DocComponents(true)->Append(std::move(component));
    ComponentsChanged();
}

void TfrmFileEditorFrame::miEditCompClick()
{
    // The dialog edits a copy: the view reads the buffer anew when it comes to the front again, which replaces the
    // document that a pointer into it would still name.
    const int index = lvComponents.ItemIndex();
    const auto* selected = ComponentAt(index);
    if (!selected)
        return;
    auto edited = *selected;
    if (!EditComponent(&edited))
        return;
    // Looked up a second time, in the document as it is after the dialog. If no object stands at
    // that index any more, the edit is dropped.
    if (auto* target = ComponentAt(index)) {
        *target = std::move(edited);
        ComponentsChanged();
    }
}

void TfrmFileEditorFrame::miDeleteCompClick()
{
    auto* components = DocComponents(false);
    const int index = lvComponents.ItemIndex();
    // Checks the range itself instead of calling ComponentAt, which gives null for entries that
    // are not objects. Such rows can thus be deleted although they cannot be edited; the question
    // then shows an empty name.
    if (!components || index < 0 || index >= static_cast<int>(components->Count()))
        return;
    auto& items = components->EditItems();
    const auto& entry = items[static_cast<size_t>(index)];
    const auto name = entry.IsObject() ? entry["name"].Text() : std::string();
    if (!Confirm(Loc::Format("Editor.ConfirmDeleteComponent", "Delete component \"%s\"?", name), mrNo))
        return;
    items.erase(items.begin() + index);
    ComponentsChanged();
}

void TfrmFileEditorFrame::ImportComponentsFrom(const std::string& APath, bool AFromVirtual)
{
    if (!FJson || APath.empty() || !FileExists(APath))
        return;
    std::optional<TJson> source;
    // A file that cannot be read or parsed throws and is both logged and shown. An empty result
    // without an exception gets the plainer message further down. In both cases the document has
    // not been touched yet.
    try {
        source = LoadJsonObject(APath);
    } catch (const std::exception& error) {
        LOG.Log(Loc::FormatBoth("Log.ImportReadError", "[SBOM Import] Read error: %s", EngineErrorText(error)),
                llError);
        ShowSbomReadFailed(error);
        return;
    }
    if (!source) {
        ShowMessageBox(Loc::Format("Sbom.NotSbomJson", "Not a valid SBOM JSON file: %s", APath), mtError);
        return;
    }
    // The merger works directly on the open document. Only entries from a virtual SBOM are
    // stripped of hashes; those from an external module or a chosen file stay as the merger adds
    // them.
    const bool merged = AFromVirtual ? MergeSBOMWithoutHashes(*FJson, *source) : TSBOMMerger(*FJson).MergeSBOM(*source);
    if (merged)
        ComponentsChanged();
    else
        ShowMessageBox(Loc::Text("Editor.NoMetaComponent", "The selected file has no metadata.component to import."),
                       mtWarning);
}

} // namespace Kelm::Sbom
