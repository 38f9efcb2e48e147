/*
 * Shows what the last SBOM build recorded for the active IDE project and warns when SBOM output is
 * off, skipped, failed or incomplete. A timer polls the IDE for the active project, platform and
 * configuration; a change of these resolves a new data file path, watches its folder and the
 * project's, and loads the file. Folder events are gathered and end in either a fresh resolve or a
 * reload. The parsed JSON in FDataJson owns the arrays that the lists and sort helpers point into,
 * so these must be detached before it is released or replaced.
 */
#include "sbom/plugin/windows/DockForm.Project.h"

#include "common/hints/Kelm.CompLib.MdHint.h"
#include "common/ide/Kelm.OTAHelper.Loc.Controls.h"
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/ide/Kelm.OTAHelper.h"
#include "common/plugin/Kelm.Plugin.IdeServices.h"
#include "platform/ide/ProjectOptions.h"
#include "platform/os/Path.h"
#include "sbom/engine/detection/paths/Tools.PathResolver.h"
#include "sbom/engine/document/KelmLib.Tools.Json.h"
#include "sbom/engine/document/Tools.global.Files.h"
#include "sbom/engine/log/SbomLog.h"
#include "sbom/plugin/SBOM.EngineLog.h"
#include "sbom/plugin/SBOM.GenerationStatus.h"
#include "sbom/plugin/SBOM.IdeFiles.h"
#include "sbom/plugin/Tool.ProjectSettings.Ide.h"
#include "sbom/plugin/ui/Tools.DM.h"

#include <algorithm>

