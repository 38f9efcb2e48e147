// The window that shows while the add-ons load. Main thread only.
#pragma once

#include "platform/ide/Branding.h"
#include "platform/ui/Form.h"
#include "workbench/app/Feature.h"
#include "workbench/branding/Product.h"

namespace Kelm {
class TCanvas;
}

namespace Kelm::Workbench {

class TSplash : public TFeature, public TInterfacedObject<IOTASplashScreenServices>
{
public:
    explicit TSplash(TWorkbench& AWorkbench);

    void Started() override;
    void AddPluginBitmap(const std::string& ACaption, const TBitmap& ALogo, bool AIsUnregistered,
                         const std::string& AStatus, const std::string& AEdition) override;

    // Started does not clear the list, so it can still be read after the window has gone.
    const std::vector<TProduct>& Products() const { return FProducts; }

private:
    void PaintProducts(TCanvas& ACanvas) const;

    TWorkbench& FWorkbench;
    std::vector<TProduct> FProducts;
    // Null without a screen and again after Started. Declared after FProducts so that it is
    // destroyed first, since its paint callback reads that list.
    std::unique_ptr<TForm> FForm;
};

} // namespace Kelm::Workbench
