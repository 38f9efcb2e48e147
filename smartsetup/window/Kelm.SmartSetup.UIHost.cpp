/*
 * Hosts the products window for the rest of the plug-in and carries messages both ways. Calls
 * towards the window are passed on while it is open; what the user asks for in it is collected by
 * a timer, which takes the pending requests and calls the registered handlers. Open starts the
 * timer, and it runs until the window is closed and the tick handler has no more work. Product
 * details and requests that need an answer bypass the timer through wrapped callbacks that turn
 * standard exceptions into a log entry and a plain reply.
 */
#include "smartsetup/window/Kelm.SmartSetup.UIHost.h"

#include "common/ide/Kelm.OTAHelper.ErrorText.h"
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/plugin/Kelm.Plugin.Services.h"
#include "platform/runtime/Exceptions.h"
#include "platform/ui/Application.h"
#include "platform/ui/Timer.h"
#include "smartsetup/window/Kelm.SmartSetup.UIRequest.h"
#include "smartsetup/window/form.SmartSetupProducts.h"

namespace Kelm::SmartSetup {
namespace {

class TSmartSetupUILoader : public TInterfacedObject<ISmartSetupUILoader>
{
public:
    TSmartSetupUILoader()
    {
        FTimer.SetEnabled(false);
        FTimer.SetInterval(400);
        FTimer.OnTimer = [this] { Tick(); };
    }

    ~TSmartSetupUILoader() override
    {
        // The timer stops before the window goes, so no tick can run against a half-destroyed
        // window or loader; its handler captures this object.
        FTimer.SetEnabled(false);
        DestroyProductsWindow();
        FTimer.OnTimer = nullptr;
    }

    bool Open(const std::string& ALanguageTag) override
    {
        // A window that is already open counts as success and keeps its language; ALanguageTag is
        // then ignored.
        if (IsOpen())
            return true;
        CreateProductsWindow(ALanguageTag);
        const bool open = IsOpen();
        if (open)
            FTimer.SetEnabled(true);
        else
            PluginLogError(Loc::FormatBoth("UI.OpenFailed", "The product window could not be opened."));
        return open;
    }

    void ShowModal() override
    {
        if (!IsOpen())
            return;
        // Set before the modal loop starts, because ticks arrive inside that loop. From level 0
        // the window's own level becomes 1, so Tick goes on working; a message box on top makes it
        // 2 and Tick holds back. Both ways out restore the old value, without which later dialogs
        // at level 1 would no longer hold Tick back.
        const int saved = std::exchange(FOwnModalLevel, Application().ModalLevel() + 1);
        try {
            ShowProductsWindowModal();
        } catch (...) {
            FOwnModalLevel = saved;
            throw;
        }
        FOwnModalLevel = saved;
    }

    // Like the other calls that pass something to the window, this does nothing while it is
    // closed. Nothing is stored for a later Open, so the caller has to send it again.
    void ShowCatalog(const std::string& AInstalledJson, const std::string& ARemoteJson,
                     const std::string& AFetchedAt) override
    {
        if (IsOpen())
            ProductsShowCatalog(AInstalledJson, ARemoteJson, AFetchedAt);
    }
    void ShowNotice(const std::string& AText) override
    {
        if (IsOpen())
            ProductsShowNotice(AText);
    }
    void ShowStatus(const std::string& AText) override
    {
        if (IsOpen())
            ProductsShowStatus(AText);
    }
    void SetBusy(const std::string& AText) override
    {
        if (IsOpen())
            ProductsSetBusy(AText);
    }
    void SetRestartPending(bool APending) override
    {
        if (IsOpen())
            ProductsSetRestartPending(APending);
    }
    void SetFetching(bool AFetching) override
    {
        if (IsOpen())
            ProductsSetFetching(AFetching);
    }

    void CloseWindow() override { DestroyProductsWindow(); }
    bool IsOpen() const override { return ProductsWindowOpen(); }

