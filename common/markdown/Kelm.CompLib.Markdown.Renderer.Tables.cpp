#include "common/markdown/Kelm.CompLib.Markdown.Renderer.Walk.h"
#include "platform/runtime/Text.h"

#include <algorithm>
#include <numeric>

namespace Kelm::Markdown {
namespace {

class TTable
{
public:
    TTable(const TWalk& AWalk, const TMdNode& ATable, TSlot ASlot) : FWalk(AWalk), FEdges{ASlot.Left}
    {
        const auto widths = NaturalColumnWidths(ATable);
        const int total = std::max(std::accumulate(widths.begin(), widths.end(), 0), 1);
        for (const int width : widths)
            FEdges.push_back(FEdges.back() + MulDiv(width, ASlot.Width, total));
    }

    /// Returns the row's bottom.
    int PlaceRow(const TMdNode& ARow, int ATop) const
    {
        UseFontOf(ARow);
        int height = FWalk.LineHeight();
        for (std::size_t column = 0; column < CellCount(ARow); ++column)
            height = std::max(height, InlineHeight(FWalk, *ARow.Children[column], ContentWidth(column)));
        const TRect rect{FEdges.front(), ATop, FEdges.back(), ATop + height + 2 * FPad};
        if (FWalk.IsPainting())
            PaintRow(ARow, rect);
        return rect.Bottom;
    }

private:
    void UseFontOf(const TMdNode& ARow) const
    {
        FWalk.Canvas.Font.Style = ARow.IsHeader ? TFontStyles{fsBold} : TFontStyles{};
    }

    std::size_t CellCount(const TMdNode& ARow) const { return std::min(ARow.Children.size(), FEdges.size() - 1); }
    int ColumnWidth(std::size_t AColumn) const { return FEdges[AColumn + 1] - FEdges[AColumn]; }
    int ContentWidth(std::size_t AColumn) const { return std::max(ColumnWidth(AColumn) - 2 * FPad, FWalk.Scaled(8)); }

    std::vector<int> NaturalColumnWidths(const TMdNode& ATable) const
    {
        std::vector<int> widths(ATable.GetChild(0).Children.size(), FWalk.Scaled(40));
        for (const auto& row : ATable.Children) {
            UseFontOf(*row);
            for (std::size_t column = 0; column < std::min(row->Children.size(), widths.size()); ++column)
                widths[column] = std::max(widths[column], NaturalWidth(FWalk, *row->Children[column]) + 2 * FPad);
        }
        return widths;
    }

    int ContentLeft(const TMdNode& ACell, std::size_t AColumn) const
    {
        const int natural = ACell.Align == mdaLeft ? ContentWidth(AColumn) : NaturalWidth(FWalk, ACell);
        if (natural >= ContentWidth(AColumn))
            return FEdges[AColumn] + FPad;
        const int spare = ColumnWidth(AColumn) - natural;
        return FEdges[AColumn] + (ACell.Align == mdaCenter ? spare / 2 : spare - FPad);
    }

    void PaintRow(const TMdNode& ARow, const TRect& ARect) const
    {
        const bool visible = FWalk.IsVisible(ARect.Top, ARect.Bottom);
        if (visible && ARow.IsHeader)
            FWalk.Canvas.FillRect(ARect, FWalk.Style.TableHeaderBgColor);
        for (std::size_t column = 0; column < CellCount(ARow); ++column) {
            const auto& cell = *ARow.Children[column];
            FWalk.NotePlainText(column > 0 ? "\t" : "");
            PaintInlines(FWalk, cell, {ContentLeft(cell, column), ARect.Top + FPad, ContentWidth(column)}, visible);
        }
        FWalk.NotePlainText(CrLf);
        if (!visible)
            return;
        // The top line too, because the header's fill or the next repaint's clip may have covered it.
        for (const int y : {ARect.Top, ARect.Bottom})
            FWalk.DrawLine({ARect.Left, y}, {ARect.Right + 1, y}, FWalk.Style.TableBorderColor);
        for (const int x : FEdges)
            FWalk.DrawLine({x, ARect.Top}, {x, ARect.Bottom}, FWalk.Style.TableBorderColor);
    }

    const TWalk& FWalk;
    const int FPad = FWalk.Scaled(6);
    std::vector<int> FEdges;
};

} // namespace

int PlaceTable(const TWalk& AWalk, const TMdNode& ATable, TSlot ASlot)
{
    if (ATable.Children.empty() || ATable.GetChild(0).Children.empty())
        return ASlot.Top;
    const TTable table(AWalk, ATable, ASlot);
    int bottom = ASlot.Top;
    for (const auto& row : ATable.Children)
        bottom = table.PlaceRow(*row, bottom);
    AWalk.NoteBlock(ATable, ASlot.Rect(bottom - ASlot.Top));
    return bottom + AWalk.Spacing();
}

} // namespace Kelm::Markdown
