/*
 * Holds the values a markdown hint is drawn with and fires OnChange only when a stored value
 * differs. Setters clamp first, so SetMaxWidth(10) on a style already at 40 fires nothing.
 */
#include "common/hints/Kelm.CompLib.HintStyle.h"

#include <algorithm>

namespace Kelm {

TKelmInfoHintStyle::TKelmInfoHintStyle(TComponent* AOwner) : TComponent(AOwner)
{
    // Edits inside the nested markdown style are reported as changes too.
    FMarkdownStyle.OnChange = [this] { Fire(OnChange); };
}

template <typename T>
void TKelmInfoHintStyle::Store(T& AField, T AValue)
{
    if (std::exchange(AField, AValue) != AValue)
        Fire(OnChange);
}

void TKelmInfoHintStyle::SetMaxWidth(int AValue)
{
    Store(FMaxWidth, std::max(AValue, 40));
}

void TKelmInfoHintStyle::SetPadding(int AValue)
{
    Store(FPadding, std::max(AValue, 0));
}

void TKelmInfoHintStyle::SetBackColor(TColor AValue)
{
    Store(FBackColor, AValue);
}

void TKelmInfoHintStyle::SetBorderColor(TColor AValue)
{
    Store(FBorderColor, AValue);
}

} // namespace Kelm
