// One walk over a document. Laying out and painting are the same walk, so their positions agree. Private to the
// renderer.
#pragma once

#include "common/markdown/Kelm.CompLib.Markdown.Renderer.h"
#include "platform/runtime/Arithmetic.h"
#include "platform/ui/Canvas.h"

#include <cmath>

namespace Kelm::Markdown {

/// The room for a block: it starts at Top and grows downwards.
struct TSlot
{
    int Left;
    int Top;
    int Width;

    TSlot Indented(int APixels) const { return {Left + APixels, Top, Width - APixels}; }
    TRect Rect(int AHeight) const { return {Left, Top, Left + Width, Top + AHeight}; }
};

/// All positions are in document coordinates; a painting walk has moved the canvas's origin by ScrollY.
struct TWalk
{
    int Scaled(int APixels) const { return MulDiv(APixels, DPI, 96); }
    int Spacing() const { return Scaled(Style.ParagraphSpacing); }
    int LineHeight() const { return Canvas.TextHeight("Xg"); }
    int SmallerSize(double AShare) const { return static_cast<int>(std::lrint(AShare * Style.BaseFont.Size)); }

    bool IsPainting() const { return Clip != nullptr; }
    bool IsVisible(int ATop, int ABottom) const
    {
        return IsPainting() && ABottom - ScrollY >= Clip->Top && ATop - ScrollY <= Clip->Bottom;
    }

    void UseBaseFont() const;
    void DrawLine(TPoint AFrom, TPoint ATo, TColor AColor, int AWidth = 1) const;
    void DrawCodeBox(const TRect& ARect, int ACornerSize) const;
    void NoteBlock(const TMdNode& ANode, const TRect& ARect) const;
    void NotePlainText(std::string_view AText) const;

    TCanvas& Canvas;
    const TMdStyleValues& Style;
    const TMdImageResolveEvent& ResolveImage;
    const int DPI;
    TMdRenderedLayout& Layout;
    const TRect* const Clip = nullptr;
    const int ScrollY = 0;
    TColor TextColor = Style.BaseFont.Color;
    /// What the document is painted on: the canvas's brush as painting starts.
    const TColor Ground = Canvas.Brush.Color;
};

// Inline content, in the canvas's current font.
int InlineHeight(const TWalk& AWalk, const TMdNode& ANode, int AWidth);
int NaturalWidth(const TWalk& AWalk, const TMdNode& ANode);
/// Records the characters, and draws them if AIsVisible.
void PaintInlines(const TWalk& AWalk, const TMdNode& ANode, TSlot ASlot, bool AIsVisible);

// Each of these returns where the next block starts.
int PlaceBlocks(TWalk& AWalk, const TMdNode& AContainer, TSlot ASlot);
int PlaceTable(const TWalk& AWalk, const TMdNode& ATable, TSlot ASlot);

} // namespace Kelm::Markdown
