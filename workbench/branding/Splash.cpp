/*
 * Keeps a small borderless window with the products' logos and titles on screen while the add-ons
 * load. The constructor registers the object as a service and returns once the window has been
 * painted or half a second has passed. From then on AddPluginBitmap stores each product and has
 * the list painted again, until Started unregisters the service and destroys the window.
 */
#include "workbench/branding/Splash.h"

#include "platform/ui/Application.h"
#include "platform/ui/CustomControl.h"
#include "platform/ui/Timer.h"
#include "workbench/app/Workbench.h"

namespace Kelm::Workbench {

namespace {

constexpr int LogoSize = 24;
constexpr int LongestWaitMs = 500;

class TSplashForm : public TForm
{
public:
    TSplashForm()
    {
        SetName("SplashForm");
        SetCaption(ProductName);
        SetBorderStyle(bsNone);
        SetColor(clWindow);
        Position = poScreenCenter;
        ProductList.OnPaint = [this](TCanvas& ACanvas) {
            // The first paint shows that the window has reached the screen, which ends the wait in
            // ShowAndWait.
            FHasWaited = true;
            Fire(OnPaintProducts, ACanvas);
        };
        ProductList.SetPreferredSize({400, 3 * LogoSize});
        SetLayout(Column({WorkbenchHeading(*this), Grow(ProductList)}).Margin(28).Spacing(28));
    }

    /// No events are handled while the add-ons load, so the window must be on screen before.
    void ShowAndWait()
    {
        auto& limit = Make<TTimer>();
        // A second way out of RunUntil: if no paint comes, the wait still ends after
        // LongestWaitMs.
        limit.OnTimer = [this] { FHasWaited = true; };
        limit.SetInterval(LongestWaitMs);
        limit.SetEnabled(true);
        Show();
        Application().RunUntil([this] { return FHasWaited; });
    }

    /// Painted, because new controls would not be laid out without events.
    TPaintBox& ProductList = Make<TPaintBox>("ProductList");
    std::function<void(TCanvas&)> OnPaintProducts;

private:
    bool FHasWaited = false;
};

} // namespace

TSplash::TSplash(TWorkbench& AWorkbench) : FWorkbench(AWorkbench)
{
    AWorkbench.Services().Add(this);
    // The service is registered by now, so products are collected without a window too. FForm then
    // stays null, which AddPluginBitmap checks.
    if (Application().Headless())
        return;
    auto form = std::make_unique<TSplashForm>();
    form->OnPaintProducts = [this](TCanvas& ACanvas) { PaintProducts(ACanvas); };
    form->ShowAndWait();
    FForm = std::move(form);
}

void TSplash::Started()
{
    FWorkbench.Services().Remove(this);
    FForm.reset();
}

void TSplash::AddPluginBitmap(const std::string& ACaption, const TBitmap& ALogo, bool AIsUnregistered,
                              const std::string& AStatus, const std::string& AEdition)
{
    FProducts.emplace_back(ACaption, ALogo, AIsUnregistered, AStatus, AEdition);
    if (FForm)
        FForm->Repaint();
}

void TSplash::PaintProducts(TCanvas& ACanvas) const
{
    int top = 0;
    for (const auto& product : FProducts) {
        ACanvas.Draw(LogoSize / 2, top, product.Logo);
        // Centres the title on its logo: in the row at 30, with text 16 high, it starts at 30 +
        // (24 - 16) / 2 = 34.
        ACanvas.TextOut(62, top + (LogoSize - ACanvas.TextHeight()) / 2, product.Title);
        top += LogoSize + 6;
    }
}

} // namespace Kelm::Workbench
