// The dock window "Virtual SBOM's List": the virtual SBOMs of the data folder, with the component entry that each
// serves. It follows its folder and the data folder's package map by itself, one reload 200 ms after the last change
// of a burst. Main thread only.
#pragma once

#include "common/ide/Kelm.OTAHelper.BaseFrame.h"
#include "common/ide/Kelm.OTAHelper.ListView.h"
#include "common/monitor/KelmLib.FileSystemMonitor.h"
#include "common/monitor/KelmLib.SettledChanges.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Menus.h"
#include "sbom/engine/detection/packages/SBOM.PackageMap.h"
#include "sbom/plugin/windows/DockForm.FolderList.h"

namespace Kelm::Sbom {

/// What a row stands for.
struct TVirtualSBOMItemData
{
    std::string FilePath;
};

/// The last usable entry whose virtual SBOM is that file, as the engine would find it.
std::optional<TComponentEntry> FindEntryByVirtualSBOM(const std::string& AFile,
                                                      const std::vector<TComponentEntry>& AEntries,
                                                      const TVirtualSBOMIndex& AIndex);

class TfrmStaticEditorFrame : public TBaseFrame
{
public:
    explicit TfrmStaticEditorFrame(TComponent* AOwner = nullptr);
    ~TfrmStaticEditorFrame() override;

    TListViewHelper& ListHelper() { return FSortHelper; }
    void LoadList();

    TListView& lvVirtualSBOM = Make<TListView>("lvVirtualSBOM");
    TPopupMenu& pmVirtualSBOM = Make<TPopupMenu>("pmVirtualSBOM");

private:
    void BuildMenu();
    void miNewFromComponentClick();
    void miViewSBOMClick();
    void miShowInExplorerClick();
    void miDeleteClick();
    /// Empty without a selection.
    std::string SelectedFile() const;

    void WatchSbomFolders();
    void VirtualSBOMFolderChanged(IFileSystemMonitor& ASender, const std::string& APath, TFileChangeType AChange);
    void DataFolderChanged(IFileSystemMonitor& ASender, const std::string& APath, TFileChangeType AChange);

    TListViewHelper FSortHelper{lvVirtualSBOM};
    TRef<IFileSystemMonitor> FFsMon;
    TSettledChanges FChanges;
    std::string FWatchedDir;
    std::string FWatchedDataDir;
};

class TfrmEditorStatic : public TFolderListDock<TfrmEditorStatic, TfrmStaticEditorFrame>
{
public:
    std::string GetCaption() override;
    std::string GetIdentifier() override { return "KelmSBOMStaticEditor"; }
};

} // namespace Kelm::Sbom
