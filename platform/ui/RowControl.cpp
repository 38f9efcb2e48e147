// Geometry and painting; the input is in RowControl.Input.cpp.
#include "platform/ui/RowControl.h"

#include <algorithm>
#include <ranges>

#include "platform/ui/Hints.h"
#include "platform/ui/PictureContrast.h"
#include "platform/ui/Timer.h"
#include "platform/ui/qt/Peer.h"

#include <QAbstractScrollArea>
#include <QStyle>

namespace Kelm {
namespace {

/// The selection of a control without the focus: duller than the focused one, but its text as legible.
TColor UnfocusedSelection()
{
    return LegibleOn(BlendColors(clHighlight, clWindowFrame, 0.6), clHighlightText,
                     ContrastRatio(clHighlightText, clHighlight));
}

constexpr int CellPadding = 6;
constexpr int IndentWidth = 16;
constexpr int CheckSize = 14;
constexpr int SortMarkWidth = 14;

TRect SquareAt(int ALeft, const TRect& ARow, TSize ASize)
{
    // Centred in the height of the row: a box of 14 in a row of 20 starts 3 below its top.
    return TRect::At({ALeft, ARow.Top + (ARow.Height() - ASize.Height) / 2}, ASize);
}

/// An arrow head around the centre that points along the unit vector.
void DrawChevron(TCanvas& ACanvas, TPoint ACenter, TPoint ADirection, TColor AColor)
{
    // The arrow is drawn pointing right and turned by the matrix. For the direction (0, 1) its tip
    // at (2, 0) comes to (0, 2), two pixels below the centre.
    const TMatrix turn{double(ADirection.X), double(ADirection.Y), double(-ADirection.Y),
                       double(ADirection.X), double(ACenter.X),    double(ACenter.Y)};
    ACanvas.StrokePath(TGraphicsPath().AddPolyline({{-1.5, -3.5}, {2, 0}, {-1.5, 3.5}}).Transformed(turn), AColor, 1.3);
}

int TotalWidth(const std::vector<THeaderSection>& ASections)
{
    int width = 0;
    for (const auto& section : ASections)
        width += section.Width;
    return width;
}

} // namespace

TRowControl::TRowControl(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetBorder(true);
    SetColor(clWindow);
    SetTabStop(true);
    SetPreferredSize({240, 140});
    OfferRowsOnTheAccessibilityBus();
}

int TRowControl::FontHeight() const
{
    // Zero means not measured yet. StyleChanged sets it back to zero, so the next caller measures
    // with the new font.
    if (FFontHeight == 0) {
        TCanvas measure;
        measure.Font = Font();
        FFontHeight = measure.TextHeight();
    }
    return FFontHeight;
}

int TRowControl::CellWidthFor(std::string_view AText) const
{
    TCanvas measure;
    measure.Font = Font();
    return CellWidthAround(measure.TextWidth(AText));
}

int TRowControl::CellWidthAround(int ATextWidth)
{
    return CellPadding + ATextWidth + CellPadding;
}

int TRowControl::ItemHeight() const
{
    // Without a height of its own a row follows the font, with 6 pixels to spare.
    return FItemHeight > 0 ? FItemHeight : FontHeight() + 6;
}

void TRowControl::SetItemHeight(int APixels)
{
    FItemHeight = APixels;
    RowsChanged();
}

int TRowControl::HeaderHeight() const
{
    return ShowsHeader() ? FontHeight() + 10 : 0;
}

int TRowControl::HeaderWidthFor(const THeaderSection& ASection) const
{
    return CellWidthFor(ASection.Caption) + (ASection.SortMark != smNone ? SortMarkWidth : 0);
}

// How far a column may shrink: one with AutoSize to half its width, another not at all, and
// neither below its caption or MinWidth. A width of 200 with a caption of 60 and MinWidth 80 gives
// 100 with AutoSize and 200 without.
int TRowControl::NarrowestWidthOf(const THeaderSection& ASection) const
{
    return std::max(
        {HeaderWidthFor(ASection), ASection.MinWidth, ASection.AutoSize ? ASection.Width / 2 : ASection.Width});
}

// Fits the columns to the client area. Painting, hit testing and the scroll range all take their
// widths from here, so they agree on where a column is.
std::vector<THeaderSection> TRowControl::LaidOutSections() const
{
    auto sections = Sections();
    // A list without sections is laid out as one column, at least as wide as the widest label
    // painted so far.
    if (sections.empty())
        return {{.Width = std::max(ClientWidth(), FWidestLabel)}};
    for (auto& section : sections)
        if (!section.AutoSize)
            section.Width = NarrowestWidthOf(section);
    int spare = ClientWidth() - TotalWidth(sections);
    const auto growing = static_cast<int>(std::ranges::count(sections, true, &THeaderSection::AutoSize));
    if (spare > 0) {
        // Without a column that grows, the last one takes the room, as the text of a row is cut at its end.
        if (growing == 0)
            sections.back().Width += spare;
        for (auto& section : sections)
            if (section.AutoSize)
                section.Width += spare / growing;
        return sections;
    }
    // The last ones give way first, for the same reason, but no further than a readable width.
    for (auto& section : std::views::reverse(sections)) {
        if (!section.AutoSize || spare >= 0)
            continue;
        // With 300 pixels for two AutoSize columns of 250 and 200, spare is -150. The last gives
        // 100 and stops at its half, then the first gives the other 50. What is still lacking
        // after the loop makes the content wider than the control.
        const int given = std::clamp(section.Width - NarrowestWidthOf(section), 0, -spare);
        section.Width -= given;
        spare += given;
    }
    return sections;
}

// Places expander, check box, image and text from left to right. Painting, mouse presses and hints
// share it, so a click meets what was drawn. Parts that the row lacks stay empty, and callers test
// for that. An outline row of level 1 with an expander and a check box in a cell at 0 has the
// expander from 18 to 34, the box from 35 to 49 and its text from 54.
TRowControl::TLeadingParts TRowControl::LeadingParts(const TRowShape& AShape, const TRect& ACell)
{
    TLeadingParts parts;
    int left = ACell.Left + (AShape.Outline ? 2 : CellPadding) + AShape.Level * IndentWidth;
    if (AShape.Outline) {
        if (AShape.Expanded)
            parts.Expander = {left, ACell.Top, left + IndentWidth, ACell.Bottom};
        // The room is taken even without an expander, so that the labels of one level line up.
        left += IndentWidth + 1;
    }
    if (AShape.Check) {
        parts.Check = SquareAt(left, ACell, {CheckSize, CheckSize});
        left += CheckSize + 5;
    }
    if (AShape.Images) {
        parts.Image = SquareAt(left, ACell, {AShape.Images->Width, AShape.Images->Height});
        left += AShape.Images->Width + 5;
    }
    parts.Text = {left, ACell.Top, ACell.Right - CellPadding, ACell.Bottom};
    return parts;
}

void TRowControl::RowsChanged()
{
    // The flag is already set while an update is waiting, so many changes in a row lead to one
    // deferred update.
    if (Destroying() || std::exchange(FScrollSizeStale, true))
        return;
    Defer(*this, [this] {
        // Cleared before the work, so that a change during it, such as a resize by a scroll bar
        // that appears, queues another update.
        FScrollSizeStale = false;
        UpdateScrollSize();
        Invalidate();
    });
    Invalidate();
}

void TRowControl::UpdateScrollSize()
{
    // The widest label otherwise only grows, so an emptied list is where it starts afresh.
    if (RowCount() == 0)
        FWidestLabel = 0;
    const auto sections = Sections();
    SetScrollStep(ItemHeight());
    SetScrollSize(
        {sections.empty() ? FWidestLabel : TotalWidth(LaidOutSections()), HeaderHeight() + RowCount() * ItemHeight()});
}

int TRowControl::WidthForColumns() const
{
    int width = 0;
    for (const auto& section : Sections())
        width += NarrowestWidthOf(section);
    const auto& area = WidgetAs<QAbstractScrollArea>(*this);
    // The frame counts on both sides, and room for the vertical scroll bar is added whether or not
    // it shows.
    return width + 2 * area.frameWidth() + area.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &area);
}

