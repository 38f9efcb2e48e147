#include "common/markdown/Kelm.CompLib.Markdown.Renderer.Walk.h"

namespace Kelm {
namespace Markdown {
namespace {

int PlaceDocument(TWalk AWalk, const TMdNode& ADocument, int AWidth)
{
    const TCanvasState state(AWalk.Canvas);
    if (AWalk.IsPainting())
        AWalk.Canvas.Translate(0, -AWalk.ScrollY);
    return PlaceBlocks(AWalk, ADocument, {AWalk.Scaled(8), AWalk.Spacing(), AWidth - AWalk.Scaled(16)});
}

} // namespace

void TWalk::UseBaseFont() const
{
    Canvas.Font = Style.BaseFont;
    Canvas.Font.PixelsPerInch = DPI;
    Canvas.Font.Color = TextColor;
}

void TWalk::DrawLine(TPoint AFrom, TPoint ATo, TColor AColor, int AWidth) const
{
    Canvas.Pen = {AColor, AWidth};
    Canvas.Line(AFrom, ATo);
}

void TWalk::DrawCodeBox(const TRect& ARect, int ACornerSize) const
{
    Canvas.Pen = {Style.CodeBgColor};
    Canvas.Brush = {Style.CodeBgColor};
    Canvas.RoundRect(ARect, ACornerSize, ACornerSize);
}

void TWalk::NoteBlock(const TMdNode& ANode, const TRect& ARect) const
{
    if (!IsPainting())
        Layout.BlockRects.push_back({ARect, &ANode});
}

void TWalk::NotePlainText(std::string_view AText) const
{
    if (IsPainting())
        Layout.PlainText += AText;
}

} // namespace Markdown

TMdRenderedLayout TMdRenderer::Layout(TCanvas& ACanvas, const TMdNode& ADocument, int AWidth, int ADPI)
{
    FDPI = ADPI;
    TMdRenderedLayout layout;
    layout.TotalHeight = Markdown::PlaceDocument({ACanvas, *FStyle, OnResolveImage, FDPI, layout}, ADocument, AWidth);
    return layout;
}

void TMdRenderer::Paint(TCanvas& ACanvas, TMdRenderedLayout& ALayout, const TMdNode& ADocument, int AScrollY,
                        const TRect& AClipRect, int AWidth) const
{
    ALayout.CharMap.clear();
    ALayout.PlainText.clear();
    ALayout.LinkRects.clear();
    Markdown::PlaceDocument({ACanvas, *FStyle, OnResolveImage, FDPI, ALayout, &AClipRect, AScrollY}, ADocument, AWidth);
}

TMdHitTestResult TMdRenderer::HitTest(const TMdRenderedLayout& ALayout, int AX, int AY)
{
    for (const auto& link : ALayout.LinkRects) {
        if (link.Rect.Contains(TPoint{AX, AY}))
            return {link.Node, link.URL, true};
    }
    return {};
}

} // namespace Kelm