namespace Kelm::Sbom {
namespace {

constexpr int PollInterval = 500;
/// The quiet time that ends a burst of changes.
constexpr std::chrono::milliseconds SettleTime{100};
/// File-name and last-write changes.
constexpr std::uint8_t WatchFilter = nfFileName | nfLastWrite;
constexpr TColor WarningColor = Rgb(0xFF, 0x40, 0x40);

constexpr const char* OpenSbomHint =
    "### Open SBOM\n\nOpens the generated `.cdx.json` of the active project in the IDE editor, where the graphical "
    "SBOM editor takes over.\n\nOnly enabled while that file really exists on disk. The path is the one on the "
    "**Info** tab - it comes from the last build, not from the current project settings.";

/// Without an active configuration the project has nothing to show.
struct TActiveBuild
{
    std::string Platform;
    std::string Config;
};

// Gives nothing when the project has no configurations or none of them is active; callers then
// treat the project as having no build to show.
std::optional<TActiveBuild> ActiveBuildOf(const IOTAProject& AProject)
{
    const auto configurations = ProjectConfigurations(AProject);
    if (!configurations || !configurations->GetActiveConfiguration())
        return std::nullopt;
    return TActiveBuild{configurations->GetActivePlatformName(), configurations->GetActiveConfigurationName()};
}

// Combines path, modification time and file identity, so a file swapped for another one can be
// told apart even if the times match. Gives nothing when no facts can be read for the path.
std::optional<TDataFileStamp> StampOf(const std::string& APath)
{
    const auto facts = GetFileFacts(APath);
    if (!facts)
        return std::nullopt;
    return TDataFileStamp{APath, facts->Modified, facts->Identity};
}

} // namespace

TInfoFact::TInfoFact(TComponent& AOwner, const TCaptionRow& ACaption, const std::string& AValueName)
    : Caption(MakeCaption(AOwner, ACaption)), Value(AOwner.Make<TLabel>(AValueName))
{
    Caption.SetFontStyle({fsBold});
    // Values come from project data, so an ampersand as in "Smith & Sons" must appear as typed
    // instead of turning into an accelerator underline.
    Value.SetShowAccelChar(false);
}

// The order here is the order on the Info tab. LayOut and ShowEmpty both walk this list, so a fact
// missing from it would be neither placed nor blanked.
std::array<TInfoFact*, 7> TfrmEditorDPKFrame::InfoFacts()
{
    return {&Timestamp, &OutputFile, &SbomFile, &Product, &Version, &Company, &Copyright};
}

// The order matters at the end: ShowEmpty sets a defined blank state, and the first PollIdeState
// may then replace it with real data. Swapping the two would wipe what the poll had loaded. The
// timer starts last, once the controls and handlers are in place.
TfrmEditorDPKFrame::TfrmEditorDPKFrame(TComponent* AOwner)
    : TBaseFrame(AOwner), FChanges(SettleTime, [this] { ChangesSettled(); })
{
    SetName("frmEditorDPKFrame");
    LayOut();
    BuildLists();
    BuildMenus();
    btnOpenSBOM.SetHint(OpenSbomHint);
    btnOpenSBOM.OnClick = [this] { btnOpenSBOMClick(); };
    tmrIdeState.SetInterval(PollInterval);
    tmrIdeState.OnTimer = [this] { PollIdeState(); };
    LocalizeComponents(*this);
    AttachMdHint(*this);
    AddExternalReferencesItem();
    ShowEmpty();
    PollIdeState();
    tmrIdeState.SetEnabled(true);
}

// Stops the timer first so that no poll sets up new watches during teardown. The folders are
// unwatched while FFsMon is still held, because UnwatchFolders does nothing without it. ClearData
// then detaches the lists from the JSON before the members go.
TfrmEditorDPKFrame::~TfrmEditorDPKFrame()
{
    tmrIdeState.SetEnabled(false);
    UnwatchFolders();
    FFsMon = nullptr;
    ClearData();
}

void TfrmEditorDPKFrame::LayOut()
{
    lblWarning.SetFontColor(clBlack);
    lblWarning.SetWordWrap(true);
    lblWarning.SetShowAccelChar(false);
    pnlWarning.SetMinSize(0, 30);
    pnlWarning.SetLayout(Column({Grow(lblWarning)}).Margin(8, 4));
    pnlWarning.SetVisible(false);
    lblProjectName.SetFontStyle({fsBold});
    lblProjectName.SetFontSize(11);
    lblProjectName.SetShowAccelChar(false);
    lblProjectName.SetEllipsisPosition(epEndEllipsis);
    btnOpenSBOM.SetMinSize(80, 0);
    // The image module may be absent; the button then simply has no glyph.
    if (DM)
        btnOpenSBOM.SetGlyph(DM->Images.GetBitmap(siSbom));
    pnlTop.SetMinSize(0, 41);
    pnlTop.SetLayout(Row({Grow(lblProjectName), btnOpenSBOM}).Margin(6, 4));

    std::vector<TLayoutItem> info;
    for (auto* fact : InfoFacts()) {
        info.emplace_back(fact->Caption);
        info.emplace_back(fact->Value);
        info.push_back(Space(6));
    }
    // These three can hold long text such as full paths, so they wrap instead of being cut off at
    // the edge of the tab.
    for (auto* path : {&Timestamp, &OutputFile, &SbomFile})
        path->Value.SetWordWrap(true);
    info.push_back(Stretch());
    sbxInfo.SetLayout(Column(std::move(info)).Margin(8).Spacing(1));
    tabInfo.SetLayout(Column({Grow(sbxInfo)}).Margin(0));
    tabPackages.SetLayout(Column({Grow(lvPackages)}).Margin(0));
    tabModules.SetLayout(Column({Grow(lvModules)}).Margin(0));
    tabDLLs.SetLayout(Column({Grow(lvDLLs)}).Margin(0));
    pgcMain.SetActivePage(&tabPackages);
    SetLayout(Column({pnlWarning, pnlTop, Grow(pgcMain)}).Margin(0).Spacing(0));
}

void TfrmEditorDPKFrame::ThemeApplied()
{
    // The strip warns in the same red in every theme.
    pnlWarning.SetColor(WarningColor);
    lblWarning.SetFontColor(clBlack);
}

// Runs on each timer tick, once from the constructor and again after a project file change. It
// refreshes the live state on each pass that finds a project, but resolves paths again only when
// project, platform or configuration differ from FStateKey. Without an active project it returns
// and leaves the display as it is.
void TfrmEditorDPKFrame::PollIdeState()
{
    const auto modules = GetModuleServices();
    if (!modules) {
        // The flag limits the log to one entry per outage instead of one per tick; it is reset as
        // soon as the services are back.
        if (!std::exchange(FNoModuleServicesReported, true))
            LOG.Log(Loc::FormatBoth("Log.ProjectInfoNotUpdated",
                                    "Project Info not updated - the IDE does not provide IOTAModuleServices"),
                    llWarning);
        return;
    }
    FNoModuleServicesReported = false;
    const auto project = modules->GetActiveProject();
    if (!project)
        return;

    const auto build = ActiveBuildOf(*project);
    // The live state is read even without an active build, so the warning about disabled
    // generation still works then.
    const auto live =
        ReadLiveState(*project, build ? build->Platform : "", build ? build->Config : "", build.has_value());
    if (live != FLive) {
        FLive = live;
        UpdateWarning();
    }
    if (!build)
        return;

    const auto projectFile = project->GetFileName();
    // For example "C:\Src\App.dproj|Win32|Debug". Switching to Release changes the key and leads
    // to SwitchProject. The separators also mean that a cleared FStateKey can never match.
    const auto key = projectFile + "|" + build->Platform + "|" + build->Config;
    if (SameText(key, FStateKey)) {
        // The first build of a configuration makes its output folder.
        if (!FDataFile.empty() && !FOutputWatched && DirectoryExists(ExtractFileDir(FDataFile))) {
            // Reached while FOutputWatched is false, that is, when the folder was missing or could
            // not be watched earlier. The reload that follows picks up a data file written before
            // the watch began, for which no event will come.
            WatchOutputFolders();
            ReloadIfChanged();
        }
    } else if (FileExists(projectFile)) {
        FStateKey = key;
        SwitchProject(projectFile, build->Platform, build->Config);
    } else if (FDataJson || !FDataFile.empty()) {
        // The active project has no file on disk, so the previous project's data must not stay
        // visible. ClearProject empties both things tested in the condition, which keeps later
        // ticks from clearing again.
        ClearProject();
    }
}

// SkippedConfig and Failure stay empty when there is no active configuration. UpdateWarning reads
// an empty text as nothing to report.
TProjectInfoLiveState TfrmEditorDPKFrame::ReadLiveState(const IOTAProject& AProject, const std::string& APlatform,
                                                        const std::string& AConfig, bool AHasConfig) const
{
    TProjectInfoLiveState live;
    live.Enabled = IsSBOMEnabled(&AProject);
    live.Configurations = ReadSBOMConfigurations(&AProject);
    if (!AHasConfig)
        return live;
    // With generation enabled for Release alone and Debug active, SkippedConfig becomes "Debug". A
    // disabled project leaves it empty, since the disabled warning already covers that case.
    if (live.Enabled && !LoadSBOMSwitches(&AProject).AppliesToConfiguration(AConfig))
        live.SkippedConfig = AConfig;
    live.Failure = TSBOMGenerationStatus::FailureOf(AProject.GetFileName(), APlatform, AConfig);
    return live;
}

// Points the frame at another data file and loads it. The watch is set up before the first read,
// so a write that happens in between still raises an event.
void TfrmEditorDPKFrame::SwitchProject(const std::string& AProjectFile, const std::string& APlatform,
                                       const std::string& AConfig)
{
    const TProjectContext project(AProjectFile, APlatform, AConfig);
    const auto output = TPathResolver::GetOutputPath(project);
    const auto info = TPathResolver::GetProjectOutputInfo(project.For(APlatform, ""));
    FProjectFile = AProjectFile;
    // With output folder C:\Out and an output file name of App.exe, the data file is
    // C:\Out\App.exe.sbomdata.
    FDataFile = CombinePath(output, info.OutputFileName() + ".sbomdata");
    // Forgetting the old stamp forces a read even if the new configuration resolves to the same,
    // unchanged file.
    FLoaded = {};
    WatchOutputFolders();
    ReloadIfChanged();
}

// Replaces all current watches with those for the present FDataFile and FProjectFile, so both must
// be set beforehand. A folder that does not exist is skipped.
void TfrmEditorDPKFrame::WatchOutputFolders()
{
    UnwatchFolders();
    // Created on first use and then kept across project switches until the destructor releases it.
    if (!FFsMon)
        FFsMon = NewFileSystemMonitor();
    const auto handler = TMonitorChangeHandler::Of<&TfrmEditorDPKFrame::FolderChanged>(this);
    const auto outDir = ExtractFileDir(FDataFile);
    if (!outDir.empty() && DirectoryExists(outDir) && FFsMon->AddDirectory(outDir, false, handler, WatchFilter)) {
        FWatchedDirs.push_back(outDir);
        // Set only when the watch was really added; otherwise it stays false and the poll tries
        // again once the folder exists.
        FOutputWatched = true;
    }
    const auto projectDir = ExtractFileDir(FProjectFile);
    // When the project builds into its own folder, one watch serves both files, because
    // FolderChanged tells them apart by path. Adding the folder twice would report each change
    // twice.
    if (!projectDir.empty() && !SameFile(projectDir, outDir) && DirectoryExists(projectDir) &&
        FFsMon->AddDirectory(projectDir, false, handler, WatchFilter))
        FWatchedDirs.push_back(projectDir);
}

// Removes each folder with the same method and object it was registered with, then resets the
// bookkeeping so that WatchOutputFolders can start afresh.
void TfrmEditorDPKFrame::UnwatchFolders()
{
    if (FFsMon)
        for (const auto& folder : FWatchedDirs)
            FFsMon->RemoveDirectory(folder, TMonitorChangeHandler::Of<&TfrmEditorDPKFrame::FolderChanged>(this));
    FWatchedDirs.clear();
    FOutputWatched = false;
}

// Does no loading itself: it records which of the two files was touched and passes the path to
// FChanges. Other files in the folders, such as compiled units, are ignored and do not prolong the
// quiet time. Removal of the data file counts as a change too and ends in an empty display.
void TfrmEditorDPKFrame::FolderChanged(IFileSystemMonitor&, const std::string& APath, TFileChangeType AChangeType)
{
    if (AChangeType == fcRemoved && FolderGone(APath))
        return;
    if (SameFile(APath, FProjectFile))
        FPendingResolve = true;
    else if (SameFile(APath, FDataFile))
        FPendingReload = true;
    else
        return;
    // A burst of changes ends in one action after the last of them.
    FChanges.Add(APath);
}

bool TfrmEditorDPKFrame::FolderGone(const std::string& APath)
{
    // The monitor ends the watch of a folder that vanished; the poll watches the output folder again once a build
    // makes it anew.
    const auto watched = std::ranges::find(FWatchedDirs, APath);
    // The removed path was not a watched folder, so the caller goes on to check whether it was one
    // of the two files.
    if (watched == FWatchedDirs.end())
        return false;
    if (*watched == ExtractFileDir(FDataFile))
        FOutputWatched = false;
    FWatchedDirs.erase(watched);
    return true;
}

// A resolve takes precedence over a reload because SwitchProject reads the data file anyway. If
// both flags are set, one pass serves both.
void TfrmEditorDPKFrame::ChangesSettled()
{
    FChanges.Take();
    const bool resolve = std::exchange(FPendingResolve, false);
    const bool reload = std::exchange(FPendingReload, false);
    if (resolve) {
        // A changed project file may move the output folder.
        FStateKey.clear();
        // With the key emptied, this poll sees a switch even for the same project. If the IDE has
        // no active project or build right now, the key stays empty and a later tick does the
        // work.
        PollIdeState();
    } else if (reload) {
        ReloadIfChanged();
    }
}

// Brings the display in line with the file on disk. A missing file, or no path at all, empties the
// display; an unchanged stamp costs nothing more than the lookup.
void TfrmEditorDPKFrame::ReloadIfChanged()
{
    const auto stamp = FDataFile.empty() ? std::nullopt : StampOf(FDataFile);
    if (!stamp) {
        ClearData();
        // Without this, a file that came back with its old time and identity would be taken for
        // already loaded.
        FLoaded = {};
        ShowEmpty();
        return;
    }
    if (*stamp == FLoaded)
        return;
    // The stamp was taken before the read, so a write during loading gives the file a newer stamp
    // and the next check reads it again.
    FLoaded = *stamp;
    LoadDataFile(FDataFile);
}

void TfrmEditorDPKFrame::LoadDataFile(const std::string& APath)
{
    try {
        // Parsed into a local first, so the old data stays intact until the new text has proved to
        // be a JSON object.
        auto data = LoadJsonObject(APath);
        if (!data) {
            LOG.Log(Loc::FormatBoth("Log.DataNotAnObject", "[DockForm] data file is not a JSON object: %s", APath),
                    llWarning);
            ClearData();
            ShowEmpty();
            return;
        }
        // The move below destroys the old JSON, so the lists and sort helpers must let go of it
        // first.
        ClearData();
        FDataJson = std::move(*data);
        FSBOMFile = JsonGetStr(*FDataJson, "sbomFile");
        FSBOMEnabled = JsonGetBool(*FDataJson, "sbomEnabled");
        ShowData();
    } catch (const std::exception& error) {
        // The stamp stays, so this version of the file is not read again until it changes.
        LOG.Log(Loc::FormatBoth("Log.DataNotLoaded", "[DockForm] Error loading data file: %s", EngineErrorText(error)),
                llError);
        ClearData();
        ShowEmpty();
    }
}

void TfrmEditorDPKFrame::ClearData()
{
    // The lists show the data's texts in place, so they are emptied before the data goes.
    for (auto* list : {&lvPackages, &lvModules, &lvDLLs})
        list->SetCount(0);
    // Fields and sort helpers hold plain pointers into FDataJson; left in place, they would dangle
    // after the reset.
    SetArrays(nullptr, nullptr, nullptr);
    FDataJson.reset();
}

// Also empties FStateKey, so the next poll that finds a project file on disk with an active build
// counts as a switch.
void TfrmEditorDPKFrame::ClearProject()
{
    UnwatchFolders();
    FStateKey.clear();
    FProjectFile.clear();
    FDataFile.clear();
    FLoaded = {};
    ClearData();
    ShowEmpty();
}

// Needs FSBOMFile and FSBOMEnabled to match FDataJson already, as LoadDataFile sets them just
// before the call.
void TfrmEditorDPKFrame::ShowData()
{
    if (!FDataJson)
        return ShowEmpty();
    const auto& data = *FDataJson;
    SetArrays(JsonGetArray(data, "packages"), JsonGetArray(data, "modules"), JsonGetArray(data, "dlls"));
    // Three modules with found set to true, false and false give 2. The count must be ready before
    // UpdateWarning, which puts it into its text.
    FUnresolvedCount = 0;
    if (FModArr)
        FUnresolvedCount = static_cast<int>(std::ranges::count_if(
            ObjectsOf(*FModArr), [](const TJson& AModule) { return !JsonGetBool(AModule, "found"); }));
    UpdateWarning();

    const auto* metadata = JsonGetObject(data, "metadata");
    const std::string projectName = metadata ? JsonGetStr(*metadata, "projectName") : "";
    const auto count = [](const TJson* AArray) { return AArray ? static_cast<int>(AArray->Count()) : 0; };
    for (auto* list : {&lvPackages, &lvModules, &lvDLLs})
        list->SetCount(0);
    if (FSBOMEnabled) {
        const int packages = count(FPkgArr), units = count(FModArr), dlls = count(FDllArr);
        // With one package, 12 units and 2 DLLs the English header reads "Project: App (1 Package,
        // 12 Units, 2 DLLs)".
        lblProjectName.SetCaption(
            Loc::Format("ProjectInfo.Header", "Project: %s (%s, %s, %s)", projectName,
                        Loc::FormatCount("ProjectInfo.Packages", packages, "%d Package", "%d Packages", packages),
                        Loc::FormatCount("ProjectInfo.Units", units, "%d Unit", "%d Units", units),
                        Loc::FormatCount("ProjectInfo.Dlls", dlls, "%d DLL", "%d DLLs", dlls)));
        pgcMainChange();
    } else {
        lblProjectName.SetCaption(
            Loc::Format("ProjectInfo.HeaderDisabled", "Project: %s (SBOM generation disabled)", projectName));
    }
    UpdateOpenButton();
    FillInfoTab();
}

// Keeps each field and its sort helper on the same array, so change them here together. The
// pointers own nothing, and null stands for no data.
void TfrmEditorDPKFrame::SetArrays(const TJson* APackages, const TJson* AModules, const TJson* ADlls)
{
    FPkgArr = APackages;
    FModArr = AModules;
    FDllArr = ADlls;
    FPkgSortHelper.SetData(FPkgArr);
    FModSortHelper.SetData(FModArr);
    FDLLSortHelper.SetData(FDllArr);
}

// Dereferences FDataJson without a check, so it may run only while data is loaded; ShowData makes
// sure of that.
void TfrmEditorDPKFrame::FillInfoTab()
{
    const auto& data = *FDataJson;
    Timestamp.Value.SetCaption(JsonGetStr(data, "timestamp"));
    OutputFile.Value.SetCaption(JsonGetStr(data, "outputFile"));
    SbomFile.Value.SetCaption(FSBOMFile);
    if (const auto* metadata = JsonGetObject(data, "metadata")) {
        Product.Value.SetCaption(JsonGetStr(*metadata, "projectName"));
        Version.Value.SetCaption(JsonGetStr(*metadata, "projectVersion"));
        Company.Value.SetCaption(JsonGetStr(*metadata, "companyName"));
        Copyright.Value.SetCaption(JsonGetStr(*metadata, "copyright"));
    }
}

// The first matching case wins, from the broadest cause to the narrowest: a disabled project hides
// a failed generation, which in turn hides unresolved units. The first three cases use the live
// IDE state, the last two the loaded data, so call this after either changes. In the skipped case
// a configuration list "Debug;Release" is shown as "Debug, Release".
void TfrmEditorDPKFrame::UpdateWarning()
{
    std::optional<std::string> text;
    if (!FLive.Enabled)
        text = Loc::Text("TfrmEditorDPKFrame.lblWarning", "SBOM generation is disabled for this project. Enable it in "
                                                          "Kelm → SBOM → Project Settings.");
    else if (!FLive.SkippedConfig.empty())
        text = Loc::Format("ProjectInfo.WarnOtherConfig",
                           "No SBOM for configuration \"%s\" - SBOM generation is enabled for %s only. Change it in "
                           "Kelm → SBOM → Project Settings.",
                           FLive.SkippedConfig, ReplaceAll(FLive.Configurations, ";", ", "));
    else if (!FLive.Failure.empty())
        text = Loc::Format("ProjectInfo.WarnGenerationFailed",
                           "The last SBOM generation failed - %s. Details in the "
                           "Kelm log.",
                           FLive.Failure);
    else if (FSBOMEnabled && FUnresolvedCount > 0)
        text = Loc::FormatCount("ProjectInfo.WarnUnresolvedUnits", FUnresolvedCount,
                                "%d unit without source or DCU file in the search path - the SBOM lists it by name "
                                "only (Modules tab).",
                                "%d units without source or DCU file in the search path - the SBOM lists them by "
                                "name only (Modules tab).",
                                FUnresolvedCount);
    else if (!FSBOMEnabled)
        text = Loc::Text("ProjectInfo.WarnNotBuilt", "SBOM generation is enabled - compile the project to generate "
                                                     "SBOM data.");
    if (text)
        lblWarning.SetCaption(*text);
    // With no case matching, the strip is hidden and its old caption simply stays unseen.
    pnlWarning.SetVisible(text.has_value());
}

// Resets the display and the values taken from the data, but does not release FDataJson; callers
// that may hold data run ClearData first. The flag and count are reset before UpdateWarning
// because it reads both.
void TfrmEditorDPKFrame::ShowEmpty()
{
    FSBOMEnabled = false;
    FUnresolvedCount = 0;
    UpdateWarning();
    lblProjectName.SetCaption(Loc::Text("ProjectInfo.NoProject", "No project compiled"));
    SetArrays(nullptr, nullptr, nullptr);
    for (auto* list : {&lvPackages, &lvModules, &lvDLLs})
        list->SetCount(0);
    for (auto* fact : InfoFacts())
        fact->Value.SetCaption("");
    // Must come before UpdateOpenButton, which disables the button on an empty path.
    FSBOMFile.clear();
    UpdateOpenButton();
}

void TfrmEditorDPKFrame::UpdateOpenButton()
{
    btnOpenSBOM.SetEnabled(!FSBOMFile.empty() && FileExists(FSBOMFile));
}

void TfrmEditorDPKFrame::btnOpenSBOMClick()
{
    // The button state is computed when data is shown or cleared, so the file may have been
    // deleted since; the check is repeated at the click.
    if (FSBOMFile.empty() || !FileExists(FSBOMFile))
        return LOG.Log(Loc::FormatBoth("Log.SbomNotFound", "SBOM file not found: %s", FSBOMFile), llWarning);
    OpenFileInIde(FSBOMFile);
}

std::string TfrmEditorDPK::GetCaption()
{
    return Loc::Text("Dock.ProjectEditor", "SBOM Project Editor");
}

} // namespace Kelm::Sbom
