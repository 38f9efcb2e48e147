// A form that the IDE holds in a pane of its dock site, docked or floating. Main thread only.
#pragma once

#include "platform/ui/Form.h"

namespace Kelm {

class TDockableForm : public TForm
{
public:
    KELM_PUBLISHED
    explicit TDockableForm(TComponent* AOwner = nullptr) : TForm(AOwner) {}

    /// Opens its pane when it is closed and brings the pane's tab to the front, as the form's menu command does;
    /// outside a dock site it is shown. Add-ons call it by name through the class table.
    void ForceShow();

    /// Set by the dock site that holds it.
    std::function<void(TDockableForm&)> OnForceShow;
};

} // namespace Kelm
