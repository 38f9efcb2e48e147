/*
 * Sets the inline nodes of a block into lines, for measuring, recording and painting alike. All
 * three go through TFlow, whose mode decides only what is written or drawn and never where a line
 * breaks, so a measured height fits the painted text. Nodes are walked recursively: styles change
 * the canvas font, text is cut into words, and words end up in Put, which draws them and maps
 * their characters. FX and FY hold the position reached and are shared by all the Flow methods. A
 * flow starts at the top of its slot and is used for one Run.
 */
#include "common/markdown/Kelm.CompLib.Markdown.Renderer.Walk.h"
#include "platform/runtime/ScopeGuard.h"
#include "platform/runtime/Unicode.h"
#include "platform/ui/Bitmap.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace Kelm::Markdown {
namespace {

// Half the largest int, so that adding a width to a position still fits into an int.
constexpr int UnlimitedWidth = std::numeric_limits<int>::max() / 2;

// fmMeasure only moves the position. fmRecord also adds the characters to the layout, and fmPaint
// draws and notes the links as well.
enum class TFlowMode { fmMeasure, fmRecord, fmPaint };

/// Removes the first character from AText and returns it.
std::string_view TakeCharacter(std::string_view& AText)
{
    std::size_t length = 0;
    NextCodePoint(AText, length);
    // The inner substr is the new rest, the outer one cuts the character from the old text.
    // Callers loop until the text is empty, so they rely on a length of at least one.
    return std::exchange(AText, AText.substr(length)).substr(0, length);
}

/// The word split after each path separator, so that a path too long for a line breaks between its folders.
std::vector<std::string_view> PathPieces(std::string_view AWord)
{
    std::vector<std::string_view> pieces;
    // "src/ui/Main.cpp" becomes "src/", "ui/" and "Main.cpp". A separator at the very end splits
    // nothing off, so there is no empty last piece.
    for (auto end = AWord.find_first_of("/\\"); end != std::string_view::npos && end + 1 < AWord.size();
         end = AWord.find_first_of("/\\")) {
        pieces.push_back(AWord.substr(0, end + 1));
        AWord.remove_prefix(end + 1);
    }
    pieces.push_back(AWord);
    return pieces;
}

/// Sets inline nodes from left to right, wrapping between words.
class TFlow
{
public:
    TFlow(const TWalk& AWalk, TSlot ASlot, TFlowMode AMode) : FWalk(AWalk), FSlot(ASlot), FMode(AMode) {}

    /// Returns the position reached, from the slot's top left corner.
    TPoint Run(const TMdNode& ANode)
    {
        FlowChildren(ANode);
        // Y is the top of the last line, not its bottom.
        return {FX, FY - FSlot.Top};
    }

private:
    bool IsPainting() const { return FMode == TFlowMode::fmPaint; }
    /// A long paragraph reaches far beyond the window: only the lines that meet it are drawn.
    bool IsDrawing(int AHeight) const { return IsPainting() && FWalk.IsVisible(FY, FY + AHeight); }
    int Left() const { return FSlot.Left + FX; }

    void NewLine()
    {
        FX = 0;
        FY += FLineHeight;
    }

    void MakeRoom(int AWidth)
    {
        // Something too wide for the slot stays at the start of a line, as a new line would only
        // leave an empty one above it. In a slot of 100, a width of 30 at position 80 wraps and
        // one of 20 does not.
        if (FX > 0 && FX + AWidth > FSlot.Width)
            NewLine();
    }

    void FlowChildren(const TMdNode& ANode)
    {
        const auto& children = ANode.Children;
        const auto glued = GluedWidths(children);
        for (std::size_t index = 0; index < children.size(); ++index) {
            // Each child may change the font freely; it is put back before the next one. The Flow
            // methods below rely on this and do not restore it themselves.
            const TScopedValue restoreFont(FCanvas.Font, TFont(FCanvas.Font));
            // Text is handled here rather than in FlowNode because only here is the width of what
            // follows it known.
            if (children[index]->NodeType == ntText)
                FlowText(children[index]->Text, glued[index + 1]);
            else
                FlowNode(*children[index]);
        }
    }

