// The placeholder of a control whose class is not installed here: a frame at the control's stored bounds that names
// the control and its class. It takes the children that its text nests in it. Main thread only.
#pragma once

#include "platform/ui/CustomControl.h"
#include "platform/ui/core/UnknownClasses.h"

namespace Kelm {

/// Dashed, as a designer draws what is not there, with "Name: TClass" inside: in the middle, or along the top of one
/// that holds controls, which cover its middle.
void PaintPlaceholder(TCanvas& ACanvas, const TRect& ARect, const TComponent& AComponent, bool AHoldsControls);

class TUnknownControl : public TCustomControl, public TUnknownClassPart
{
public:
    KELM_PUBLISHED
    explicit TUnknownControl(TComponent* AOwner = nullptr);
    /// The class library writes the tab order of every windowed control, so one whose text holds none draws
    /// without a window of its own.
    bool InTabOrder() const override;

protected:
    void Paint(TCanvas& ACanvas) override;
};

} // namespace Kelm
