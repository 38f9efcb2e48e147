// The products window: the TMS products that TMS SmartSetup knows, filtered, grouped by the prefix of their ids and
// ticked by the user, with the actions on them. It runs nothing itself: what the user asks for goes into the mailbox
// below, which the loader empties on its timer, so that no run, question or tms call starts inside a click handler.
// Main thread only.
#pragma once

#include "smartsetup/window/Kelm.SmartSetup.UIProtocol.h"

#include <string>

namespace Kelm {
class TForm;
}

namespace Kelm::SmartSetup {

// The one window and its mailbox, for the loader.

/// Makes the window unless there is one. A failing constructor leaves none, and the window counts as closed.
void CreateProductsWindow(const std::string& ALanguageTag);
void DestroyProductsWindow();
/// As the user would.
void CloseProductsWindow();
bool ProductsWindowOpen();
/// Returns when the user has closed the window.
void ShowProductsWindowModal();

bool TakeRefreshRequest();
bool TakeCancelRefreshRequest();
/// 0 when nothing is pending; then AText is empty.
int TakeActionRequest(std::string& AText);
std::string TakeUIException();

void InstallUIExceptionSink();
void RemoveUIExceptionSink();

void SetProductMetaProvider(TProductMetaProvider AProvider);

// Forwarded by the loader while the window is open.
void ProductsShowCatalog(const std::string& AInstalledJson, const std::string& ARemoteJson,
                         const std::string& AFetchedAt);
void ProductsShowNotice(const std::string& AText);
/// Until the status line is next worked out anew.
void ProductsShowStatus(const std::string& AText);
void ProductsSetBusy(const std::string& AText);
void ProductsSetRestartPending(bool APending);
void ProductsSetFetching(bool AFetching);

/// For tests: the window, or null.
TForm* ProductsWindow();

} // namespace Kelm::SmartSetup
