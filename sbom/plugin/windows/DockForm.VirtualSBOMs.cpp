/*
 * Fills a list with one row for each file in the virtual SBOM index and matches it with the
 * component entry that resolves to it. LoadList clears the list and reads folder and entries anew;
 * the constructor, the menu and the settled folder changes all go through it. A row carries its
 * file's path as data, and the menu actions get their file from there through SelectedFile. The
 * watch handlers only put paths into FChanges, whose callback does the reload, and the destructor
 * takes the watches off again.
 */
#include "sbom/plugin/windows/DockForm.VirtualSBOMs.h"

#include "common/ide/Kelm.OTAHelper.Loc.Controls.h"
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/runtime/TimeLimits.h"
#include "sbom/engine/document/Tools.global.FileNames.h"
#include "sbom/engine/environment/Tools.global.DataFolder.h"
#include "sbom/engine/environment/Tools.global.VirtualSboms.h"
#include "sbom/engine/log/SbomLog.h"
#include "sbom/plugin/SBOM.EngineLog.h"
#include "sbom/plugin/SBOM.IdeFiles.h"
#include "sbom/plugin/dialogs/form.ComponentVirtualSBOM.h"
#include "sbom/plugin/ui/Tools.DM.h"
#include "sbom/plugin/ui/Tools.global.Explorer.h"

