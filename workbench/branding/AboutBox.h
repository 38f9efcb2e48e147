// Help > About, with the add-ons' entries. Main thread only.
#pragma once

#include "platform/ide/Branding.h"
#include "workbench/app/Feature.h"
#include "workbench/branding/Product.h"

#include <map>

namespace Kelm::Workbench {

// Both a feature, owned by the workbench, and the service object that add-ons call.
class TAboutBox : public TFeature, public TInterfacedObject<IOTAAboutBoxServices>
{
public:
    explicit TAboutBox(TWorkbench& AWorkbench);

    int AddPluginInfo(const std::string& ATitle, const std::string& ADescription, const TBitmap& ALogo,
                      bool AIsUnregistered, const std::string& AStatus, const std::string& AEdition) override;
    // An unknown or already removed index has no effect.
    void RemovePluginInfo(int AIndex) override { FProducts.erase(AIndex); }

    const std::map<int, TProduct>& Products() const { return FProducts; }

private:
    // Keyed by the index that AddPluginInfo returned, so removing one entry leaves the others'
    // numbers valid.
    std::map<int, TProduct> FProducts;
    // Only counts up. After 0 and 1 were given out and 0 was removed, the next entry gets 2.
    int FNextIndex = 0;
};

} // namespace Kelm::Workbench
