/*
 * Offers the component entries that still lack a virtual SBOM and writes one for the chosen row.
 * `Execute` fills the list, shows the dialog and hands back the path that `Accept` left in
 * `FCreatedFile`. Entries, versions and list rows run in parallel: one index addresses all three,
 * so they must be filled and cleared together. `CreateVirtualSBOM` returns either a path or a
 * refusal, and a refusal is shown while the dialog stays open for another choice.
 */
#include "sbom/plugin/dialogs/form.ComponentVirtualSBOM.h"

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/runtime/Encoding.h"
#include "sbom/engine/document/Tools.global.FileNames.h"
#include "sbom/engine/environment/Tools.global.DataFolder.h"
#include "sbom/engine/environment/Tools.global.VirtualSboms.h"
#include "sbom/engine/log/SbomLog.h"
#include "sbom/engine/newfile/Tools.NewFile.h"
#include "sbom/plugin/SBOM.EngineLog.h"
#include "sbom/plugin/SBOM.IdeFiles.h"
#include "sbom/plugin/ui/Tools.global.UI.h"

#include <fmt/format.h>

namespace Kelm::Sbom {
namespace {

constexpr const char* EntriesHint =
    "### Component entries without a virtual SBOM\n\nThe component entries (Tools > Options > Kelm > SBOM > Package "
    "Detection and the shipped ones) that no virtual SBOM matches yet. **Version** is the version on this computer: "
    "the fixed one, from the version file or from the folder name.\n\n**Create** writes a virtual SBOM with name, "
    "purl, version, licence, supplier and manufacturer of the entry and opens it in the SBOM editor to add the "
    "details. An existing file is not overwritten.";

} // namespace

TfrmComponentVirtualSBOM::TfrmComponentVirtualSBOM() : TBaseDialog("frmComponentVirtualSBOM")
{
    SetCaption("New Virtual SBOM from Component Entry");
    for (const auto& [caption, width] : {std::pair{"Name", 140}, {"purl", 170}, {"Root", 220}, {"Version", 80}})
        lvEntries.AddColumn(caption, width);
    lvEntries.HideSelection = false;
    lvEntries.SetHint(EntriesHint);
    lvEntries.SetMinSize(0, lvEntries.HeightForRows(ListMinRows));
    // A double click presses the button, so it passes through the same checks as OK.
    lvEntries.OnDblClick = [this] { btnOK.Click(); };
    btnOK.SetCaption("Create");
    for (auto* button : {&btnOK, &btnCancel})
        button->SetMinSize(80, 25);
    pnlBottom.SetLayout(Row({Stretch(), btnOK, btnCancel}).Margin(8));
    SetLayout(Column({Grow(lvEntries), pnlBottom}).Margin(0));
    SetClientSize(624, 441);
    Localize();
}

std::optional<std::string> TfrmComponentVirtualSBOM::Execute()
{
    TfrmComponentVirtualSBOM dialog;
    dialog.LoadEntries();
    // With nothing to offer, the user gets an explanation instead of an empty dialog.
    if (dialog.FEntries.empty()) {
        ShowMessageBox(Loc::Text("ComponentVSBOM.NoEntries",
                                 "There is no component entry without a virtual SBOM. Component entries are "
                                 "maintained under Tools > Options > Kelm > SBOM > Package Detection."),
                       mtInformation);
        return std::nullopt;
    }
    if (dialog.ShowModal() != mrOk)
        return std::nullopt;
    return dialog.FCreatedFile;
}

void TfrmComponentVirtualSBOM::LoadEntries()
{
    // The index is built anew from the folder on each call, so an entry whose file was created
    // earlier is no longer offered.
    FEntries = EntriesWithoutVirtualSBOM(GetComponentEntries(), TVirtualSBOMIndex(GetVirtualSBOMDir()));
    FVersions.clear();
    lvEntries.Clear();
    for (const auto& entry : FEntries) {
        // The version is resolved once and kept, so the file written later carries exactly the
        // version that the row shows.
        FVersions.push_back(ResolveEntryVersion(entry));
        lvEntries.Add(entry.Name, {entry.Purl, entry.Root, FVersions.back()});
    }
    // The first row is preselected, so OK works at once.
    if (!FEntries.empty())
        lvEntries.SetItemIndex(0);
}

bool TfrmComponentVirtualSBOM::Accept()
{
    const int row = lvEntries.ItemIndex();
    // A negative row means that nothing is selected; returning false then creates no file.
    if (row < 0 || row >= static_cast<int>(FEntries.size()))
        return false;
    const auto index = static_cast<size_t>(row);
    const auto creation = CreateVirtualSBOM(FEntries[index], FVersions[index]);
    if (!creation.Refusal.empty()) {
        ShowMessageBox(creation.Refusal, mtWarning);
        return false;
    }
    FCreatedFile = creation.Path;
    return true;
}

TfrmComponentVirtualSBOM::TCreation TfrmComponentVirtualSBOM::CreateVirtualSBOM(const TComponentEntry& AEntry,
                                                                                const std::string& AVersion)
{
    const auto name = AEntry.DisplayName();
    // The name is checked before it is joined to the folder, since it becomes part of the path.
    if (auto refusal = FileNameRefusal(name); !refusal.empty())
        return {{}, std::move(refusal)};
    const auto path = CombinePath(GetVirtualSBOMDir(), name + std::string(SbomExtension));
    if (PathExists(path))
        return {{}, Loc::Format("ComponentVSBOM.Exists", "The file %s already exists; it is not overwritten.", path)};

    TSBOMNewFile file(path);
    file.Component = {.ComponentType = "library",
                      .Name = name,
                      .Version = AVersion,
                      .License = AEntry.License,
                      .LicenseDeclared = false,
                      .Supplier = AEntry.Supplier,
                      .Purl = AVersion.empty() ? AEntry.IdentityPurl()
                                               : AEntry.IdentityPurl() + "@" + PercentEncode(AVersion)};
    file.Component.Manufacturer = AEntry.Manufacturer;
    // Stays false when `Save` throws, so an exception and a plain false end in the same refusal
    // below; the exception's text goes to the log.
    bool written = false;
    try {
        written = file.Save();
    } catch (const std::exception& error) {
        LOG.Log(Loc::FormatBoth("Log.NewFileFailed", "NewFile: Error writing file: %s", EngineErrorText(error)),
                llError);
    }
    // Success also needs the file to be on disk, so the editor is not asked to open a path that
    // does not exist.
    if (!written || !FileExists(path))
        return {{},
                Loc::Format("ComponentVSBOM.NotWritten",
                            "The virtual SBOM %s could not be written; the messages window (Kelm) names the "
                            "reason.",
                            path)};
    OpenFileInIde(path);
    return {path, {}};
}

} // namespace Kelm::Sbom