    void SetOnRefreshRequested(TRefreshRequestedProc AProc) override { FOnRefreshRequested = std::move(AProc); }
    void SetOnCancelRefreshRequested(TRefreshRequestedProc AProc) override
    {
        FOnCancelRefreshRequested = std::move(AProc);
    }
    void SetOnActionRequested(TActionRequestedProc AProc) override { FOnActionRequested = std::move(AProc); }
    void SetOnTick(TTickFunc AFunc) override { FOnTick = std::move(AFunc); }

    void SetProductMetaProvider(TProductMetaProvider AProvider) override
    {
        if (!AProvider)
            return SmartSetup::SetProductMetaProvider(nullptr);
        // The namespace is spelled out because the bare name would find this method itself. The
        // wrapper holds its own copy of the provider, and a failure is logged and answered with an
        // empty string.
        SmartSetup::SetProductMetaProvider([AProvider](const std::string& AId) {
            try {
                return AProvider(AId);
            } catch (const std::exception& error) {
                PluginLogError(Loc::FormatBoth("UI.MetaFailed",
                                               "The product details for %s could not be determined: %s", AId,
                                               Loc::ErrorText(error)));
                return std::string();
            }
        });
    }

    void SetRequestHandler(TSmartSetupRequestHandler AHandler) override
    {
        if (!AHandler)
            return SetUIRequestHandler(nullptr);
        // A request runs tms and waits for it; the window cannot answer meanwhile, so the cursor says so.
        SetUIRequestHandler([AHandler](const std::string& ARequest) {
            const TWaitCursor busy;
            try {
                return AHandler(ARequest);
            } catch (const std::exception& error) {
                PluginLogError(Loc::FormatBoth("UI.RequestFailed", "A request from the product window failed: %s",
                                               Loc::ErrorText(error)));
                // The window still gets a JSON answer when the handler throws: "ok" is false and
                // the message is just the exception's class name, while the full text goes to the
                // log.
                return std::string("{\"ok\":false,\"message\":\"") + ExceptionClassName(error) + "\"}";
            }
        });
    }

private:
    // A skipped tick takes nothing from the window and does not call FOnTick either.
    void Tick()
    {
        // A box or dialog above the window runs its own loop: what it was opened for is not finished yet.
        if (Application().ModalLevel() > FOwnModalLevel || Screen::MouseCaptured())
            return;
        try {
            if (const auto error = TakeUIException(); !error.empty())
                PluginLogError(Loc::FormatBoth("UI.Exception", "The product window reported a problem: %s", error));
            const bool open = ProductsWindowOpen();
            if (open) {
                // Taking comes before the handler test, so a request is used up even when no
                // handler is set. Cancel goes first: if both are pending, the old refresh is
                // cancelled before a new one is asked for, not the new one straight after its
                // start.
                if (TakeCancelRefreshRequest() && FOnCancelRefreshRequested)
                    FOnCancelRefreshRequested();
                if (TakeRefreshRequest() && FOnRefreshRequested)
                    FOnRefreshRequested();
                std::string text;
                if (const int code = TakeActionRequest(text); code != 0 && FOnActionRequested)
                    FOnActionRequested(code, text);
            }
            // Called with the window closed too, so work begun from it can finish. While FOnTick
            // returns true the timer goes on; with the window closed and false or no handler, it
            // stops until the next Open.
            const bool keep = FOnTick && FOnTick();
            if (!open && !keep)
                FTimer.SetEnabled(false);
        } catch (const std::exception& error) {
            PluginLogError(Loc::FormatBoth("UI.TickFailed", "The product window stopped responding (%s): %s",
                                           ExceptionClassName(error), Loc::ErrorText(error)));
            // Stopping the timer keeps the same failure from being logged again at each tick.
            FTimer.SetEnabled(false);
            CloseProductsWindow();
        }
    }

    TTimer FTimer;
    int FOwnModalLevel = 0;
    TRefreshRequestedProc FOnRefreshRequested;
    TRefreshRequestedProc FOnCancelRefreshRequested;
    TActionRequestedProc FOnActionRequested;
    TTickFunc FOnTick;
};

} // namespace

TRef<ISmartSetupUILoader> NewSmartSetupUILoader()
{
    return MakeRef<TSmartSetupUILoader>();
}

} // namespace Kelm::SmartSetup
