// A tab of the edit window. Freeing it closes the tab. Main thread only.
#pragma once

#include "platform/ui/Pages.h"

namespace Kelm::Workbench {

class TDocumentPage : public TTabSheet
{
public:
    using TTabSheet::TTabSheet;

    /// The user wants it closed. It may refuse, and may be freed when this returns.
    virtual void RequestClose() = 0;
    /// The page has come to the front.
    virtual void TakeFocus() {}
};

} // namespace Kelm::Workbench
