// Draws a markdown tree on a canvas. Lay out again when the document, width, DPI or style changes; paint as often as
// needed. Main thread only.
#pragma once

#include "common/markdown/Kelm.CompLib.Markdown.Layout.h"
#include "common/markdown/Kelm.CompLib.Markdown.Style.h"
#include "common/markdown/Kelm.CompLib.Markdown.Types.h"

namespace Kelm {

class TBitmap;

/// The picture for an image's address, which stays the provider's; null when there is none.
using TMdImageResolveEvent = std::function<const TBitmap*(const std::string& ASource)>;

struct TMdHitTestResult
{
    const TMdNode* Node = nullptr;
    std::string URL;
    bool IsLink = false;
};

class TMdRenderer
{
public:
    explicit TMdRenderer(const TMdRenderStyle& AStyle) : FStyle(AStyle) {}

    /// Only measures, so a canvas without a surface will do.
    TMdRenderedLayout Layout(TCanvas& ACanvas, const TMdNode& ADocument, int AWidth, int ADPI);

    /// Draws the blocks that meet AClipRect, scrolled up by AScrollY, at the DPI of the last Layout. Records the
    /// characters of the whole document in ALayout, and the links that were drawn.
    void Paint(TCanvas& ACanvas, TMdRenderedLayout& ALayout, const TMdNode& ADocument, int AScrollY,
               const TRect& AClipRect, int AWidth) const;

    /// The point is in the coordinates of the canvas that was painted last.
    static TMdHitTestResult HitTest(const TMdRenderedLayout& ALayout, int AX, int AY);

    TMdImageResolveEvent OnResolveImage;

private:
    const TMdRenderStyle& FStyle;
    int FDPI = 96;
};

} // namespace Kelm