int TRowControl::HeightForRows(int ARows) const
{
    const auto& area = WidgetAs<QAbstractScrollArea>(*this);
    return HeaderHeight() + ARows * ItemHeight() + 2 * area.frameWidth() +
           area.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &area);
}

// Columns that give way make the content as wide as the control.
void TRowControl::Resize()
{
    TCustomControl::Resize();
    RowsChanged();
}

int TRowControl::RowAt(TPoint APos) const
{
    // With a header of 26, rows of 20 and a scroll position of 40, y = 30 gives (30 - 26 + 40) /
    // 20 = 2. A small negative value would round to row 0, so the header is ruled out separately
    // below.
    const int row = (APos.Y - HeaderHeight() + ScrollPos().Y) / ItemHeight();
    return APos.Y >= HeaderHeight() && ClientRect().Contains(APos) && row < RowCount() ? row : -1;
}

int TRowControl::ColumnAt(int AX) const
{
    const auto sections = LaidOutSections();
    // The right edge moves on column by column until it passes AX. A point left of the first
    // column therefore counts as column 0, and one beyond the last gives -1.
    for (int column = 0, right = -ScrollPos().X; column < std::ssize(sections); ++column)
        if (right += sections[column].Width; AX < right)
            return column;
    return -1;
}

TRect TRowControl::RowRect(int ARow) const
{
    if (ARow < 0 || ARow >= RowCount())
        return {};
    // Relative to the client area and as wide as it, whatever the horizontal scroll position. The
    // row may lie out of view; a row number out of range gives an empty rectangle.
    return TRect::At({0, HeaderHeight() + ARow * ItemHeight() - ScrollPos().Y}, {ClientWidth(), ItemHeight()});
}

