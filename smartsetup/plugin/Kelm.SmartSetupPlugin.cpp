/*
 * Wires the refresher, the action runner, the loader and the welcome tile together and turns their
 * callbacks into log lines, window content and follow-up work. A refresh goes from StartRefresh
 * through ResolveFolder to the refresher, whose snapshots come back through CatalogChanged to the
 * tile and the open window. A run is followed by Tick, which moves its lines into the progress
 * display and, once it has ended, has its SBOMs reported and the catalog fetched again. Init fills
 * the references the rest works with, and Done takes the callbacks away before it releases the
 * objects that hold them.
 */
#include "smartsetup/plugin/Kelm.SmartSetupPlugin.h"

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/ide/Kelm.OTAHelper.UILanguage.h"
#include "common/plugin/Kelm.Plugin.IdeServices.h"
#include "platform/runtime/DateTime.h"
#include "platform/ui/Menus.h"
#include "smartsetup/engine/Kelm.SmartSetup.FolderDetect.h"
#include "smartsetup/engine/Kelm.SmartSetup.SbomReport.h"
#include "smartsetup/engine/Kelm.SmartSetup.Settings.h"
#include "smartsetup/plugin/Kelm.SmartSetup.Options.h"
#include "smartsetup/window/form.SmartSetupProgress.h"

