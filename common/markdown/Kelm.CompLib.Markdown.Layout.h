// Where the renderer put things, and selecting text by it. Main thread only.
#pragma once

#include "platform/runtime/Geometry.h"

#include <string>
#include <vector>

namespace Kelm {

class TCanvas;
struct TMdNode;

struct TMdLinkRect
{
    TRect Rect; ///< As painted: less the scroll offset.
    std::string URL;
    const TMdNode* Node;
};

struct TMdBlockRect
{
    TRect Rect;
    const TMdNode* Node;
};

struct TMdCharInfo
{
    TRect Rect;
    std::size_t CharIndex; ///< Of the character's first byte in PlainText, counted from 1.
};

/// Valid for the document, width and DPI it was made for. Rectangles are in document coordinates unless noted.
/// A selection is two indexes into CharMap, in any order, both included.
struct TMdRenderedLayout
{
    void Clear() { *this = {}; }

    /// The character nearest to the point; -1 when there are none.
    int FindCharAtPos(int AX, int AY) const;
    std::string GetSelectedText(int ASelStart, int ASelEnd) const;
    /// Inverts the pixels, so painting it again removes it.
    void PaintSelection(TCanvas& ACanvas, int ASelStart, int ASelEnd, int AScrollY) const;

    int TotalHeight = 0;
    std::vector<TMdBlockRect> BlockRects;

    // Filled by each Paint.
    std::vector<TMdLinkRect> LinkRects;
    std::vector<TMdCharInfo> CharMap;
    std::string PlainText;
};

} // namespace Kelm