TRect TRowControl::CellRect(int ARow, int AColumn) const
{
    auto sections = LaidOutSections();
    const auto row = RowRect(ARow);
    if (row.Height() == 0 || AColumn < 0 || AColumn >= std::ssize(sections))
        return {};
    const int width = sections[AColumn].Width;
    // With the column itself and those after it dropped, the total is its left edge. Widths of 100
    // and 80 scrolled by 30 put column 1 at 70.
    sections.resize(AColumn);
    return TRect::At({TotalWidth(sections) - ScrollPos().X, row.Top}, {width, row.Height()});
}

TRect TRowControl::LabelRect(int ARow) const
{
    const auto cell = CellRect(ARow, 0);
    if (cell.IsEmpty())
        return {};
    TCanvas measure;
    measure.Font = Font();
    auto text = LeadingParts(ShapeOf(ARow), cell).Text;
    // The label ends at the nearest of three edges: the cell's room for text, the client area, and
    // the text itself with its padding.
    text.Right = std::min({text.Right, ClientWidth(), text.Left + measure.TextWidth(CellText(ARow, 0)) + CellPadding});
    return text;
}

// The text and cell under the point if the text cannot be read in full there, otherwise an empty
// result, which CutCellHint takes to mean no hint.
TRowControl::TCutCell TRowControl::CutCellAt(TPoint APos) const
{
    const int row = RowAt(APos);
    const int column = ColumnAt(APos.X);
    if (row < 0 || column < 0)
        return {};
    const auto cell = CellRect(row, column);
    const auto shape = ShapeOf(row);
    if (cell.IsEmpty() || shape.Heading)
        return {};
    // Only the first column has an expander, check box or image, so the others are measured with a
    // default shape.
    const auto room = LeadingParts(column == 0 ? shape : TRowShape(), cell).Text;
    TCanvas measure;
    measure.Font = Font();
    auto text = CellText(row, column);
    const int width = measure.TextWidth(text);
    if (width <= room.Width()) {
        // Where the text stands in a cell that has room for it, as the canvas aligns it.
        const auto alignment = LaidOutSections()[column].Alignment;
        const int left = alignment == taLeftJustify    ? room.Left
                         : alignment == taRightJustify ? room.Right - width
                                                       : room.Left + (room.Width() - width) / 2;
        // Text that fits its cell may still be scrolled partly out of the client area, and then it
        // counts as cut too.
        if (text.empty() || (left >= 0 && left + width <= ClientWidth()))
            return {};
    }
    return {std::move(text), cell};
}

