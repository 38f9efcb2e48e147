// The Project Info window: what the last build of the active project recorded for its SBOM, read from the build-data
// file that the engine leaves beside the program. It follows the IDE's active project, platform and configuration by
// polling, reloads when the file changes on disk, and adds two facts the file cannot know: whether the project still
// asks for SBOMs, and the last failed generation. It never scans or generates anything. Main thread only.
#pragma once

#include "common/ide/Kelm.OTAHelper.BaseFrame.h"
#include "common/ide/Kelm.OTAHelper.DockableForm.h"
#include "common/monitor/KelmLib.FileSystemMonitor.h"
#include "common/monitor/KelmLib.SettledChanges.h"
#include "platform/ide/Project.h"
#include "platform/os/Files.h"
#include "platform/runtime/Json.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/LabeledControl.h"
#include "platform/ui/Labels.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Pages.h"
#include "platform/ui/Timer.h"
#include "sbom/plugin/ui/Tools.global.UI.h"

#include <array>
#include <optional>

namespace Kelm::Sbom {

/// What the project says now, beside what the last build wrote.
struct TProjectInfoLiveState
{
    bool Enabled = false;
    std::string Configurations; ///< ";"-separated, trimmed.
    std::string SkippedConfig;  ///< The active configuration when generation is on, but not for it.
    std::string Failure;        ///< The last failed generation of project, platform and configuration.

    bool operator==(const TProjectInfoLiveState&) const = default;
};

/// Which version of the build-data file is shown. A rename onto the file gives it a new identity, so a rewrite within
/// the file system's time resolution still counts as a change.
struct TDataFileStamp
{
    std::string Path;
    TFileTime Modified{};
    TFileIdentity Identity;

    bool operator==(const TDataFileStamp&) const = default;
};

/// A fact of the Info tab: its caption in bold, and below it the value, which shows an "&" as it is.
struct TInfoFact
{
    TInfoFact(TComponent& AOwner, const TCaptionRow& ACaption, const std::string& AValueName);
    TInfoFact(const TInfoFact&) = delete;
    TInfoFact& operator=(const TInfoFact&) = delete;

    TLabel& Caption;
    TLabel& Value;
};

class TfrmEditorDPKFrame : public TBaseFrame
{
public:
    explicit TfrmEditorDPKFrame(TComponent* AOwner = nullptr);
    ~TfrmEditorDPKFrame() override;

    void ShowEmpty();

    TPanel& pnlWarning = Make<TPanel>("pnlWarning");
    TLabel& lblWarning = Make<TLabel>(
        "lblWarning", "SBOM generation is disabled for this project. Enable it in Kelm → SBOM → Project Settings.");
    TPanel& pnlTop = Make<TPanel>("pnlTop");
    TLabel& lblProjectName = Make<TLabel>("lblProjectName", "No project loaded");
    TButton& btnOpenSBOM = Make<TButton>("btnOpenSBOM", "SBOM");
    TPageControl& pgcMain = Make<TPageControl>("pgcMain");
    TTabSheet& tabPackages = pgcMain.AddPage("tabPackages", "Packages");
    TTabSheet& tabModules = pgcMain.AddPage("tabModules", "Modules");
    TTabSheet& tabDLLs = pgcMain.AddPage("tabDLLs", "DLL Imports");
    TTabSheet& tabInfo = pgcMain.AddPage("tabInfo", "Info");
    TListView& lvPackages = Make<TListView>("lvPackages");
    TListView& lvModules = Make<TListView>("lvModules");
    TListView& lvDLLs = Make<TListView>("lvDLLs");
    /// The facts scroll, so that a low pane is not made higher by them.
    TScrollBox& sbxInfo = Make<TScrollBox>("sbxInfo");

    TInfoFact Timestamp{*this, {"lblTimestampCaption", "Build Timestamp:"}, "lblTimestamp"};
    TInfoFact OutputFile{*this, {"lblOutputFileCaption", "Output File:"}, "lblOutputFile"};
    TInfoFact SbomFile{*this, {"lblSBOMFileCaption", "SBOM File:"}, "lblSBOMFile"};
    TInfoFact Product{*this, {"lblProductCaption", "Product Name:"}, "lblProduct"};
    TInfoFact Version{*this, {"lblVersionCaption", "Version:"}, "lblVersion"};
    TInfoFact Company{*this, {"lblCompanyCaption", "Company:"}, "lblCompany"};
    TInfoFact Copyright{*this, {"lblCopyrightCaption", "Copyright:"}, "lblCopyrightVal"};

    TTimer& tmrIdeState = Make<TTimer>("tmrIdeState");

