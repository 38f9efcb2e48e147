/*
 * Counts the pixels of a bitmap that contrast enough with a colour behind it, and paints the
 * bitmap over a coloured rim where they are too few. The drawing function asks the yes-or-no test,
 * which weighs that count against the number of pixels at least half opaque. Nothing is kept
 * between calls, so a picture is counted anew at each drawing.
 */
#include "platform/ui/PictureContrast.h"

#include "platform/ui/Canvas.h"

#include <algorithm>

namespace Kelm {
namespace {

/// The pixels of what the picture covers, half or more of their alpha, grown by one pixel on every side, in AColor.
TBitmap RimAround(const TBitmap& APicture, TColor AColor)
{
    TBitmap rim(APicture.Width() + 2, APicture.Height() + 2);
    for (int y = 0; y < APicture.Height(); ++y)
        for (int x = 0; x < APicture.Width(); ++x) {
            if (APicture.Alpha(x, y) < 128)
                continue;
            // Picture pixel (x, y) lies at (x + 1, y + 1) in the rim, so this block of three by
            // three is centred on it and stays inside the larger bitmap.
            for (int dy = 0; dy <= 2; ++dy)
                for (int dx = 0; dx <= 2; ++dx)
                    rim.SetPixel(x + dx, y + dy, AColor);
        }
    return rim;
}

} // namespace

int PixelsStandingOut(const TBitmap& APicture, TColor AGround, double AMinimum)
{
    int count = 0;
    for (int y = 0; y < APicture.Height(); ++y)
        for (int x = 0; x < APicture.Width(); ++x)
            count += ContrastRatio(BlendColors(AGround, APicture.Pixel(x, y), APicture.Alpha(x, y) / 255.0), AGround) >=
                     AMinimum;
    return count;
}

bool StandsOutFrom(const TBitmap& APicture, TColor AGround)
{
    int covered = 0;
    for (int y = 0; y < APicture.Height(); ++y)
        for (int x = 0; x < APicture.Width(); ++x)
            covered += APicture.Alpha(x, y) >= 128;
    const int standing = PixelsStandingOut(APicture, AGround);
    // With 80 covered pixels 10 must stand out, as 10 * 8 = 80. A picture that covers 2 needs
    // both, and a wholly transparent one passes with 0.
    return standing >= std::min(3, covered) && standing * 8 >= covered;
}

void DrawStandingOut(TCanvas& ACanvas, TPoint AAt, const TBitmap& APicture, TColor AGround)
{
    if (!StandsOutFrom(APicture, AGround))
        ACanvas.Draw(AAt.X - 1, AAt.Y - 1, RimAround(APicture, TextColorOn(AGround)));
    ACanvas.Draw(AAt.X, AAt.Y, APicture);
}

} // namespace Kelm