    /// For each child that follows a word, the width that it and the texts after it add to that word: an escaped
    /// character is a node of its own, and "ide\_list" must move to the next line as one word. One pass from the end;
    /// past the slot's width the word breaks anyway.
    std::vector<int> GluedWidths(const std::vector<std::unique_ptr<TMdNode>>& AChildren) const
    {
        // The extra entry stays 0 and stands for what follows the last child.
        std::vector<int> glued(AChildren.size() + 1, 0);
        if (FSlot.Width >= UnlimitedWidth)
            return glued;
        const auto endsInAWord = [&](std::size_t AIndex) {
            return AChildren[AIndex]->NodeType == ntText && !AChildren[AIndex]->Text.ends_with(' ');
        };
        for (auto index = AChildren.size(); index-- > 1;) {
            // Only plain text is glued: bold text or code right after a word may still move to the
            // next line without it.
            if (AChildren[index]->NodeType != ntText || !endsInAWord(index - 1))
                continue;
            const std::string_view text = AChildren[index]->Text;
            const auto blank = text.find(' ');
            const int width = FCanvas.TextWidth(text.substr(0, blank));
            // For "ide", "_" and "list x" with "_" 6 and "list" 20 wide, the third entry is 20 and
            // the second 26, which is what "ide" has to reserve. The cap keeps long sums small and
            // still marks them as too wide.
            glued[index] =
                blank == std::string_view::npos ? std::min(width + glued[index + 1], FSlot.Width + 1) : width;
        }
        return glued;
    }

    void FlowStyled(const TMdNode& ANode, TFontStyles AStyle)
    {
        // Added to the styles already set, so that italic within bold gives both.
        FCanvas.Font.Style.Bits |= AStyle.Bits;
        FlowChildren(ANode);
    }

    void FlowNode(const TMdNode& ANode)
    {
        switch (ANode.NodeType) {
        case ntText:
            return FlowText(ANode.Text);
        case ntBold:
            return FlowStyled(ANode, {fsBold});
        case ntItalic:
            return FlowStyled(ANode, {fsItalic});
        case ntBoldItalic:
            return FlowStyled(ANode, {fsBold, fsItalic});
        case ntStrikethrough:
            return FlowStyled(ANode, {fsStrikeOut});
        case ntInlineCode:
            return FlowCode(ANode.Text);
        case ntLink:
            return FlowLink(ANode);
        case ntImage:
            return FlowImage(ANode);
        case ntLineBreak:
            return NewLine();
        case ntCheckbox:
            return FlowCheckbox(ANode.Checked);
        case ntFootnoteRef:
            return FlowFootnoteRef(ANode.FootnoteId);
        case ntInlineHTML:
            FCanvas.Font.Color = clGrayText;
            return FlowText(ANode.Text);
        default:
            return;
        }
    }

    void Put(std::string_view AText, int ALeft)
    {
        if (IsDrawing(FLineHeight))
            FCanvas.TextOut(ALeft, FY, AText);
        auto& layout = FWalk.Layout;
        // One rectangle for each character, with its position in the plain text counted from 1.
        // The position is taken before the character is appended.
        while (FMode != TFlowMode::fmMeasure && !AText.empty()) {
            const auto character = TakeCharacter(AText);
            const int left = std::exchange(ALeft, ALeft + FCanvas.TextWidth(character));
            layout.CharMap.push_back({{left, FY, ALeft, FY + FLineHeight}, layout.PlainText.size() + 1});
            layout.PlainText += character;
        }
    }

    void FlowUnbroken(std::string_view AText, int AWidth)
    {
        MakeRoom(AWidth);
        Put(AText, Left());
        FX += AWidth;
    }