    TPopupMenu& pmPackages = Make<TPopupMenu>("pmPackages");
    TMenuItem& miViewSBOM = pmPackages.Items().Add("miViewSBOM", "View SBOM");
    TMenuItem& miCreateSBOM = pmPackages.Items().Add("miCreateSBOM", "Create Package SBOM");
    TMenuItem& miCreateVirtualSBOM = pmPackages.Items().Add("miCreateVirtualSBOM", "Create virtual Package SBOM");
    TMenuItem& miPkgSep = pmPackages.Items().AddSeparator("miPkgSep");
    TMenuItem& miPkgShowInExplorer = pmPackages.Items().Add("miPkgShowInExplorer", "Show in Explorer");
    TPopupMenu& pmModules = Make<TPopupMenu>("pmModules");
    TMenuItem& miModShowInExplorer = pmModules.Items().Add("miModShowInExplorer", "Show in Explorer");
    TPopupMenu& pmDLLs = Make<TPopupMenu>("pmDLLs");
    TMenuItem& miDLLShowInExplorer = pmDLLs.Items().Add("miDLLShowInExplorer", "Show in Explorer");

protected:
    void ThemeApplied() override;

private:
    // Following the IDE and the disk
    void LayOut();
    void PollIdeState();
    TProjectInfoLiveState ReadLiveState(const IOTAProject& AProject, const std::string& APlatform,
                                        const std::string& AConfig, bool AHasConfig) const;
    void SwitchProject(const std::string& AProjectFile, const std::string& APlatform, const std::string& AConfig);
    void WatchOutputFolders();
    void UnwatchFolders();
    void FolderChanged(IFileSystemMonitor& ASender, const std::string& APath, TFileChangeType AChangeType);
    /// True when APath is a watched folder, which has gone.
    bool FolderGone(const std::string& APath);
    void ChangesSettled();
    void ReloadIfChanged();
    void LoadDataFile(const std::string& APath);
    void ClearProject();
    void ClearData();

    // Showing
    /// In the order of the tab.
    std::array<TInfoFact*, 7> InfoFacts();
    void ShowData();
    void SetArrays(const TJson* APackages, const TJson* AModules, const TJson* ADlls);
    void FillInfoTab();
    void UpdateWarning();
    void UpdateOpenButton();
    void btnOpenSBOMClick();

    // The lists and their menus
    void BuildLists();
    void BuildMenus();
    void AddExternalReferencesItem();
    static void AddColumns(TListView& AList, std::initializer_list<std::pair<const char*, int>> AColumns);
    /// The element behind a visual row, when it is an object of the loaded array.
    static const TJson* RowElement(const TJson* AArray, const TLVJsonSortHelper& AHelper, int ARow);
    void lvPackagesData(TListItem& AItem) const;
    void lvModulesData(TListItem& AItem) const;
    void lvDLLsData(TListItem& AItem) const;
    void pgcMainChange();
    void lvPackagesInfoTip(TListItem& AItem, std::string& ATip) const;
    const TJson* SelectedPackage() const;
    const TJson* SelectedDll() const;
    void pmPackagesPopup();
    void pmModulesPopup();
    void pmDLLsPopup();
    void miViewSBOMClick();
    void miCreateSBOMClick();
    void miCreateVirtualSBOMClick();
    void miPkgShowInExplorerClick();
    void miModShowInExplorerClick();
    void miDLLShowInExplorerClick();
    void ExternalRefClick(const TMenuItem& AItem);

    TMenuItem* FmiExtRefs = nullptr;
    TLVJsonSortHelper FPkgSortHelper{lvPackages,
                                     {"", "packageName", "version", "kind", "license", "publisher", "purl"}};
    TLVJsonSortHelper FModSortHelper{lvModules, {"", "moduleName", "packageName", "filePath"}};
    TLVJsonSortHelper FDLLSortHelper{
        lvDLLs,
        {"", "dllName", "category", "delayed", "filePath", "companyName", "productName", "fileVersion", "copyright"}};
    TRef<IFileSystemMonitor> FFsMon;
    TSettledChanges FChanges;
    TStringArray FWatchedDirs;
    bool FOutputWatched = false;
    std::string FStateKey;
    std::string FProjectFile;
    std::string FDataFile;
    bool FPendingResolve = false;
    bool FPendingReload = false;
    std::optional<TJson> FDataJson;
    /// Empty until a version of the file was read.
    TDataFileStamp FLoaded;
    std::string FSBOMFile;
    bool FSBOMEnabled = false;
    TProjectInfoLiveState FLive;
    const TJson* FPkgArr = nullptr;
    const TJson* FModArr = nullptr;
    const TJson* FDllArr = nullptr;
    int FUnresolvedCount = 0;
    bool FNoModuleServicesReported = false;
};

/// The dock window; its lists keep no layout in the IDE's desktop.
class TfrmEditorDPK : public TDockableFormBase<TfrmEditorDPK, TfrmEditorDPKFrame>
{
public:
    std::string GetCaption() override;
    std::string GetIdentifier() override { return "KelmSBOMProjectEditor"; }
};

/// The text of the "Category" column; empty for a number the engine does not know.
std::string DLLCategoryName(int ACategory);
/// A package's kind as the lists show it.
std::string PackageKindCaption(const std::string& AKind);

} // namespace Kelm::Sbom