namespace Kelm::SmartSetup {

std::string FormatFetchedAt(TTimePoint ATime)
{
    // A default time point counts zero, so a snapshot without a fetch time gives "" and not the
    // date of the epoch. The tile reads "" as figures of unknown age.
    if (ATime.time_since_epoch().count() <= 0)
        return {};
    return FormatDateTime(Loc::Text("Format.FetchedAt", "yyyy-mm-dd hh:nn"), ToLocal(ATime));
}

void TSmartSetupPlugin::Init()
{
    SetLogSource("SmartSetup");
    ApplyUILanguage();
    RegisterSmartSetupOptionsPage();
    FRefresher = NewSmartSetupRefresher();
    FLoader = NewSmartSetupUILoader();
    FActions = NewSmartSetupActions();
    // Takes the refresher and the action runner, so both must exist by now. The folder is passed
    // as a function and looked up on each call, so a folder set later is found without building
    // this again.
    FRequests = std::make_unique<TProductRequests>(FRefresher, FActions, [this] { return ResolveFolder(); });
    SetTmsCommandObserver([](const std::string& ALine) { PluginLogInfo(Loc::Untranslated("> " + ALine)); });
    FLoader->SetOnRefreshRequested([this] { StartRefresh(); });
    FLoader->SetOnCancelRefreshRequested([this] { CancelRefresh(); });
    FLoader->SetOnActionRequested([this](int ACode, const std::string& AText) { ActionRequested(ACode, AText); });
    FLoader->SetProductMetaProvider([this](const std::string& AId) { return FRequests->ProductMetaJson(AId); });
    FLoader->SetRequestHandler([this](const std::string& ARequest) { return FRequests->HandleRequest(ARequest); });
    FLoader->SetOnTick([this] { return Tick(); });
    // The subscription is keyed by this, the same key that Done hands to Unsubscribe.
    FRefresher->Subscribe(this, [this](const TCatalogSnapshot& ASnapshot) { CatalogChanged(ASnapshot); });
    if (const auto host = GetMainFunctions())
        FMenuProducts = host->AddMenuItem(Loc::Text("Menu.Products", "TMS SmartSetup"));
    // Without the IDE's main functions there is no menu item; the window can still be opened from
    // the tile.
    if (FMenuProducts)
        FMenuProducts->OnClick = [this] { OpenProductsWindow(); };
    RegisterSmartSetupWelcome([this] { return GetSummary(); }, [this](TComponent*) { OpenProductsWindow(); },
                              [this](TComponent*) { StartRefresh(); });
    PluginLogInfo(Loc::FormatBoth("Plugin.Loaded", "Kelm SmartSetup loaded."));
    // Comes last, because the refresh reports to the subscription and the tile set up above, and a
    // missing folder is shown on the tile at once.
    if (NewSmartSetupSettings()->RefreshOnStartup())
        StartRefresh();
}

void TSmartSetupPlugin::Done()
{
    // Goes before the Cancel below, whose snapshot could otherwise still reach CatalogChanged
    // while the tile and the window are being taken down.
    if (FRefresher)
        FRefresher->Unsubscribe(this);
    // The handlers capture this, and the loader may be held elsewhere through its reference. With
    // them cleared first, closing the window below cannot call back into a plug-in that is half
    // taken down.
    if (FLoader) {
        FLoader->SetOnRefreshRequested(nullptr);
        FLoader->SetOnCancelRefreshRequested(nullptr);
        FLoader->SetOnActionRequested(nullptr);
        FLoader->SetOnTick(nullptr);
        FLoader->SetProductMetaProvider(nullptr);
        FLoader->SetRequestHandler(nullptr);
    }
    // Deleting null does nothing, so a menu item that was not added needs no test.
    delete FMenuProducts.Get();
    UnregisterSmartSetupWelcome();
    CloseSmartSetupProgress();
    if (FRefresher)
        FRefresher->Cancel();
    FRefresher = {};
    if (FLoader)
        FLoader->CloseWindow();
    FLoader = {};
    if (FActions)
        FActions->Cancel();
    FRequests.reset();
    FActions = {};
    SetTmsCommandObserver(nullptr);
    UnregisterSmartSetupOptionsPage();
}

// The saved folder wins, and detection runs only while none is saved. A detected folder is saved,
// so that the next call finds it and neither detects nor logs again. With unreadable settings it
// is returned without being saved and is detected anew on each call. "" means that neither way
// gave a folder.
std::string TSmartSetupPlugin::ResolveFolder()
{
    const auto settings = NewSmartSetupSettings();
    if (auto folder = settings->Folder(); !folder.empty())
        return folder;
    const auto detected = DetectTmsFolder("Win32");
    // A settings file that exists but cannot be read is not replaced by one that holds only the folder.
    if (!detected.empty() && !settings->Unreadable()) {
        settings->SetFolder(detected);
        PluginLogInfo(Loc::FormatBoth("Refresh.FolderDetected",
                                      "TMS SmartSetup folder taken from the IDE library path: %s", detected));
    }
    return detected;
}

void TSmartSetupPlugin::StartRefresh()
{
    if (!FRefresher)
        return;
    if (const auto folder = ResolveFolder(); !folder.empty()) {
        // GetSummary hands this hint out as the error text whenever the last fetch did not fail.
        // Left standing, it would make the tile call its figures stale after a good fetch.
        FStatusHint.clear();
        FRefresher->Refresh(folder);
        return;
    }
    const auto noFolder = NoFolderMessage();
    // Kept in the field and not only shown, as the tile fetches it through GetSummary. It must be
    // set before the tiles are refreshed below.
    FStatusHint = noFolder.Shown;
    PluginLogWarning(noFolder);
    if (FLoader && FLoader->IsOpen())
        FLoader->ShowNotice(FStatusHint);
    RefreshSmartSetupWelcomeTiles();
}

void TSmartSetupPlugin::CancelRefresh()
{
    if (FRefresher && FRefresher->IsRefreshing())
        FRefresher->Cancel();
}

void TSmartSetupPlugin::OpenProductsWindow()
{
    if (!FLoader || !FRefresher)
        return;
    if (!FLoader->Open(Loc::IsGerman() ? "de" : "en"))
        return;
    const auto snapshot = FRefresher->Snapshot();
    // The log heard of this list, or of its failure, when it was fetched.
    ShowInWindow(snapshot, false);
    // Has to start before ShowModal, which returns only once the window is closed. The list then
    // arrives through CatalogChanged while the window is open.
    if (!snapshot.HasCatalog())
        StartRefresh();
    FLoader->ShowModal();
    // Tested again because Done empties FLoader, should it run while the modal window is open.
    if (FLoader)
        FLoader->CloseWindow();
}

namespace {

/// A cancel is the person's own doing: it is said as it is, not as a failure.
Loc::TBilingual FetchFailure(const TCatalogSnapshot& ASnapshot)
{
    if (ASnapshot.Failure == TCatalogFailure::cfCancelled)
        return CatalogFailureText(ASnapshot);
    return Loc::FormatBoth("Refresh.Failed", "Fetching the product list failed: %s", CatalogFailureText(ASnapshot));
}

} // namespace

void TSmartSetupPlugin::CatalogChanged(const TCatalogSnapshot& ASnapshot)
{
    // Tested before the state, so that a cancel is logged as a warning even if the snapshot is
    // also marked as failed.
    if (ASnapshot.Failure == TCatalogFailure::cfCancelled)
        PluginLogWarning(FetchFailure(ASnapshot));
    else if (ASnapshot.State == TCatalogState::csFailed)
        PluginLogError(FetchFailure(ASnapshot));
    if (ASnapshot.EncodingFlawed)
        PluginLogWarning(
            Loc::FormatBoth("Refresh.EncodingFlawed",
                            "The tms output contained bytes that are not valid UTF-8. They were replaced, so "
                            "single characters in product descriptions may be wrong - the rest of the list is "
                            "intact."));
    // The tile hears of snapshots in every state, a fetch in progress included, while ShowInWindow
    // passes over those that are neither ready nor failed.
    RefreshSmartSetupWelcomeTiles();
    ShowInWindow(ASnapshot, true);
}

void TSmartSetupPlugin::ShowInWindow(const TCatalogSnapshot& ASnapshot, bool AListShown)
{
    const bool failed = ASnapshot.State == TCatalogState::csFailed;
    if (!FLoader || !FLoader->IsOpen() || (ASnapshot.State != TCatalogState::csReady && !failed))
        return;
    // With no earlier list to keep on screen, the window would only say that nothing was fetched yet.
    if (failed && !ASnapshot.HasCatalog()) {
        FLoader->ShowNotice(FetchFailure(ASnapshot).Shown);
    } else {
        // Two cases meet here. A cancel while the window is open has AListShown true and changes
        // only the status. A window opened after an earlier cancel has it false, so the kept list
        // is loaded first and the status is set after it.
        const bool cancelled = ASnapshot.Failure == TCatalogFailure::cfCancelled;
        // A cancel leaves the list on screen as it was, selection and scrolling included.
        if (!cancelled || !AListShown)
            FLoader->ShowCatalog(ASnapshot.InstalledJson, ASnapshot.RemoteJson, FormatFetchedAt(ASnapshot.FetchedAt));
        if (cancelled)
            FLoader->ShowStatus(FetchFailure(ASnapshot).Shown);
    }
}

bool TSmartSetupPlugin::Tick()
{
    if (!FActions)
        return false;
    // Read before the poll, so a run that ends between the two still returns true, and false comes
    // only from a tick that began with no run in progress.
    const bool running = FActions->IsRunning();
    const auto step = PollRun();
    if (SmartSetupProgressCancelRequested()) {
        PluginLogWarning(Loc::FormatBoth("Action.CancelRequested", "Cancelling the run at the user request."));
        FActions->Cancel();
    }
    if (FLoader) {
        FLoader->SetBusy(step);
        FLoader->SetRestartPending(FPackagesChangedSinceStart);
        FLoader->SetFetching(FRefresher && FRefresher->Snapshot().State == TCatalogState::csFetching);
    }
    // Follows PollRun, so the run's last lines are in the progress display before the SBOM report
    // and the new fetch begin.
    CheckRunFinished();
    return running;
}

std::string TSmartSetupPlugin::PollRun()
{
    if (!FActions)
        return {};
    // Read before the lines are taken. If it is empty, the lines taken next include the run's last
    // ones, and the display is finished only after them. If the run ends just after this read,
    // finishing waits for the next tick.
    const auto step = FActions->CurrentStep();
    if (!step.empty())
        SetSmartSetupProgressStep(step, FActionChangesPackages);
    for (auto& line : FActions->TakePending())
        AppendSmartSetupProgressLine(std::move(line));
    if (step.empty())
        FinishSmartSetupProgress(FActions->Outcome());
    return step;
}

void TSmartSetupPlugin::CheckRunFinished()
{
    // TakeFinished reports a finished run once, so the follow-up below happens once per run,
    // however many ticks come later.
    if (!FActions || !FActions->TakeFinished())
        return;
    // The outcome is not asked, as a run that failed at its second step may have changed packages
    // in its first.
    if (FActionChangesPackages)
        FPackagesChangedSinceStart = true;
    // A run that stopped before its SBOM step wrote none, and says so in its own lines.
    if (std::exchange(FSbomExpected, false) && FActions->LastStepStarted())
        if (const auto folder = NewSmartSetupSettings()->Folder(); !folder.empty())
            ReportSboms(folder, FSbomIds.empty() ? InstalledProductIds() : FSbomIds, FSbomStartedAt);
    StartRefresh();
}

std::vector<std::string> TSmartSetupPlugin::InstalledProductIds() const
{
    // The qualified name is needed, since the member of the same name hides the namespace
    // function. The snapshot lasts until the full expression ends, so the raw catalog pointer
    // stays valid during the call.
    return SmartSetup::InstalledProductIds(FRefresher ? FRefresher->Snapshot().Catalog.Get() : nullptr);
}

TSmartSetupSummary TSmartSetupPlugin::GetSummary() const
{
    if (!FRefresher)
        return {};
    const auto snapshot = FRefresher->Snapshot();
    // All figures come from one snapshot, so counts, state and time belong together. The error
    // text is the failure of the last fetch or, without one, the hint that no folder is set.
    return {.HasData = snapshot.HasCatalog(),
            .Fetching = snapshot.State == TCatalogState::csFetching,
            .Total = snapshot.Counts.Total,
            .Installed = snapshot.Counts.Installed,
            .Updatable = snapshot.Counts.Updatable,
            .Pinned = snapshot.Counts.Pinned,
            .FetchedAt = FormatFetchedAt(snapshot.FetchedAt),
            .ErrorText = snapshot.State == TCatalogState::csFailed ? CatalogFailureText(snapshot).Shown : FStatusHint,
            .RestartPending = FPackagesChangedSinceStart};
}

} // namespace Kelm::SmartSetup
