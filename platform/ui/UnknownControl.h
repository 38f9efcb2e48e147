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
    /// The class library writes the tab order of almost every windowed control, so one whose text holds none
    /// draws without a window of its own, unless its siblings' stored tab orders leave a place open for it.
    bool InTabOrder() const override;
    bool TakeOpenTabPlace() override;
    /// Only where its text gives it one: the class may publish none.
    bool StoresTabOrder() const;

private:
    bool FOpenTabPlace = false;

protected:
    void Paint(TCanvas& ACanvas) override;
};

} // namespace Kelm
