// The SmartSetup plug-in's main object: it wires the catalog refresher, the action runner and the settings to the
// IDE and, through the loader, to the products window; ends runs (progress, SBOM report, follow-up refresh) and
// remembers that the IDE should be restarted. Main thread only.
#pragma once

#include "common/plugin/Kelm.Plugin.Base.h"
#include "platform/ui/core/Component.h"
#include "smartsetup/engine/Kelm.SmartSetup.Actions.h"
#include "smartsetup/engine/Kelm.SmartSetup.Refresh.h"
#include "smartsetup/plugin/Kelm.SmartSetup.Requests.h"
#include "smartsetup/plugin/Kelm.SmartSetup.WelcomePage.h"
#include "smartsetup/window/Kelm.SmartSetup.UIHost.h"

#include <memory>
#include <optional>

namespace Kelm {
class TMenuItem;
}

namespace Kelm::SmartSetup {

class TSmartSetupPlugin : public TPluginBase
{
public:
    void Init() override;
    void Done() override;

    /// The menu item's and the tile's way into the window. Returns when the user has closed it.
    void OpenProductsWindow();
    /// Starts a catalog refresh, or says that no folder is set.
    void StartRefresh();
    /// The window's Cancel: stops a fetch in progress, keeping the list there was.
    void CancelRefresh();
    /// The window's action request: confirms, starts and prepares the follow-up of a run.
    void ActionRequested(int ACode, const std::string& AText);
    /// The loader's tick: true while a run is in progress.
    bool Tick();
    TSmartSetupSummary GetSummary() const;

    const TRef<ISmartSetupRefresher>& Refresher() const { return FRefresher; }
    const TRef<ISmartSetupActions>& Actions() const { return FActions; }
    const TRef<ISmartSetupUILoader>& Loader() const { return FLoader; }

private:
    std::string ResolveFolder();
    void CatalogChanged(const TCatalogSnapshot& ASnapshot);
    /// AListShown: the window shows the snapshot's catalog already.
    void ShowInWindow(const TCatalogSnapshot& ASnapshot, bool AListShown);
    std::string PollRun();
    void CheckRunFinished();
    std::vector<std::string> InstalledProductIds() const;
    void OpenDocumentation(int ACode, const std::string& AProductId);
    std::string ConfirmationQuestion(TSmartSetupAction AAction, const std::vector<std::string>& AIds,
                                     bool ASbomAfterBuild, const std::string& AFolder) const;

    TComponentRef<TMenuItem> FMenuProducts;
    std::string FStatusHint;
    TRef<ISmartSetupRefresher> FRefresher;
    TRef<ISmartSetupUILoader> FLoader;
    TRef<ISmartSetupActions> FActions;
    bool FActionChangesPackages = false;
    bool FPackagesChangedSinceStart = false;
    bool FSbomExpected = false;
    std::vector<std::string> FSbomIds;
    TTimePoint FSbomStartedAt{};
    std::unique_ptr<TProductRequests> FRequests;
};

/// "" for no time, else the local date and time in short form.
std::string FormatFetchedAt(TTimePoint ATime);
/// Opens an address or file with the desktop, logging what it does.
void OpenTarget(const std::string& ATarget);

} // namespace Kelm::SmartSetup