    /// AGlued: the width of what follows the word without a blank, in the next nodes.
    void FlowWord(std::string_view AWord, int AGlued = 0)
    {
        if (const int width = FCanvas.TextWidth(AWord); width <= FSlot.Width) {
            // With 50 of 100 used, a word of 30 with 40 glued to it moves to the next line, though
            // it would fit by itself. If both together exceed even an empty line, the word is
            // placed as if nothing followed.
            if (width + AGlued <= FSlot.Width)
                MakeRoom(width + AGlued);
            return FlowUnbroken(AWord, width);
        }
        // The recursion ends because a piece has a separator only at its end, which gives a single
        // piece.
        if (const auto pieces = PathPieces(AWord); pieces.size() > 1) {
            // What is glued to the word touches only its last piece.
            for (const auto piece : pieces)
                FlowWord(piece, piece.end() == AWord.end() ? AGlued : 0);
            return;
        }
        // Nothing is left to break at, so the word is filled in character by character.
        while (!AWord.empty()) {
            const auto character = TakeCharacter(AWord);
            FlowUnbroken(character, FCanvas.TextWidth(character));
        }
    }

    void FlowText(std::string_view AText, int AGlued = 0)
    {
        while (!AText.empty()) {
            // The blank stays with the word before it: "a bc" gives "a " and "bc". Without a
            // blank, the length runs one past the end and substr cuts it.
            const auto word = AText.substr(0, std::min(AText.find(' '), AText.size()) + 1);
            AText.remove_prefix(word.size());
            FlowWord(word, AText.empty() && !word.ends_with(' ') ? AGlued : 0);
        }
    }

    /// As much of the start of ACode as fits into AWidth, but at least one character.
    std::string_view FittingPiece(std::string_view ACode, int AWidth) const
    {
        auto rest = ACode;
        int width = FCanvas.TextWidth(TakeCharacter(rest));
        // rest stays one character behind next, so the one that overflows is left out. With
        // characters 7 wide and room for 15, the widths go 7, 14, 21 and two characters are taken.
        for (auto next = rest; !next.empty(); rest = next) {
            width += FCanvas.TextWidth(TakeCharacter(next));
            if (width > AWidth)
                break;
        }
        return ACode.substr(0, ACode.size() - rest.size());
    }

    void FlowCode(std::string_view ACode)
    {
        FCanvas.Font.Name = FWalk.Style.MonoFontName;
        FCanvas.Font.Color = FWalk.Style.CodeTextColor;
        const int pad = FWalk.Scaled(3);
        const int wholeWidth = FCanvas.TextWidth(ACode) + 2 * pad;
        // Code that does not fit moves to the next line whole, and is cut only when it is wider
        // than the slot.
        MakeRoom(wholeWidth);
        while (!ACode.empty()) {
            const auto piece = wholeWidth > FSlot.Width ? FittingPiece(ACode, FSlot.Width - 2 * pad) : ACode;
            const int width = FCanvas.TextWidth(piece) + 2 * pad;
            // The box comes first, as it would cover the text otherwise.
            if (IsDrawing(FLineHeight))
                FWalk.DrawCodeBox({Left(), FY - 1, Left() + width, FY + FLineHeight + 1}, 3);
            Put(piece, Left() + pad);
            FX += width;
            ACode.remove_prefix(piece.size());
            // Not after the last piece, so that the following text continues on the same line.
            if (!ACode.empty())
                NewLine();
        }
    }

    void FlowLink(const TMdNode& ALink)
    {
        FCanvas.Font.Color = FWalk.Style.LinkColor;
        // Kept from before the text is set; comparing it with the position afterwards tells how
        // many lines the link covers.
        TPoint start{Left(), FY};
        FlowStyled(ALink, {fsUnderline});
        if (!IsPainting())
            return;
        const auto note = [&](TPoint from, int right) {
            const TRect rect{from.X, from.Y, right, from.Y + FLineHeight};
            // The rectangle is moved up by the scroll offset: at 500 with 450 scrolled it is noted
            // at 50. The entry also points to the node, so the tree must outlive it.
            FWalk.Layout.LinkRects.push_back({rect.Moved(0, -FWalk.ScrollY), ALink.URL, &ALink});
        };
        // One rectangle for each line before the last, reaching to the slot's right edge. From 40
        // to 80 with lines of 20, these start at 40 and 60, and the last one at 80 follows below.
        // A step of at least 1 ends the loop even for a line height of 0.
        for (; start.Y < FY; start = {FSlot.Left, start.Y + std::max(FLineHeight, 1)})
            note(start, FSlot.Left + FSlot.Width);
        note({start.X, FY}, Left());
    }

