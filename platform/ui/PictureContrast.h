// How well a picture stands out from the ground it is drawn on, and drawing it so that it does. Main thread only.
#pragma once

#include "platform/ui/Bitmap.h"
#include "platform/ui/Colors.h"

namespace Kelm {

class TCanvas;

/// The pixels of the picture that stand out from AGround at AMinimum once it is drawn on it, its transparency heeded.
int PixelsStandingOut(const TBitmap& APicture, TColor AGround, double AMinimum = MarkContrast);

/// Whether a person tells the picture's shape on that ground: an eighth of what it covers, and at least three pixels,
/// stand out at MarkContrast. A picture of fixed colours, such as a package's box, may fail on a selected row.
bool StandsOutFrom(const TBitmap& APicture, TColor AGround);

/// Draws the picture with its top left corner there, on a rim of one pixel in the colour that stands out most from the
/// ground where the picture alone would not stand out from it, so that one rule serves every picture on every ground.
void DrawStandingOut(TCanvas& ACanvas, TPoint AAt, const TBitmap& APicture, TColor AGround);

} // namespace Kelm
