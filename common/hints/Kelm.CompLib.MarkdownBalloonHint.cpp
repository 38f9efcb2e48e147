/*
 * Measures and paints a hint whose text is markdown. SetHintSize looks for a width at which the
 * laid-out text fits the room and sizes the window around it, and PaintHint then draws the same
 * cached layout. Both go through EnsureLayout, which keeps the text, document, layout and width in
 * step.
 */
#include "common/hints/Kelm.CompLib.MarkdownBalloonHint.h"

#include "common/markdown/Kelm.CompLib.Markdown.Parser.h"
#include "common/markdown/Kelm.CompLib.Markdown.Renderer.h"
#include "platform/runtime/Text.h"
#include "platform/ui/Application.h"

#include <algorithm>

namespace Kelm {
namespace {

// A private-use code point stands in for the pipe. Decoding turns each one into a pipe, so
// markdown that contains this character itself does not survive the round trip.
constexpr std::string_view EncodedPipe = "\uE000";
constexpr double CornerRadius = 4;
// A text too tall for the screen first widens, to at most this many times the style's width, then it is cut.
constexpr int WidestFactor = 3;
// How closely the narrowest width that fits is searched for.
constexpr int WidthStep = 20;

} // namespace

std::string TKelmMarkdownBalloonHint::EncodeHint(std::string_view AMarkdown)
{
    return ReplaceAll(AMarkdown, "|", EncodedPipe);
}

std::string TKelmMarkdownBalloonHint::DecodeHint(std::string_view AHint)
{
    return ReplaceAll(AHint, EncodedPipe, "|");
}

std::string TKelmMarkdownBalloonHint::HintOfPlainText(const std::string& AText) const
{
    return EncodeHint(MarkdownOfPlainText(AText));
}

std::string TKelmMarkdownBalloonHint::HintText(const TCustomHintWindow& AWindow) const
{
    return DecodeHint(TCustomHint::HintText(AWindow));
}

void TKelmMarkdownBalloonHint::EnsureLayout(const TCustomHintWindow& AWindow, int AWidth)
{
    auto text = HintText(AWindow);
    const bool parsed = FDoc && text == FText;
    if (parsed && AWidth == FRenderWidth)
        return;
    // A new width only lays the document out again; parsing is repeated only when the text
    // differs.
    if (!parsed)
        FDoc = TMdParser().Parse(text);
    TCanvas measuring;
    FLayout = TMdRenderer(EffectiveStyle().MarkdownStyle()).Layout(measuring, *FDoc, AWidth, Screen::PixelsPerInch);
    FText = std::move(text);
    FRenderWidth = AWidth;
}

int TKelmMarkdownBalloonHint::FittingWidth(const TCustomHintWindow& AWindow, TSize ARoom)
{
    const auto fits = [&](int AWidth) {
        EnsureLayout(AWindow, AWidth);
        return FLayout.TotalHeight <= ARoom.Height;
    };
    const int narrowest = EffectiveStyle().MaxWidth();
    if (fits(narrowest))
        return narrowest;
    // With a style width of 420 and a room 1000 wide this is min(1260, 1000) = 1000. A room
    // narrower than the style still gives 420, so the search range never turns negative.
    const int widest = std::max(narrowest, std::min(WidestFactor * narrowest, ARoom.Width));
    if (!fits(widest))
        return widest;
    int tooNarrow = narrowest;
    int wide = widest;
    // The text fits at wide and does not at tooNarrow, and each round halves the gap. From 420 and
    // 1260 the first probe is 840. The result can be up to WidthStep wider than strictly needed.
    while (wide - tooNarrow > WidthStep) {
        const int middle = tooNarrow + (wide - tooNarrow) / 2;
        (fits(middle) ? wide : tooNarrow) = middle;
    }
    // The last probe may have been one that was too narrow. The caller reads FLayout.TotalHeight,
    // so the layout must belong to the width returned.
    EnsureLayout(AWindow, wide);
    return wide;
}

void TKelmMarkdownBalloonHint::SetHintSize(TCustomHintWindow& AWindow)
{
    const int frame = 2 * EffectiveStyle().Padding();
    const auto room = AWindow.Room();
    // The room is for the whole window, so the padding on both sides and the stem come off before
    // the text is fitted, and go back on below.
    const int width = FittingWidth(AWindow, {room.Width - frame, room.Height - frame - StemHeight()});
    AWindow.SetBounds(AWindow.Left(), AWindow.Top(), width + frame, FLayout.TotalHeight + frame + StemHeight());
}

TGraphicsPath TKelmMarkdownBalloonHint::Outline(const TCustomHintWindow& AWindow, const TRect& ABody) const
{
    TGraphicsPath body;
    body.AddRoundRect(TRectF::Of(ABody), CornerRadius);
    const double stem = StemHeight();
    if (stem == 0)
        return body;
    // The stem sits just left of the centre: in a window 436 wide with a stem of 10, x is 208 and
    // the base runs from 198 to 218. The lower bound keeps the base's left corner from going below
    // 0 in a very narrow window.
    const double x = std::max(AWindow.Width() / 2 - stem, stem);
    // The stem reaches a pixel into the body, because shapes that only touch keep the border between them.
    const double base = AWindow.PopAbove() ? ABody.Bottom - 1 : ABody.Top + 1;
    const double tip = AWindow.PopAbove() ? AWindow.Height() : 0;
    return body.United(TGraphicsPath().AddPolygon({{x - stem, base}, {x, tip}, {x + stem, base}}));
}

void TKelmMarkdownBalloonHint::PaintHint(TCustomHintWindow& AWindow, TCanvas& ACanvas)
{
    auto& style = EffectiveStyle();
    // A window that pops up above has its stem at the bottom, so the body starts at 0; otherwise
    // the body moves down by the stem's height.
    const auto body =
        TRect::At({0, AWindow.PopAbove() ? 0 : StemHeight()}, {AWindow.Width(), AWindow.Height() - StemHeight()});
    const auto outline = Outline(AWindow, body);
    AWindow.SetShape(outline);

    const TCanvasState state(ACanvas);
    ACanvas.Clip(outline);
    ACanvas.Brush = {style.BackColor()}; // The ground that the document's marks stand out on.
    ACanvas.FillRect(AWindow.ClientRect());
    ACanvas.StrokePath(outline, style.BorderColor(), 2); // The clip leaves the inner pixel.

    // Reuses the width that SetHintSize settled on, which may exceed the style's. Only a hint
    // painted before it was ever laid out falls back to the style's width.
    EnsureLayout(AWindow, FRenderWidth > 0 ? FRenderWidth : style.MaxWidth());
    ACanvas.Translate(body.Left + style.Padding(), body.Top + style.Padding());
    const TRect content{0, 0, FRenderWidth, FLayout.TotalHeight};
    TMdRenderer(style.MarkdownStyle()).Paint(ACanvas, FLayout, *FDoc, 0, content, FRenderWidth);
}

} // namespace Kelm
