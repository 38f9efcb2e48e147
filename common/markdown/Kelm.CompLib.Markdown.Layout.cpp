#include "common/markdown/Kelm.CompLib.Markdown.Layout.h"

#include "platform/runtime/Unicode.h"
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <span>

namespace Kelm {
namespace {

/// Orders cells by nearness: those on the point's line come first, by their distance along it.
std::pair<bool, int> Distance(const TRect& ACell, int AX, int AY)
{
    if (AY < ACell.Top || AY >= ACell.Bottom)
        return {true, std::abs((ACell.Top + ACell.Bottom) / 2 - AY)};
    // A cell that holds the point beats its left neighbour, whose right edge may touch it.
    return {false, ACell.Contains(TPoint{AX, AY}) ? -1 : std::max(ACell.Left - AX, AX - ACell.Right)};
}

std::span<const TMdCharInfo> SelectedCells(std::span<const TMdCharInfo> ACells, int ASelStart, int ASelEnd)
{
    const int first = std::max(std::min(ASelStart, ASelEnd), 0);
    const int last = std::min(std::max(ASelStart, ASelEnd), static_cast<int>(ACells.size()) - 1);
    if (last < first)
        return {};
    return ACells.subspan(static_cast<std::size_t>(first), static_cast<std::size_t>(last - first + 1));
}

} // namespace

int TMdRenderedLayout::FindCharAtPos(int AX, int AY) const
{
    const auto nearest = std::ranges::min_element(CharMap, {}, [=](auto& cell) { return Distance(cell.Rect, AX, AY); });
    return CharMap.empty() ? -1 : static_cast<int>(nearest - CharMap.begin());
}

std::string TMdRenderedLayout::GetSelectedText(int ASelStart, int ASelEnd) const
{
    const auto cells = SelectedCells(CharMap, ASelStart, ASelEnd);
    if (cells.empty() || cells.front().CharIndex == 0 || cells.back().CharIndex > PlainText.size())
        return {};
    const auto start = cells.front().CharIndex - 1;
    auto end = cells.back().CharIndex - 1;
    NextCodePoint(PlainText, end);
    return PlainText.substr(start, end - start);
}

void TMdRenderedLayout::PaintSelection(TCanvas& ACanvas, int ASelStart, int ASelEnd, int AScrollY) const
{
    if (ASelStart < 0 || ASelEnd < 0)
        return;
    const auto cells = SelectedCells(CharMap, ASelStart, ASelEnd);
    for (auto cell = cells.begin(); cell != cells.end();) {
        auto run = cell->Rect;
        for (; cell != cells.end() && cell->Rect.Top == run.Top; ++cell)
            run.Right = std::max(run.Right, cell->Rect.Right);
        ACanvas.InvertRect(run.Moved(0, -AScrollY));
    }
}

} // namespace Kelm
