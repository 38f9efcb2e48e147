// How the splash screen and the about box show the workbench and an installed add-on. Main thread only.
#pragma once

#include "platform/ui/Bitmap.h"
#include "platform/ui/Layout.h"

namespace Kelm {
class TComponent;
}

namespace Kelm::Workbench {

struct TProduct
{
    /// Makes the logo's clFuchsia transparent and joins the texts into one title.
    TProduct(const std::string& AName, const TBitmap& ALogo, bool AIsUnregistered, const std::string& AStatus,
             const std::string& AEdition);

    std::string Title;
    std::string Description;
    TBitmap Logo;
};

/// Both make controls that AOwner owns.
TLayoutItem WorkbenchHeading(TComponent& AOwner);
TLayoutItem ProductRow(TComponent& AOwner, const TProduct& AProduct);

} // namespace Kelm::Workbench