namespace Kelm::Sbom {
namespace {

// A file rewritten in place keeps its name, so an edit of package-map.json is noticed through the
// last-write flag.
constexpr std::uint8_t WatchFilter = nfFileName | nfLastWrite;

/// The items that show only with a selected row.
constexpr const char* RowItems[] = {"miViewSBOM", "miSep1", "miDelete"};

} // namespace

// Goes through all entries without stopping at a match: if the first and the third both resolve to
// AFile, the third is returned. Empty when none does.
std::optional<TComponentEntry> FindEntryByVirtualSBOM(const std::string& AFile,
                                                      const std::vector<TComponentEntry>& AEntries,
                                                      const TVirtualSBOMIndex& AIndex)
{
    std::optional<TComponentEntry> found;
    for (const auto& entry : AEntries) {
        // An entry with a problem text is passed over before the lookup, so it cannot show up as
        // the one a file serves.
        if (!ComponentEntryProblem(entry).empty())
            continue;
        if (const auto file = FindVirtualSBOMFor(entry, AIndex); file && SameFile(*file, AFile))
            found = entry;
    }
    return found;
}

// The columns and the menu are ready before the first LoadList, and LocalizeComponents comes last,
// when the menu items exist. The list also works without the watches, which may fail to start.
TfrmStaticEditorFrame::TfrmStaticEditorFrame(TComponent* AOwner)
    : TBaseFrame(AOwner), FChanges(TimeLimits::Sbom::ListReload.Value(), [this] {
          // The taken paths are not looked at, because LoadList rebuilds the whole list whichever
          // file changed.
          FChanges.Take();
          LoadList();
      })
{
    SetName("frmStaticEditorFrame");
    PrepareFolderList(lvVirtualSBOM, pmVirtualSBOM, FSortHelper,
                      {{"Name", 200}, {"Version", 100}, {"PURL", 400}, {"Component", 250}}, RowItems);
    lvVirtualSBOM.SetHint("### Virtual SBOMs\n\nThe hand-kept SBOMs of the data folder's `VirtualSBOM` folder. Each "
                          "stands in for a package that ships no SBOM of its own; generation finds it by the "
                          "component's name or purl.\n\n**Component** names the component entry of the package map "
                          "that resolves to the file, if one does.\n\nThe list follows the folder and "
                          "`package-map.json` by itself.");
    BuildMenu();
    SetLayout(Column({Grow(lvVirtualSBOM)}).Margin(0));
    LoadList();
    WatchSbomFolders();
    LocalizeComponents(*this);
}

TfrmStaticEditorFrame::~TfrmStaticEditorFrame()
{
    // The handlers are bound to this object, so they must come off before it is gone. FFsMon is
    // null if WatchSbomFolders gave up early, and a folder's name is empty if its registration
    // failed.
    if (FFsMon) {
        if (!FWatchedDir.empty())
            FFsMon->RemoveDirectory(FWatchedDir,
                                    TMonitorChangeHandler::Of<&TfrmStaticEditorFrame::VirtualSBOMFolderChanged>(this));
        if (!FWatchedDataDir.empty())
            FFsMon->RemoveDirectory(FWatchedDataDir,
                                    TMonitorChangeHandler::Of<&TfrmStaticEditorFrame::DataFolderChanged>(this));
        FFsMon = nullptr;
    }
}

// The names miViewSBOM, miSep1 and miDelete also stand in RowItems, so a renamed item must be
// changed there too.
void TfrmStaticEditorFrame::BuildMenu()
{
    auto& menu = pmVirtualSBOM.Items();
    menu.Add("miNewFromComponent", "New from Component Entry...", [this] { miNewFromComponentClick(); });
    menu.AddSeparator("miSep0");
    menu.Add("miViewSBOM", "View SBOM", [this] { miViewSBOMClick(); });
    menu.Add("miShowInExplorer", "Show in Explorer", [this] { miShowInExplorerClick(); }).SetImageIndex(siExplorer);
    menu.AddSeparator("miSep1");
    menu.Add("miDelete", "Delete", [this] { miDeleteClick(); });
    menu.AddSeparator("miSep2");
    menu.Add("miRefreshAll", "Refresh All", [this] { LoadList(); });
}

void TfrmStaticEditorFrame::LoadList()
{
    lvVirtualSBOM.Clear();
    // One index and one reading of the entries serve the whole pass, so all rows show the same
    // state.
    const TVirtualSBOMIndex index(GetVirtualSBOMDir());
    const auto entries = GetComponentEntries();
    for (const auto& file : index.Entries()) {
        // An entry "Foo" with the root "C:\Lib" gives the text "Foo (C:\Lib)"; a file that no
        // entry resolves to gets an empty column.
        const auto entry = FindEntryByVirtualSBOM(file.FilePath, entries, index);
        AddFolderRow(lvVirtualSBOM, {file.Core.NameOrFileName(file.FilePath), file.Core.Version, file.Core.Purl,
                                     entry ? entry->DisplayName() + " (" + entry->Root + ")" : std::string()})
            .Data = TVirtualSBOMItemData{file.FilePath};
    }
    // The rows were added in the order of the index, so the sorting has to be applied again after
    // each fill.
    FSortHelper.Reapply();
}

std::string TfrmStaticEditorFrame::SelectedFile() const
{
    const auto* row = lvVirtualSBOM.Selected();
    // The pointer form of any_cast gives null for missing or foreign data instead of throwing.
    const auto* data = row ? std::any_cast<TVirtualSBOMItemData>(&row->Data) : nullptr;
    return data ? data->FilePath : std::string();
}

void TfrmStaticEditorFrame::miNewFromComponentClick()
{
    // Reloads at once and does not count on the folder watch, which may not be running.
    if (TfrmComponentVirtualSBOM::Execute())
        LoadList();
}

void TfrmStaticEditorFrame::miViewSBOMClick()
{
    // A row can outlast its file until the next reload, hence the check on disk.
    if (const auto file = SelectedFile(); !file.empty() && FileExists(file))
        OpenFileInIde(file);
}

void TfrmStaticEditorFrame::miShowInExplorerClick()
{
    const auto file = SelectedFile();
    // Works without a selection by showing the folder itself, which is why this item is not among
    // RowItems.
    ShowInExplorer(file.empty() ? GetVirtualSBOMDir() : file);
}

void TfrmStaticEditorFrame::miDeleteClick()
{
    const auto file = SelectedFile();
    if (file.empty())
        return;
    ConfirmAndDeleteFiles(
        Loc::Format("VirtualSBOMs.ConfirmDelete", "Delete \"%s\"?", ExtractFileName(file)), {file}, "Virtual SBOMs",
        [this] { LoadList(); },
        [](const std::string& AErrors) {
            return Loc::Format("VirtualSBOMs.DeleteFailed", "The virtual SBOM could not be deleted:%s", AErrors);
        });
}

// Remembers a folder only after the monitor has accepted it, so the destructor removes just what
// was registered.
void TfrmStaticEditorFrame::WatchSbomFolders()
{
    const auto folder = GetVirtualSBOMDir();
    if (folder.empty())
        return;
    try {
        // The folder may not exist before the first virtual SBOM, and it is made here so that
        // there is something to watch.
        ForceDirectories(folder);
    } catch (const std::exception& error) {
        LOG.Log(Loc::FormatBoth("Log.WatchNoFolder", "VirtualSBOM watch: cannot create directory %s: %s", folder,
                                EngineErrorText(error)),
                llWarning);
        // Neither folder is watched after this; the list then changes only through its menu.
        return;
    }
    if (!FFsMon)
        FFsMon = NewFileSystemMonitor();
    if (FFsMon->AddDirectory(folder, false,
                             TMonitorChangeHandler::Of<&TfrmStaticEditorFrame::VirtualSBOMFolderChanged>(this),
                             WatchFilter))
        FWatchedDir = folder;
    // Unlike the SBOM folder, the data folder is not created here, only watched if it exists.
    if (const auto data = GetDataDir();
        DirectoryExists(data) &&
        FFsMon->AddDirectory(data, false, TMonitorChangeHandler::Of<&TfrmStaticEditorFrame::DataFolderChanged>(this),
                             WatchFilter))
        FWatchedDataDir = data;
}

void TfrmStaticEditorFrame::VirtualSBOMFolderChanged(IFileSystemMonitor&, const std::string& APath, TFileChangeType)
{
    if (EndsWithText(APath, SbomExtension))
        FChanges.Add(APath);
}

void TfrmStaticEditorFrame::DataFolderChanged(IFileSystemMonitor&, const std::string& APath, TFileChangeType)
{
    // Other files of the data folder do not affect the list. Both handlers feed the same FChanges,
    // so a burst that touches both folders still ends in one reload.
    if (SameText(ExtractFileName(APath), "package-map.json"))
        FChanges.Add(APath);
}

std::string TfrmEditorStatic::GetCaption()
{
    return Loc::Text("Dock.VirtualSBOMs", "Virtual SBOM's List");
}

} // namespace Kelm::Sbom
