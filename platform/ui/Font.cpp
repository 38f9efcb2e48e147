/*
 * Keeps a font's size in points and pixels in step, where a nonzero PixelHeight wins over Size.
 */
#include "platform/ui/Font.h"

#include <cstdlib>

namespace Kelm {

int TFont::Height() const
{
    // Adding 36 rounds to the nearest pixel: 9 points at 96 give 900 / 72, so -12.
    return PixelHeight != 0 ? PixelHeight : -(Size * PixelsPerInch + 36) / 72;
}

void TFont::SetHeight(int AValue)
{
    PixelHeight = AValue;
    Size = (std::abs(AValue) * 72 + PixelsPerInch / 2) / PixelsPerInch;
}

void TFont::SetSize(int AValue)
{
    Size = AValue;
    PixelHeight = 0;
}

} // namespace Kelm
