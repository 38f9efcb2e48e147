/*
 * Lays out, paints and steers a scrolling board of cards. Arrange turns the columns into card tops
 * in unscrolled coordinates; RectOf, the hit tests and the painting subtract the scroll position
 * from them. A change of columns, width or font must therefore pass through Arrange before
 * anything reads a place. Selection is held as a key and looked up again at each use, whereas a
 * place is valid only until the columns are next set.
 */
#include "platform/ui/KanbanBoard.h"

#include "platform/ui/Canvas.h"

namespace Kelm {

namespace {

constexpr int Gap = 8;
constexpr int CardPadding = 8;
constexpr int HeaderHeight = 30;
constexpr int NarrowestColumn = 150;
constexpr int WidestColumn = 320;
constexpr int MarkWidth = 4;
constexpr int MostTitleLines = 4;
constexpr int Corner = 8;
/// A drag this near to an edge scrolls the board.
constexpr int ScrollZone = 24;

void FillRounded(TCanvas& ACanvas, const TRect& ARect, TColor AFill, TColor AOutline, int AOutlineWidth = 1)
{
    ACanvas.Brush = {AFill};
    ACanvas.Pen = {AOutline, AOutlineWidth};
    ACanvas.RoundRect(ARect, Corner, Corner);
}

void UsePieceFont(TCanvas& ACanvas, const TCardText& APiece, TColor ABackground = clWindow)
{
    ACanvas.Font.Style = APiece.Bold ? TFontStyles{fsBold} : TFontStyles{};
    ACanvas.Font.Color = LegibleOn(APiece.Color, ABackground);
}

// Piece and Text point into the line given to PlaceLine, so a placed piece must not outlive that
// line.
struct TPlacedPiece
{
    const TCardText* Piece;
    std::string_view Text;
    int Left;
    int Row;
};

/// A piece that does not fit behind the others starts a row of its own, so that a long translation wraps instead of
/// being cut. A piece wider than the whole row is cut.
std::vector<TPlacedPiece> PlaceLine(TCanvas& ACanvas, const std::vector<TCardText>& ALine, int AWidth)
{
    std::vector<TPlacedPiece> placed;
    int left = 0;
    int row = 0;
    for (const auto& piece : ALine) {
        // Bold and plain text differ in width, so the font is set before each measurement.
        UsePieceFont(ACanvas, piece);
        std::string_view text = piece.Text;
        // With a width of 100, pieces of 60 and 50 make 110, so the second goes to row 1 at left
        // 0. The first piece of a row never wraps, however wide it is.
        if (left > 0 && left + ACanvas.TextWidth(text) > AWidth) {
            left = 0;
            ++row;
            // Spaces that separated the piece from its neighbour would indent the new row. For a
            // piece of spaces only, the search finds nothing and the minimum removes the whole
            // text.
            text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
        }
        placed.push_back({&piece, text, left, row});
        left += ACanvas.TextWidth(text);
    }
    return placed;
}

/// Returns the top of the row after the line.
int PaintLine(TCanvas& ACanvas, const TRect& AText, int ATop, int ARowHeight, const std::vector<TCardText>& ALine,
              TColor ABackground)
{
    // An empty line still takes one row, as RowsOf counts it.
    int rows = 1;
    for (const auto& placed : PlaceLine(ACanvas, ALine, AText.Width())) {
        // PlaceLine has left the canvas in the font of the last piece, so each piece sets its own
        // again.
        UsePieceFont(ACanvas, *placed.Piece, ABackground);
        const int top = ATop + placed.Row * ARowHeight;
        ACanvas.TextRect({AText.Left + placed.Left, top, AText.Right, top + ARowHeight}, std::string(placed.Text),
                         {.Ellipsis = true});
        rows = placed.Row + 1;
    }
    return ATop + rows * ARowHeight;
}

} // namespace

TKanbanBoard::TKanbanBoard(TComponent* AOwner) : TCustomControl(AOwner)
{
    DragMode = dmAutomatic;
    SetTabStop(true);
    SetColor(clBtnFace);
    SetScrollStep(ScrollZone);
    // Clearing the drag position is what removes the drop mark, since Paint derives the mark from
    // it.
    OnEndDrag = [this](TControl*) {
        FDragPos.reset();
        Invalidate();
    };
}

void TKanbanBoard::SetColumns(std::vector<TBoardColumn> AColumns)
{
    FColumns = std::move(AColumns);
    Arrange();
}

void TKanbanBoard::Resize()
{
    TCustomControl::Resize();
    Arrange();
}

void TKanbanBoard::StyleChanged()
{
    // Cached sizes depend on the font, and Arrange itself drops them only when the column width
    // changes.
    FTitleHeights.clear();
    FLineRows.clear();
    Arrange();
}

void TKanbanBoard::Arrange()
{
    // The whole width, less room for a scroll bar, so that one which appears does not change the columns.
    constexpr int ScrollBarRoom = 18;
    const int count = static_cast<int>(FColumns.size());
    // For a width of 1000 and three columns: 974 / 3 = 324, less the gap gives 316. Five columns
    // in 600 would get 106, are raised to 150, and the board scrolls sideways. The maximum avoids
    // a division by zero on an empty board.
    const int width =
        std::clamp((Width() - ScrollBarRoom - Gap) / std::max(count, 1) - Gap, NarrowestColumn, WidestColumn);
    if (std::exchange(FColumnWidth, width) != width) {
        FTitleHeights.clear();
        FLineRows.clear();
    }

    TCanvas measure;
    measure.Font = Font();
    measure.Font.Style = {fsBold};
    FLineHeight = measure.TextHeight() + 1;
    FTops.clear();
    int bottom = 0;
    for (const auto& column : FColumns) {
        // Each column gets one entry more than it has cards, so the last card has an end and the
        // gap below it a position. The first top is 8 + 30 + 8 = 46; a card with a title height of
        // 20 and one row of 17 puts the next at 46 + 16 + 20 + 17 + 8 = 107.
        auto& tops = FTops.emplace_back(1, Gap + HeaderHeight + Gap);
        for (const auto& card : column.Cards)
            tops.push_back(tops.back() + 2 * CardPadding + TitleHeight(measure, card.Title) +
                           RowsOf(measure, card.Lines) * FLineHeight + Gap);
        bottom = std::max(bottom, tops.back());
    }
    SetScrollSize({Gap + count * (width + Gap), bottom + Gap});
    Invalidate();
}

int TKanbanBoard::TextWidth() const
{
    // Must equal the width of the text rectangle in PaintCard, or text wraps differently from how
    // it was measured. A column of 316 leaves 280.
    return FColumnWidth - 2 * Gap - 2 * CardPadding - MarkWidth;
}

int TKanbanBoard::RowsOf(TCanvas& ACanvas, const std::vector<std::vector<TCardText>>& ALines) const
{
    int rows = 0;
    for (const auto& line : ALines) {
        std::string key;
        // The byte before each piece records its weight and separates it from the previous one.
        // Colour is left out because it does not affect the width.
        for (const auto& piece : line)
            key.append(1, piece.Bold ? '\1' : '\2').append(piece.Text);
        const auto [entry, isNew] = FLineRows.try_emplace(std::move(key));
        // PlaceLine returns nothing for an empty line, so there would be no last piece to ask for
        // its row.
        if (isNew)
            entry->second = line.empty() ? 1 : PlaceLine(ACanvas, line, TextWidth()).back().Row + 1;
        rows += entry->second;
    }
    return rows;
}

int TKanbanBoard::TitleHeight(TCanvas& ACanvas, const std::string& ATitle)
{
    const auto [entry, isNew] = FTitleHeights.try_emplace(ATitle);
    if (isNew) {
        // In the weight it is drawn in: measuring the previous card's lines left the canvas in theirs.
        ACanvas.Font.Style = {fsBold};
        // Long titles are capped at four lines here; PaintCard then cuts the text with an
        // ellipsis.
        const int most = MostTitleLines * ACanvas.TextHeight();
        const int wrapped = ACanvas.MeasureText(ATitle, TextWidth(), wbAnywhere, most).Height;
        entry->second = std::min(wrapped, most) + 2;
    }
    return entry->second;
}

TRect TKanbanBoard::ColumnRect(int AColumn) const
{
    // Only the horizontal scroll is applied, so lanes and headers stay put while the cards move
    // vertically beneath the headers.
    const int left = Gap + AColumn * (FColumnWidth + Gap) - ScrollPos().X;
    return {left, Gap, left + FColumnWidth, ClientRect().Bottom - Gap};
}

TRect TKanbanBoard::RectOf(TPlace APlace) const
{
    const TRect column = ColumnRect(APlace.Column);
    const auto& tops = FTops[APlace.Column];
    // Reads the entry after the card as well, so the index must be below the card count; the gap
    // after the last card has no rectangle.
    const TRect card{column.Left + Gap, tops[APlace.Index], column.Right - Gap, tops[APlace.Index + 1] - Gap};
    return card.Moved(0, -ScrollPos().Y);
}

TRect TKanbanBoard::CardRect(const std::string& AKey) const
{
    const auto place = Find(AKey);
    return place ? RectOf(*place) : TRect();
}

std::optional<TPoint> TKanbanBoard::KeyboardMenuPoint() const
{
    const auto card = CardRect(FSelectedKey);
    if (!card.Intersects(ClientRect()))
        return std::nullopt;
    const auto middle = card.CenterPoint();
    // The middle of a partly visible card may lie outside the client area, so it is moved to the
    // nearest point inside.
    return TPoint{std::clamp(middle.X, 0, ClientWidth() - 1), std::clamp(middle.Y, 0, ClientHeight() - 1)};
}

/// The first card that, with the gap after it, reaches below the client position; the count if none does.
int TKanbanBoard::FirstCardBelow(int AColumn, int AY) const
{
    // The ends rise from card to card, which the binary search needs. With tops 46, 107 and 168,
    // position 106 gives card 0, 107 gives card 1, and 168 gives 2, the count.
    const auto ends = std::span(FTops[AColumn]).subspan(1);
    return static_cast<int>(std::ranges::upper_bound(ends, AY + ScrollPos().Y) - ends.begin());
}

std::optional<TKanbanBoard::TPlace> TKanbanBoard::Find(const std::string& AKey) const
{
    // An empty key means no selection and never matches. If a key occurs twice, the first card in
    // column order is found.
    for (int column = 0; !AKey.empty() && column < std::ssize(FColumns); ++column) {
        const auto& cards = FColumns[column].Cards;
        if (const auto card = std::ranges::find(cards, AKey, &TBoardCard::Key); card != cards.end())
            return TPlace{column, static_cast<int>(card - cards.begin())};
    }
    return std::nullopt;
}

std::optional<TKanbanBoard::TPlace> TKanbanBoard::HitGap(TPoint APos) const
{
    // Columns meet in the middle of the gap between them. At width 316 without scrolling, x = 327
    // is still column 0 and x = 328 is column 1.
    const int column = (APos.X + ScrollPos().X - Gap / 2) / (FColumnWidth + Gap);
    if (column < 0 || column >= std::ssize(FColumns))
        return std::nullopt;
    TPlace place{column, FirstCardBelow(column, APos.Y)};
    // Below the middle of a card, the gap after it is meant. The count is checked first because
    // RectOf has no card at that index.
    if (place.Index < CardCount(column) && APos.Y > RectOf(place).CenterPoint().Y)
        ++place.Index;
    return place;
}

std::optional<TKanbanBoard::TPlace> TKanbanBoard::HitCard(TPoint APos) const
{
    // Cards scrolled up under the header cannot be hit there.
    const auto gap = APos.Y < Gap + HeaderHeight ? std::nullopt : HitGap(APos);
    if (!gap)
        return std::nullopt;
    // HitGap serves only for the column: on the lower half of a card its index already names the
    // next one.
    const TPlace place{gap->Column, FirstCardBelow(gap->Column, APos.Y)};
    return place.Index < CardCount(place.Column) && RectOf(place).Contains(APos) ? std::optional(place) : std::nullopt;
}

std::string TKanbanBoard::SelectedKey() const
{
    // The stored key may belong to a card that is gone. It is kept, so the selection returns if a
    // later SetColumns brings that card back.
    return Find(FSelectedKey) ? FSelectedKey : "";
}

const TBoardColumn* TKanbanBoard::SelectedColumn() const
{
    const auto place = Find(FSelectedKey);
    return place ? &FColumns[place->Column] : nullptr;
}

void TKanbanBoard::Select(const std::string& AKey)
{
    FSelectedKey = AKey;
    Invalidate();
}

std::optional<TKanbanBoard::TPlace> TKanbanBoard::FirstCard() const
{
    for (int column = 0; column < std::ssize(FColumns); ++column)
        if (CardCount(column) > 0)
            return TPlace{column, 0};
    return std::nullopt;
}

std::optional<TKanbanBoard::TPlace> TKanbanBoard::FocusCue() const
{
    return Focused() && !Find(FSelectedKey) ? FirstCard() : std::nullopt;
}

void TKanbanBoard::MoveSelection(int AColumns, int ARows)
{
    const auto selected = Find(FSelectedKey);
    // Without a selection, any arrow key selects the first card instead of stepping from it.
    auto place = selected ? std::optional(TPlace{selected->Column + AColumns, selected->Index + ARows}) : FirstCard();
    const auto onBoard = [&] { return place && place->Column >= 0 && place->Column < std::ssize(FColumns); };
    // Skips empty columns in the direction of travel. For a vertical move the step is 0, but the
    // column then holds the selected card, so the loop does not run.
    while (onBoard() && CardCount(place->Column) == 0)
        place->Column += AColumns;
    if (!onBoard())
        return;
    // Moving from card 5 into a column of three lands on index 2; up from the top card stays
    // there.
    place->Index = std::clamp(place->Index, 0, CardCount(place->Column) - 1);
    Select(CardAt(*place).Key);
    // Twice the gap sideways reaches past the lane's edge to the space beside it.
    ScrollIntoView(RectOf(*place).Inflated(2 * Gap, Gap));
}

void TKanbanBoard::ScrollIntoView(const TRect& ARect)
{
    const TRect view = ClientRect();
    const auto shift = [](int AStart, int AEnd, int AViewStart, int AViewEnd) {
        return AStart < AViewStart ? AStart - AViewStart : std::max(0, AEnd - AViewEnd);
    };
    // The visible range for cards starts below the header, at 38. With a view bottom of 400, a
    // card from 380 to 450 scrolls the board down by 50.
    ScrollTo(ScrollPos() + TPoint{shift(ARect.Left, ARect.Right, view.Left, view.Right),
                                  shift(ARect.Top, ARect.Bottom, Gap + HeaderHeight, view.Bottom)});
}

void TKanbanBoard::MouseDown(TMouseEvent& AEvent)
{
    const auto place = HitCard(AEvent.Pos);
    // DragDrop takes the selected card as the one being moved, so a press must select it. A press
    // beside the cards clears the selection.
    Select(place ? CardAt(*place).Key : "");
    TCustomControl::MouseDown(AEvent);
}

void TKanbanBoard::DblClick()
{
    if (const auto key = SelectedKey(); !key.empty())
        Fire(OnItemDblClick, key);
}

void TKanbanBoard::KeyDown(TKeyEvent& AEvent)
{
    TCustomControl::KeyDown(AEvent);
    // Each difference is -1, 0 or 1, and 0 for unrelated keys.
    const int columns = (AEvent.Key == vkRight) - (AEvent.Key == vkLeft);
    const int rows = (AEvent.Key == vkDown) - (AEvent.Key == vkUp);
    if (AEvent.Handled || (AEvent.Key != vkReturn && columns == 0 && rows == 0))
        return;
    AEvent.Handled = true;
    AEvent.Key == vkReturn ? DblClick() : MoveSelection(columns, rows);
}

void TKanbanBoard::DoEnter()
{
    TCustomControl::DoEnter();
    // FocusCue depends on the focus, so gaining or losing it changes the picture.
    Invalidate();
}

void TKanbanBoard::DoExit()
{
    TCustomControl::DoExit();
    Invalidate();
}

bool TKanbanBoard::CanDragFrom(TPoint APos)
{
    return HitCard(APos).has_value();
}

bool TKanbanBoard::DragOver(TControl& ASource, TPoint APos)
{
    if (&ASource != this)
        return false;
    // Scrolls before the hit test, so the gap is judged at the new position. With a view bottom of
    // 400, a drag at 390 reaches to 414 and scrolls by 14.
    ScrollIntoView(TRect::At(APos, {}).Inflated(ScrollZone, ScrollZone));
    // A position is kept instead of a place, so that Paint finds the gap afresh if the columns
    // change during the drag.
    FDragPos = APos;
    Invalidate();
    return HitGap(APos).has_value();
}

void TKanbanBoard::DragDrop(TControl&, TPoint APos)
{
    const auto from = Find(FSelectedKey);
    const auto to = HitGap(APos);
    // Card 2 borders gaps 2 and 3, and a drop in either would not move it. Ruling these out also
    // ensures that the card is never reported as its own neighbour.
    if (!from || !to || (from->Column == to->Column && (to->Index == from->Index || to->Index == from->Index + 1)))
        return;
    const auto keyAt = [&](int AIndex) {
        return AIndex >= 0 && AIndex < CardCount(to->Column) ? CardAt({to->Column, AIndex}).Key : "";
    };
    // The drop holds its own strings, so they stay valid if the handler sets new columns.
    Fire(OnAfterDropItem, TCardDrop{FSelectedKey, FColumns[from->Column].Name, FColumns[to->Column].Name,
                                    keyAt(to->Index - 1), keyAt(to->Index)});
}

void TKanbanBoard::Paint(TCanvas& ACanvas)
{
    for (int column = 0; column < std::ssize(FColumns); ++column)
        if (ColumnRect(column).Intersects(ACanvas.ClipRect()))
            PaintColumn(ACanvas, column);
    // Painted last, so that the mark lies over the cards.
    if (const auto gap = FDragPos ? HitGap(*FDragPos) : std::nullopt)
        PaintDropMark(ACanvas, *gap);
}

void TKanbanBoard::PaintColumn(TCanvas& ACanvas, int AColumn) const
{
    const TCanvasState state(ACanvas);
    const auto& column = FColumns[AColumn];
    const TRect whole = ColumnRect(AColumn);
    const TColor lane = BlendColors(clBtnFace, clWindowText, 0.06);
    FillRounded(ACanvas, whole, lane, lane);

    const TRect header{whole.Left, whole.Top, whole.Right, whole.Top + HeaderHeight};
    const TColor headerColor =
        column.HeaderColor == clNone ? BlendColors(lane, clWindowText, 0.12) : column.HeaderColor;
    FillRounded(ACanvas, header, headerColor, headerColor);
    ACanvas.Font.Style = {fsBold};
    ACanvas.Font.Color = TextColorOn(headerColor);
    ACanvas.TextRect(header.Inflated(-CardPadding, 0), column.HeaderText, {.Layout = tlCenter, .Ellipsis = true});

    ACanvas.Clip({whole.Left, header.Bottom, whole.Right, whole.Bottom});
    const auto cue = FocusCue();
    // Starts at the first card reaching below the header and stops at the first beginning under
    // the lane, so long columns cost only what is in sight.
    for (TPlace place{AColumn, FirstCardBelow(AColumn, header.Bottom)};
         place.Index < CardCount(AColumn) && RectOf(place).Top < whole.Bottom; ++place.Index)
        PaintCard(ACanvas, place, place == cue);
}

// The focus cue is an outline in the selection's colour, over any stroke of the card's own, without its fill.
void TKanbanBoard::PaintCard(TCanvas& ACanvas, TPlace APlace, bool ACued) const
{
    const auto& card = CardAt(APlace);
    const TRect rect = RectOf(APlace);
    const bool selected = card.Key == FSelectedKey;
    const TColor usualStroke = selected ? clHighlight : BlendColors(clWindow, clWindowText, 0.18);
    const TColor fill = selected ? BlendColors(clWindow, clHighlight, 0.18) : clWindow;
    if (ACued)
        FillRounded(ACanvas, rect, fill, clHighlight, 2);
    else
        FillRounded(ACanvas, rect, fill, card.Stroke == clNone ? usualStroke : card.Stroke);
    if (card.Mark != clNone)
        ACanvas.FillRect({rect.Left + 1, rect.Top + 3, rect.Left + 1 + MarkWidth, rect.Bottom - 3}, card.Mark);

    TRect text = rect.Inflated(-CardPadding, -CardPadding);
    // Room for the mark is kept even on cards without one, as TextWidth assumes.
    text.Left += MarkWidth;
    // The lines are set against the bottom edge, and the title gets the height that Arrange
    // reserved above them.
    int y = text.Bottom - RowsOf(ACanvas, card.Lines) * FLineHeight;
    ACanvas.Font.Style = {fsBold};
    ACanvas.Font.Color = clWindowText;
    ACanvas.TextRect({text.Left, text.Top, text.Right, y}, card.Title, {.WordWrap = true, .Ellipsis = true});
    for (const auto& line : card.Lines)
        y = PaintLine(ACanvas, text, y, FLineHeight, line, fill);
}

void TKanbanBoard::PaintDropMark(TCanvas& ACanvas, TPlace AGap) const
{
    const TRect column = ColumnRect(AGap.Column);
    // The middle of the gap above the card: for index 0 unscrolled, 46 - 4 = 42, painted from 40
    // to 44. An index equal to the card count works too, through the extra entry in the tops.
    const int y = FTops[AGap.Column][AGap.Index] - Gap / 2 - ScrollPos().Y;
    ACanvas.FillRect({column.Left + Gap / 2, y - 2, column.Right - Gap / 2, y + 2}, clHighlight);
}

} // namespace Kelm
