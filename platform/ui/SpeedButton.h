// A flat button without focus, for tool strips that forms lay out themselves. Main thread only.
#pragma once

#include "platform/ui/Control.h"

namespace Kelm {

enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
TTypeInfo TypeInfoOf(TButtonLayout);

/// Buttons of one GroupIndex other than 0 are down one at a time; AllowAllUp lets the last one come up again.
class TSpeedButton : public TControl
{
public:
    KELM_PUBLISHED
    explicit TSpeedButton(TComponent* AOwner = nullptr);
    void SetText(const std::string& AText) override;
    void Click() override;

    bool Down() const { return FDown; }
    void SetDown(bool AValue);
    bool Flat() const { return FFlat; }
    void SetFlat(bool AValue);

    bool AllowAllUp = false;
    int GroupIndex = 0;
    TButtonLayout Layout = blGlyphLeft;
    /// -1 centres the glyph and the caption.
    int Margin = -1;
    int NumGlyphs = 1;
    int Spacing = 4;
    bool Transparent = true;

private:
    void ReleaseOthersOfGroup();

    bool FDown = false;
    bool FFlat = false;
};

} // namespace Kelm
