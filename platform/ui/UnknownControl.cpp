/*
 * Paints a labelled frame for a control and settles whether it has a place in the tab order, which
 * it gets from its stored text or by taking an open place.
 */
#include "platform/ui/UnknownControl.h"

#include "platform/runtime/Text.h"

#include <algorithm>

namespace Kelm {

void PaintPlaceholder(TCanvas& ACanvas, const TRect& ARect, const TComponent& AComponent, bool AHoldsControls)
{
    ACanvas.FillRect(ARect, clBtnFace);
    ACanvas.Pen.Color = clBtnShadow;
    ACanvas.Pen.Style = psDash;
    ACanvas.Brush.Color = clNone;
    ACanvas.Rectangle(ARect);
    ACanvas.Font.Color = clGrayText;
    // The label keeps 4 pixels from the sides and 2 from top and bottom: a frame of 100 by 30
    // leaves {4, 2, 96, 28}.
    ACanvas.TextRect(
        {ARect.Left + 4, ARect.Top + 2, ARect.Right - 4, ARect.Bottom - 2},
        AComponent.Name() + ": " + AComponent.ClassName(),
        {.Alignment = taCenter, .Layout = AHoldsControls ? tlTop : tlCenter, .WordWrap = true, .Ellipsis = true});
}

TUnknownControl::TUnknownControl(TComponent* AOwner) : TCustomControl(AOwner) {}

bool TUnknownControl::InTabOrder() const
{
    return FOpenTabPlace || StoresTabOrder();
}

bool TUnknownControl::TakeOpenTabPlace()
{
    // Nothing here resets this, so the place is kept for good.
    FOpenTabPlace = true;
    return true;
}

bool TUnknownControl::StoresTabOrder() const
{
    return std::ranges::any_of(StoredText(),
                               [](const TFormProperty& AProperty) { return SameText(AProperty.Name, "TabOrder"); });
}

void TUnknownControl::Paint(TCanvas& ACanvas)
{
    PaintPlaceholder(ACanvas, {0, 0, Width(), Height()}, *this, !Controls().empty());
}

} // namespace Kelm
