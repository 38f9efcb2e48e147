// A drop-down list of named colours, each with its swatch. Main thread only.
#pragma once

#include "platform/ui/Colors.h"
#include "platform/ui/ComboBox.h"

namespace Kelm {

enum TColorBoxStyles {
    cbStandardColors,
    cbExtendedColors,
    cbSystemColors,
    cbIncludeNone,
    cbIncludeDefault,
    cbCustomColor,
    cbPrettyNames,
    cbCustomColors
};
using TColorBoxStyle = TEnumSet<TColorBoxStyles>;
TTypeInfo TypeInfoOf(TColorBoxStyle);

class TColorBox : public TComboBox
{
public:
    KELM_PUBLISHED
    explicit TColorBox(TComponent* AOwner = nullptr);

    /// Which colours the list offers; it is filled anew.
    TColorBoxStyle ColorStyle() const { return FStyle; }
    void SetColorStyle(TColorBoxStyle AValue);
    /// The chosen colour; one that the list does not offer selects no entry.
    TColor Selected() const;
    void SetSelected(TColor AColor);

    TColor DefaultColorColor = clBlack;
    TColor NoneColorColor = clBlack;

private:
    void Fill();

    TColorBoxStyle FStyle{cbStandardColors, cbExtendedColors, cbSystemColors};
    std::vector<TColor> FColors;
    TColor FSelected = clBlack;
};

} // namespace Kelm
