// The SmartSetup tile on the IDE's welcome page: updates, counts and age of the product list, a pending restart, and
// buttons that open the products window and fetch the list again. It knows only what the plug-in's summary says.
// Main thread only.
#pragma once

#include <functional>
#include <string>

namespace Kelm {
class TComponent;
}

namespace Kelm::SmartSetup {

struct TSmartSetupSummary
{
    bool HasData = false;
    bool Fetching = false;
    int Total = 0;
    int Installed = 0;
    int Updatable = 0;
    int Pinned = 0;
    std::string FetchedAt;
    std::string ErrorText;
    bool RestartPending = false;
};

using TSmartSetupSummaryProvider = std::function<TSmartSetupSummary()>;
using TSmartSetupTileAction = std::function<void(TComponent* ASender)>;

void RegisterSmartSetupWelcome(TSmartSetupSummaryProvider AProvider, TSmartSetupTileAction AOpen,
                               TSmartSetupTileAction ARefresh);
void UnregisterSmartSetupWelcome();
/// Every live tile, the last made first.
void RefreshSmartSetupWelcomeTiles();

} // namespace Kelm::SmartSetup