std::optional<THintInfo> CutCellHint(const TControl& AControl, TPoint APos)
{
    const auto* list = dynamic_cast<const TRowControl*>(&AControl);
    auto cell = list ? list->CutCellAt(APos) : TRowControl::TCutCell();
    if (cell.Text.empty())
        return std::nullopt;
    const auto* custom = AControl.CustomHint();
    return THintInfo{custom ? custom->HintOfPlainText(cell.Text) : std::move(cell.Text), APos, cell.Rect};
}

void TRowControl::ScrollToRow(int ARow)
{
    // The height that it will have is not known before it is shown.
    FRowToShow = Showing() ? -1 : ARow;
    if (!Showing() || ARow < 0 || ARow >= RowCount())
        return;
    // An update queued by RowsChanged may still be waiting, so the scroll range is brought up to
    // date before it is used.
    UpdateScrollSize();
    const int top = ARow * ItemHeight();
    // The smallest scroll position that shows the whole row. With rows of 20, a header of 26 and a
    // height of 226, row 15 has top 300 and lowest 120: position 0 becomes 120, 200 stays and 400
    // becomes 300. If not even one row fits, its top wins.
    const int lowest = top + ItemHeight() + HeaderHeight() - ClientHeight();
    ScrollTo({ScrollPos().X, std::min(top, std::max(lowest, ScrollPos().Y))});
}

int TRowControl::TopRow() const
{
    // Rounded down, so this row may be partly hidden under the header.
    return ScrollPos().Y / ItemHeight();
}

void TRowControl::SetTopRow(int ARow)
{
    UpdateScrollSize();
    ScrollTo({ScrollPos().X, ARow * ItemHeight()});
}

void TRowControl::ShowingChanged()
{
    if (Showing())
        ScrollToRow(FRowToShow);
}

void TRowControl::StyleChanged()
{
    FFontHeight = 0;
    RowsChanged();
}

void TRowControl::Paint(TCanvas& ACanvas)
{
    const auto sections = LaidOutSections();
    // The row at the bottom edge, even if cut. It can be past the end, hence the second test in
    // the loop.
    const int last = (ScrollPos().Y + ClientHeight() - HeaderHeight()) / ItemHeight();
    for (int row = TopRow(); row <= last && row < RowCount(); ++row)
        PaintRow(ACanvas, row, sections);
    // Painted after the rows, as it has to cover the one that is partly scrolled under it.
    if (ShowsHeader())
        PaintHeader(ACanvas, sections);
}

void TRowControl::PaintHeader(TCanvas& ACanvas, const std::vector<THeaderSection>& ASections)
{
    const int height = HeaderHeight();
    ACanvas.FillRect({0, 0, ClientWidth(), height}, clBtnFace);
    ACanvas.FillRect({0, height - 1, ClientWidth(), height}, clBtnShadow);
    ACanvas.Font.Color = WidgetOf(*this).isEnabled() ? clBtnText : clGrayText;
    int left = -ScrollPos().X;
    for (const auto& section : ASections) {
        const int right = left + section.Width;
        // Text aligned to the left gets a smaller gap at its right end, which leaves more room
        // before it is cut.
        TRect text{left + CellPadding, 0, right - (section.Alignment == taLeftJustify ? 2 : CellPadding), height - 1};
        if (section.SortMark != smNone) {
            text.Right -= SortMarkWidth;
            // The mark is centred 10 pixels from the right edge, within the room just taken from
            // the text; -1 points it up for ascending order.
            DrawChevron(ACanvas, {right - 10, height / 2}, {0, section.SortMark == smAscending ? -1 : 1}, clGrayText);
        }
        ACanvas.TextRect(text, section.Caption, {section.Alignment, tlCenter, false, true});
        ACanvas.FillRect({right - 1, 3, right, height - 4}, clBtnShadow);
        left = right;
    }
}

