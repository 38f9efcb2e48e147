// The only way into the products window: the loader makes, shows and frees it, forwards catalog and run state to it,
// and on a 400 ms timer hands what the window asked for to the plug-in's callbacks, outside the window's own event
// handlers and never inside a modal loop that a callback opened. Main thread only.
#pragma once

#include "platform/runtime/Interface.h"
#include "smartsetup/window/Kelm.SmartSetup.UIProtocol.h"

#include <functional>

namespace Kelm::SmartSetup {

using TRefreshRequestedProc = std::function<void()>;
/// The action codes of the window, and product ids joined with ";", a file name or nothing.
using TActionRequestedProc = std::function<void(int ACode, const std::string& AText)>;
/// True: keep ticking, a run is in progress.
using TTickFunc = std::function<bool()>;

struct ISmartSetupUILoader : virtual IInterface
{
    static constexpr TGuid Iid{"{3C6F8B27-5D14-4A93-8E70-6B2D9F14C085}"};

    /// True when the window is open afterwards.
    virtual bool Open(const std::string& ALanguageTag) = 0;
    /// Returns when the window closes.
    virtual void ShowModal() = 0;
    virtual void ShowCatalog(const std::string& AInstalledJson, const std::string& ARemoteJson,
                             const std::string& AFetchedAt) = 0;
    virtual void ShowNotice(const std::string& AText) = 0;
    /// A line in the status bar beside the list that is shown.
    virtual void ShowStatus(const std::string& AText) = 0;
    virtual void SetBusy(const std::string& AText) = 0;
    virtual void SetRestartPending(bool APending) = 0;
    virtual void SetFetching(bool AFetching) = 0;
    virtual void CloseWindow() = 0;
    virtual bool IsOpen() const = 0;
    virtual void SetOnRefreshRequested(TRefreshRequestedProc AProc) = 0;
    virtual void SetOnCancelRefreshRequested(TRefreshRequestedProc AProc) = 0;
    virtual void SetOnActionRequested(TActionRequestedProc AProc) = 0;
    /// Wrapped, so that an exception of the provider becomes an empty answer and a line in the log.
    virtual void SetProductMetaProvider(TProductMetaProvider AProvider) = 0;
    /// Wrapped, so that an exception of the handler becomes an answer whose "ok" is false.
    virtual void SetRequestHandler(TSmartSetupRequestHandler AHandler) = 0;
    virtual void SetOnTick(TTickFunc AFunc) = 0;
};

TRef<ISmartSetupUILoader> NewSmartSetupUILoader();

} // namespace Kelm::SmartSetup
