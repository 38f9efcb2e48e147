// The picture of an open popup menu or drop-down list, for tests of how its entries look (target KelmUiTesting). Main
// thread only.
#pragma once

#include "platform/ui/Bitmap.h"

namespace Kelm {
class TComboBox;
}

namespace Kelm::Testing {

struct TShownMenu
{
    TBitmap Picture;
    /// Where the highlighted entry lies in the picture.
    TRect Entry;
};

/// The open popup menu with the entry of that index highlighted, as a person's pointer or keys leave it; an empty
/// picture while no menu is open or it has no such entry.
TShownMenu ShownMenuHighlighting(int AEntry);

/// The drop-down list of the box, opened, with the entry of that index highlighted, then closed again; an empty
/// picture when it has no such entry.
TShownMenu ShownDropDownHighlighting(TComboBox& ABox, int AEntry);

} // namespace Kelm::Testing