    void FlowImage(const TMdNode& AImage)
    {
        const auto* picture = FWalk.ResolveImage ? FWalk.ResolveImage(AImage.URL) : nullptr;
        // Without a picture its text stands in for it, wrapped like any other.
        if (!picture || picture->Empty()) {
            FCanvas.Font.Color = clGrayText;
            FCanvas.Font.Style.Include(fsItalic);
            return FlowText("[image: " + AImage.Text + "]");
        }
        if (FX > 0)
            NewLine();
        // A picture is shrunk to the slot but never enlarged: 800 by 600 in a slot of 400 becomes
        // 400 by 300.
        const int width = std::clamp(FSlot.Width, 0, picture->Width());
        const int height = MulDiv(picture->Height(), width, picture->Width());
        if (IsDrawing(height))
            FCanvas.StretchDraw(TRect::At({Left(), FY}, {width, height}), *picture);
        // FX is 0 here, so what follows starts at the left edge below the picture.
        FY += height + FWalk.Scaled(4);
    }

    void FlowCheckbox(bool AChecked)
    {
        const int size = FWalk.Scaled(14);
        const auto box = TRect::At({Left(), FY + 1}, {size, size});
        // Moves on before the drawing test, so that measuring and recording reserve the same room.
        FX += size + FWalk.Scaled(4);
        if (!IsDrawing(FLineHeight))
            return;
        FCanvas.Pen = {FWalk.Style.CheckboxColor};
        FCanvas.Brush = {FWalk.Style.CodeBgColor};
        FCanvas.Rectangle(box);
        if (AChecked) {
            const auto inner = TRectF::Of(box.Inflated(-FWalk.Scaled(3), -FWalk.Scaled(3)));
            const auto middle = box.CenterPoint();
            TGraphicsPath tick;
            // From the middle of the left side down to the bottom and up to the top right corner.
            tick.AddPolyline({{inner.Left, middle.Y + 0.0}, {middle.X - 1.0, inner.Bottom}, {inner.Right, inner.Top}});
            FCanvas.StrokePath(tick, FWalk.Style.LinkColor, FWalk.Scaled(2));
        }
    }

    void FlowFootnoteRef(const std::string& AId)
    {
        FCanvas.Font.Size = FWalk.SmallerSize(0.7);
        // Strokes this small show less of their colour than a link of full size does.
        FCanvas.Font.Color = LegibleOn(FWalk.Style.LinkColor, FWalk.Ground);
        const auto label = "[" + AId + "]";
        // Drawn directly and not through Put, so the label does not enter the recorded plain text.
        if (IsPainting())
            FCanvas.TextOut(Left(), FY - FWalk.Scaled(4), label);
        FX += FCanvas.TextWidth(label);
    }

    const TWalk& FWalk;
    TCanvas& FCanvas = FWalk.Canvas;
    const TSlot FSlot;
    const TFlowMode FMode;
    // Read once when the flow is created, so the block's font must be set by then. Smaller or
    // monospaced parts do not change the height of their line.
    const int FLineHeight = FWalk.LineHeight();
    int FX = 0; ///< From the slot's left edge.
    int FY = FSlot.Top;
};

} // namespace

int InlineHeight(const TWalk& AWalk, const TMdNode& ANode, int AWidth)
{
    // Run returns the top of the last line, so one line is added: three lines of 20 reach 40 and
    // take 60. A node without content is one line high.
    return AWalk.LineHeight() + TFlow(AWalk, {0, 0, AWidth}, TFlowMode::fmMeasure).Run(ANode).Y;
}

int NaturalWidth(const TWalk& AWalk, const TMdNode& ANode)
{
    // With nothing to wrap, the position reached is the width the content needs on one line.
    return TFlow(AWalk, {0, 0, UnlimitedWidth}, TFlowMode::fmMeasure).Run(ANode).X;
}

void PaintInlines(const TWalk& AWalk, const TMdNode& ANode, TSlot ASlot, bool AIsVisible)
{
    // Text out of view is still recorded, so the character map and the plain text cover the whole
    // document.
    TFlow(AWalk, ASlot, AIsVisible ? TFlowMode::fmPaint : TFlowMode::fmRecord).Run(ANode);
}

} // namespace Kelm::Markdown
