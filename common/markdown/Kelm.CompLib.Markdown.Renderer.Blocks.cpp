/*
 * Lays out the blocks of a document from top to bottom and paints those in view. PlaceBlocks hands
 * each child to PlaceBlock, which picks a function by node type; quotes and lists call PlaceBlocks
 * again for their content. The slot is passed by value, and each function returns the top for the
 * next block, including the space after its own. Blocks out of view are still measured and noted,
 * so positions further down and the recorded plain text do not depend on what is visible. The
 * canvas font is shared state that a block may leave changed.
 */
#include "common/markdown/Kelm.CompLib.Markdown.Renderer.Walk.h"
#include "common/markdown/Kelm.CompLib.Markdown.SyntaxHighlight.h"
#include "platform/runtime/ScopeGuard.h"
#include "platform/runtime/Text.h"

#include <algorithm>

namespace Kelm::Markdown {
namespace {

// The colours and font style of one kind of token, with a colour for light and one for dark code
// backgrounds.
struct TTokenLook
{
    TMdTokenKind Kind;
    TColor OnLight;
    TColor OnDark;
    TFontStyles Style = {};
};

// A token kind without an entry here is drawn in the block's plain colour.
constexpr TTokenLook TokenLooks[]{{TMdTokenKind::tkKeyword, clNavy, HtmlColor(0x6699FF), {fsBold}},
                                  {TMdTokenKind::tkString, clMaroon, HtmlColor(0xFF9966)},
                                  {TMdTokenKind::tkComment, clGreen, HtmlColor(0x66CC66), {fsItalic}},
                                  {TMdTokenKind::tkNumber, HtmlColor(0x0066CC), HtmlColor(0xFFDD99)},
                                  {TMdTokenKind::tkDirective, clTeal, HtmlColor(0xCCCC99)}};

/// Places inline content in the current font and returns its rectangle.
TRect PlaceText(const TWalk& AWalk, const TMdNode& ANode, TSlot ASlot)
{
    // Measuring restores the font after each inline node, so the painting below starts from the
    // same font and breaks its lines at the same places.
    const auto rect = ASlot.Rect(InlineHeight(AWalk, ANode, ASlot.Width));
    AWalk.NoteBlock(ANode, rect);
    // Runs for text out of view too, which is then recorded without being drawn.
    if (AWalk.IsPainting())
        PaintInlines(AWalk, ANode, ASlot, AWalk.IsVisible(rect.Top, rect.Bottom));
    // Has to follow the inlines, so that the line break ends this block's text.
    AWalk.NotePlainText(CrLf);
    return rect;
}

int PlaceHeading(const TWalk& AWalk, const TMdNode& AHeading, TSlot ASlot)
{
    // The font must be set before PlaceText, which measures with it.
    AWalk.Style.GetHeading(AHeading.HeadingLevel).ApplyTo(AWalk.Canvas, AWalk.Style.BaseFont.Name);
    ASlot.Top += AWalk.Spacing() / 2;
    const auto rect = PlaceText(AWalk, AHeading, ASlot);
    // The line lies two pixels below the text, so the visible range is extended by as much.
    if (AHeading.HeadingLevel <= 2 && AWalk.IsVisible(rect.Top, rect.Bottom + 2))
        AWalk.DrawLine({rect.Left, rect.Bottom + 2}, {rect.Right, rect.Bottom + 2}, AWalk.Style.HRColor);
    return rect.Bottom + AWalk.Spacing();
}

int PlaceBlockquote(TWalk& AWalk, const TMdNode& AQuote, TSlot ASlot)
{
    // Holds for the blocks within the quote and is undone on return.
    const TScopedValue quoted(AWalk.TextColor, AWalk.Style.BlockquoteTextColor);
    const int bottom = PlaceBlocks(AWalk, AQuote, ASlot.Indented(AWalk.Scaled(AWalk.Style.BlockquoteIndent)));
    // The bar can only be drawn now, since its length comes from the placed content. An empty
    // quote leaves bottom at the top and gets no bar.
    if (bottom > ASlot.Top && AWalk.IsVisible(ASlot.Top, bottom)) {
        const int x = ASlot.Left + AWalk.Scaled(4);
        // The bar marks the quote, so it stands out on the document's ground however the style paints it.
        AWalk.DrawLine({x, ASlot.Top}, {x, bottom - AWalk.Spacing()},
                       LegibleOn(AWalk.Style.BlockquoteBorderColor, AWalk.Ground, MarkContrast), AWalk.Scaled(3));
    }
    return bottom;
}

// Each line is tokenized by itself, so a comment or string never colours the lines after it.
void DrawCodeLine(const TWalk& AWalk, const TMdNode& ABlock, std::string_view ALine, TPoint AOrigin)
{
    auto& canvas = AWalk.Canvas;
    const auto plain = ABlock.NodeType == ntHTMLBlock ? AWalk.Style.BlockquoteTextColor : AWalk.Style.CodeTextColor;
    const bool onDark = IsDarkHintColor(AWalk.Style.CodeBgColor);
    for (const auto& token : TMdHighlighter::Tokenize(ALine, ABlock.Language)) {
        const auto* found = std::ranges::find(TokenLooks, token.Kind, &TTokenLook::Kind);
        // Both colours are the same here, so the choice between light and dark makes no
        // difference.
        const auto look = found != std::end(TokenLooks) ? *found : TTokenLook{token.Kind, plain, plain};
        // The look's colour where it reads on the code's ground, which a style may have changed.
        canvas.Font.Color = LegibleOn(onDark ? look.OnDark : look.OnLight, AWalk.Style.CodeBgColor);
        canvas.Font.Style = look.Style;
        canvas.TextOut(AOrigin.X, AOrigin.Y, token.Text);
        // Measured after the style is set, because a bold keyword is wider than a plain one.
        AOrigin.X += canvas.TextWidth(token.Text);
    }
}

int PlaceCode(const TWalk& AWalk, const TMdNode& ABlock, TSlot ASlot)
{
    AWalk.Canvas.Font.Name = AWalk.Style.MonoFontName;
    AWalk.Canvas.Font.Style = {};
    const auto text = ABlock.Text + CrLf;
    // The lines are views into text, which therefore has to stay a named local until they are
    // drawn.
    const auto lines = SplitLineViews(text);
    const int pad = AWalk.Scaled(8);
    const int lineHeight = AWalk.LineHeight();
    // Code lines do not wrap, so the height follows from their number: three lines of 16 with a
    // padding of 8 take 64.
    const auto rect = ASlot.Rect(static_cast<int>(lines.size()) * lineHeight + 2 * pad);
    AWalk.NoteBlock(ABlock, rect);
    AWalk.NotePlainText(CrLf);

    if (AWalk.IsVisible(rect.Top, rect.Bottom))
        AWalk.DrawCodeBox(rect, 4);
    int top = rect.Top + pad;
    for (const auto line : lines) {
        if (AWalk.IsVisible(top, top + lineHeight))
            DrawCodeLine(AWalk, ABlock, line, {rect.Left + pad, top});
        top += lineHeight;
    }
    return rect.Bottom + AWalk.Spacing();
}

int PlaceList(TWalk& AWalk, const TMdNode& AList, TSlot ASlot)
{
    const int indent = AWalk.Scaled(AWalk.Style.ListIndent);
    const int gap = AWalk.Scaled(4);
    const bool ordered = AList.NodeType == ntOrderedList;
    // Wider than the int a list may start with, so that counting on from the largest start does
    // not overflow.
    std::int64_t number = AList.ListStart;
    for (const auto& item : AList.Children) {
        // exchange returns the item's own top while the slot moves on to its bottom, where the
        // next item begins.
        const int top = std::exchange(ASlot.Top, PlaceBlocks(AWalk, *item, ASlot.Indented(indent)));
        // Counted before the visibility test, so that items out of view still use up their
        // numbers.
        const auto marker = ordered ? std::to_string(number++) + "." : "•";
        if (!AWalk.IsVisible(top, ASlot.Top))
            continue;
        // The item's blocks have left their own font on the canvas.
        AWalk.UseBaseFont();
        // Numbers are aligned to the right: with an indent of 24, a gap of 4 and a marker 12 wide,
        // the marker starts at 8 and ends at 20.
        AWalk.Canvas.TextOut(ASlot.Left + (ordered ? indent - AWalk.Canvas.TextWidth(marker) - gap : gap), top, marker);
    }
    return ASlot.Top;
}

int PlaceRule(const TWalk& AWalk, const TMdNode& ARule, TSlot ASlot)
{
    ASlot.Top += AWalk.Spacing();
    const auto rect = ASlot.Rect(2);
    AWalk.NoteBlock(ARule, rect);
    AWalk.NotePlainText(CrLf);
    if (AWalk.IsVisible(rect.Top, rect.Bottom))
        AWalk.DrawLine(rect.TopLeft(), {rect.Right, rect.Top}, AWalk.Style.HRColor);
    return rect.Bottom + AWalk.Spacing();
}

std::string PlainTextOf(const TMdNode& ANode)
{
    // A node's own text comes before that of its children; styles and link targets are lost.
    auto text = ANode.Text;
    for (const auto& child : ANode.Children)
        text += PlainTextOf(*child);
    return text;
}

int PlaceFootnote(const TWalk& AWalk, const TMdNode& AFootnote, TSlot ASlot)
{
    // The size decides where the text wraps, so it is set before the height is measured.
    AWalk.Canvas.Font.Size = AWalk.SmallerSize(0.85);
    AWalk.Canvas.Font.Color = clGrayText;
    const auto text = "[" + AFootnote.FootnoteId + "] " + PlainTextOf(AFootnote);
    const auto rect = ASlot.Rect(AWalk.Canvas.MeasureText(text, ASlot.Width).Height);
    AWalk.NoteBlock(AFootnote, rect);
    AWalk.NotePlainText(CrLf);
    if (AWalk.IsVisible(rect.Top, rect.Bottom))
        AWalk.Canvas.TextRect(rect, text, {.WordWrap = true});
    return rect.Bottom + AWalk.Spacing() / 2;
}

int PlaceBlock(TWalk& AWalk, const TMdNode& ABlock, TSlot ASlot)
{
    // Undoes the font changes of the block before.
    AWalk.UseBaseFont();
    switch (ABlock.NodeType) {
    case ntHeading:
        return PlaceHeading(AWalk, ABlock, ASlot);
    case ntParagraph:
        return PlaceText(AWalk, ABlock, ASlot).Bottom + AWalk.Spacing();
    case ntBlockquote:
        return PlaceBlockquote(AWalk, ABlock, ASlot);
    case ntCodeBlock:
    case ntHTMLBlock:
        return PlaceCode(AWalk, ABlock, ASlot);
    case ntOrderedList:
    case ntUnorderedList:
        return PlaceList(AWalk, ABlock, ASlot);
    case ntListItem:
        return PlaceBlocks(AWalk, ABlock, ASlot);
    case ntTable:
        return PlaceTable(AWalk, ABlock, ASlot);
    case ntHorizontalRule:
        return PlaceRule(AWalk, ABlock, ASlot);
    case ntFootnoteDefinition:
        return PlaceFootnote(AWalk, ABlock, ASlot);
    default:
        // A node of another type takes no room.
        return ASlot.Top;
    }
}

} // namespace

int PlaceBlocks(TWalk& AWalk, const TMdNode& AContainer, TSlot ASlot)
{
    // Each block starts where the one before it ended; a container without children returns the
    // top unchanged.
    for (const auto& block : AContainer.Children)
        ASlot.Top = PlaceBlock(AWalk, *block, ASlot);
    return ASlot.Top;
}

} // namespace Kelm::Markdown