void TRowControl::PaintRow(TCanvas& ACanvas, int ARow, const std::vector<THeaderSection>& ASections)
{
    const auto shape = ShapeOf(ARow);
    if (shape.Heading)
        return PaintHeading(ACanvas, ARow, shape);
    const auto row = RowRect(ARow);
    const bool enabled = shape.Enabled && WidgetOf(*this).isEnabled();
    const bool selected = RowSelected(ARow) && (Focused() || !HideSelection);
    // The ground is also handed to PaintLeadingParts, which needs it to tell whether an image
    // stands out.
    const auto ground = !selected ? Color() : Focused() ? clHighlight : UnfocusedSelection();
    if (selected)
        ACanvas.FillRect(row, ground);
    int left = -ScrollPos().X;
    for (int column = 0; column < std::ssize(ASections); left += ASections[column++].Width) {
        const TRect rect{left, row.Top, left + ASections[column].Width, row.Bottom};
        // Columns scrolled out at either side are skipped, so PaintCell is not called for them.
        if (!rect.Intersects(row))
            continue;
        const TCanvasState state(ACanvas);
        ACanvas.Clip(rect);
        ACanvas.Font.Color = selected ? clHighlightText : enabled ? Font().Color : clGrayText;
        const auto parts = LeadingParts(column == 0 ? shape : TRowShape(), rect);
        // The row's shape is passed for later columns too, but their parts are empty, so nothing
        // is drawn there.
        PaintLeadingParts(ACanvas, shape, parts, ground);
        TCellPaint cell{ACanvas, column, rect, parts.Text, selected, true, ASections[column].Alignment};
        PaintCell(ARow, cell);
    }
    const bool dropRow = ARow == FDropRow && IsDropTarget(*this);
    // The drop target is framed even if selected; the focus frame marks just a focused row that is
    // not selected.
    if (dropRow || (Focused() && !selected && ARow == FocusedRow()))
        ACanvas.FrameRect(row, dropRow ? clHotLight : clBtnShadow);
}

// A heading takes the width of the client area, ignoring columns and horizontal scrolling, and a
// line fills the room from 8 pixels after its text.
void TRowControl::PaintHeading(TCanvas& ACanvas, int ARow, const TRowShape& AShape)
{
    const TCanvasState state(ACanvas);
    const auto parts = LeadingParts(AShape, RowRect(ARow));
    const auto text = CellText(ARow, 0);
    ACanvas.Font.Color = clHotLight;
    ACanvas.Font.Style.Include(fsBold);
    PaintLeadingParts(ACanvas, AShape, parts, Color());
    ACanvas.TextRect(parts.Text, text, {.Layout = tlCenter, .Ellipsis = true});
    const int middle = parts.Text.CenterPoint().Y;
    ACanvas.FillRect({parts.Text.Left + ACanvas.TextWidth(text) + 8, middle, parts.Text.Right, middle + 1},
                     clBtnShadow);
}

void TRowControl::PaintLeadingParts(TCanvas& ACanvas, const TRowShape& AShape, const TLeadingParts& AParts,
                                    TColor AGround)
{
    if (!AParts.Expander.IsEmpty())
        DrawChevron(ACanvas, AParts.Expander.CenterPoint(), *AShape.Expanded ? TPoint{0, 1} : TPoint{1, 0},
                    ACanvas.Font.Color);
    if (!AParts.Check.IsEmpty())
        ACanvas.DrawCheckBox(AParts.Check, *AShape.Check, AShape.Enabled && WidgetOf(*this).isEnabled());
    if (!AParts.Image.IsEmpty())
        DrawStandingOut(ACanvas, AParts.Image.TopLeft(), AShape.Images->GetBitmap(AShape.ImageIndex), AGround);
}

void TRowControl::PaintCell(int ARow, TCellPaint& ACell)
{
    // Without DefaultDraw the text is neither drawn nor measured for the scroll range.
    if (!ACell.DefaultDraw)
        return;
    const auto text = CellText(ARow, ACell.Column);
    ACell.Canvas.TextRect(ACell.TextRect, text, {ACell.Alignment, tlCenter, false, true});
    if (ShowsHeader())
        return;
    // Measuring every row would take too long, so the scroll range grows with the rows that have been seen.
    const int width = ACell.TextRect.Left - ACell.Rect.Left + ACell.Canvas.TextWidth(text) + CellPadding;
    if (width > FWidestLabel) {
        FWidestLabel = width;
        // This only queues the new scroll range, so the layout does not change in the middle of
        // painting.
        RowsChanged();
    }
}

} // namespace Kelm
