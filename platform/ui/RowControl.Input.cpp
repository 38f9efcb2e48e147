// Mouse and keyboard. Any call of a subclass may run handlers that change the rows or free the control.
#include "platform/ui/RowControl.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Text.h"
#include "platform/runtime/Unicode.h"

namespace Kelm {
namespace {

constexpr int DividerReach = 4;
constexpr int NarrowestColumn = 16;
constexpr int TypingPauseMs = 900;

} // namespace

// With anchor 2 and focus 5, row 3 if selected before stays so under selReplace and selAdd, and is
// cleared by the toggling mode. Row 7 if selected before is cleared by selReplace and kept by the
// other two.
bool TRowControl::SelectedAfter(int ARow, bool ABefore, int AAnchor, int AFocus, TSelectMode AMode)
{
    const bool inRange = ARow >= std::min(AAnchor, AFocus) && ARow <= std::max(AAnchor, AFocus);
    return AMode == selReplace ? inRange : AMode == selAdd ? ABefore || inRange : ABefore != inRange;
}

int TRowControl::DividerAt(TPoint APos) const
{
    if (APos.Y >= HeaderHeight())
        return -1;
    // A divider is near when the points four pixels to either side fall into different columns.
    // With columns of 100 and 80 and no scrolling, x = 97 compares 93 with 101 and gives column 0,
    // the one to the left of the divider. The right edge of the last column counts too, as beyond
    // it ColumnAt gives -1.
    const int column = ColumnAt(APos.X - DividerReach);
    return column != ColumnAt(APos.X + DividerReach) ? column : -1;
}

void TRowControl::MouseDown(TMouseEvent& AEvent)
{
    const TComponentRef self(this);
    FPress = prNone;
    if (AEvent.Pos.Y < HeaderHeight())
        PressHeader(AEvent);
    else if (const int row = RowAt(AEvent.Pos); row >= 0)
        PressRow(row, AEvent);
    else if (!AEvent.Shift.Has(ssCtrl))
        BlankClicked();
    if (self)
        TCustomControl::MouseDown(AEvent);
}

void TRowControl::PressHeader(const TMouseEvent& AEvent)
{
    if (AEvent.Button != mbLeft)
        return;
    const int divider = DividerAt(AEvent.Pos);
    FPress = divider >= 0 ? prDivider : prSection;
    FPressIndex = divider >= 0 ? divider : ColumnAt(AEvent.Pos.X);
}

// Sorts the press by what it hit and notes it in FPress, which decides what moving, releasing or
// double-clicking then does. FPress and FPressIndex are set before the calls that may free the
// control.
void TRowControl::PressRow(int ARow, const TMouseEvent& AEvent)
{
    const auto shape = ShapeOf(ARow);
    const auto parts = LeadingParts(shape, CellRect(ARow, 0));
    const bool left = AEvent.Button == mbLeft;
    const bool plain = !AEvent.Shift.Has(ssCtrl) && !AEvent.Shift.Has(ssShift);
    FPressIndex = ARow;
    if (shape.Heading || parts.Expander.Contains(AEvent.Pos)) {
        FPress = prWidget;
        if (left)
            ToggleExpanded(ARow);
    } else if (left && !parts.Check.IsEmpty() && parts.Check.Inflated(2, 2).Contains(AEvent.Pos)) {
        FPress = prWidget;
        const TComponentRef self(this);
        // Moving the focus may run handlers, so afterwards both the control and the row number are
        // checked again before the box is toggled.
        if (!RowSelected(ARow))
            MoveFocus(ARow, {});
        if (self && shape.Enabled && ARow < RowCount())
            ToggleCheck(ARow);
    } else if (RowSelected(ARow) && plain) {
        // The whole selection may be about to be dragged, or to get its context menu.
        FPress = left ? prKeptSelection : prRow;
    } else {
        FPress = prRow;
        MoveFocus(ARow, AEvent.Shift);
    }
}

void TRowControl::MouseMove(TMouseEvent& AEvent)
{
    // The release may have gone elsewhere, so a move without the left button ends the press.
    if (!AEvent.Shift.Has(ssLeft))
        FPress = prNone;
    if (const auto sections = LaidOutSections(); FPress == prDivider && FPressIndex < std::ssize(sections)) {
        // The width is the distance from the column's left edge to the pointer. With widths 100
        // and 80 scrolled by 30, column 1 starts at 70, so a pointer at 170 makes it 100 wide, and
        // one at 75 gives the minimum of 16.
        int left = -ScrollPos().X;
        for (int column = 0; column < FPressIndex; ++column)
            left += sections[column].Width;
        SectionResized(FPressIndex, std::max(NarrowestColumn, AEvent.Pos.X - left));
    }
    // The cursor is put back only from the sizing one, so that another cursor is left alone.
    if (const bool sizing = FPress == prDivider || DividerAt(AEvent.Pos) >= 0; sizing || Cursor() == crSizeWE)
        SetCursor(sizing ? crSizeWE : crDefault);
    TCustomControl::MouseMove(AEvent);
}

void TRowControl::MouseUp(TMouseEvent& AEvent)
{
    const TComponentRef self(this);
    // The press is cleared before any handler runs; FPressIndex keeps its value for the tests
    // below.
    const auto press = std::exchange(FPress, prNone);
    if (press == prSection && FPressIndex >= 0 && FPressIndex == ColumnAt(AEvent.Pos.X))
        SectionClicked(FPressIndex);
    else if (press == prKeptSelection && FPressIndex == RowAt(AEvent.Pos))
        MoveFocus(FPressIndex, {});
    if (self)
        TCustomControl::MouseUp(AEvent);
    // This uses the event and a local copy only, as the control may be gone by now.
    AEvent.Handled = AEvent.Handled || press == prSection || press == prDivider;
}

void TRowControl::DblClick()
{
    // Presses on the header, an expander, a heading or a check box are no double click of a row. A
    // press on blank space leaves prNone and goes on to the base class.
    if (FPress != prNone && FPress != prRow && FPress != prKeptSelection)
        return;
    // The handler may open a dialog, and the release that comes after it is no click.
    const bool onRow = std::exchange(FPress, prNone) != prNone && FPressIndex < RowCount();
    if (onRow && !OnDblClick && ShapeOf(FPressIndex).Expanded)
        ToggleExpanded(FPressIndex);
    else
        TCustomControl::DblClick();
}

// Shift extends from the anchor and Ctrl keeps what was selected, both only with MultiSelect.
// After a plain click on row 2, Shift and row 5 select 2 to 5, and Shift and row 4 then select 2
// to 4, because the anchor stays.
void TRowControl::MoveFocus(int ARow, TShiftState AShift)
{
    const bool range = MultiSelect && AShift.Has(ssShift) && FocusedRow() >= 0;
    const bool keep = MultiSelect && AShift.Has(ssCtrl);
    if (!range)
        FAnchor = ARow;
    else if (FAnchor < 0 || FAnchor >= RowCount() || !RowSelected(FAnchor))
        FAnchor = FocusedRow();
    ScrollToRow(ARow);
    Invalidate();
    // This stays last, as it may run handlers that free the control.
    SelectRows(FAnchor, ARow, !keep ? selReplace : range ? selAdd : selToggle);
}

// The nearest row that is no heading, looked for in the direction of AStep and then back the other
// way; -1 if there are only headings. With a heading in row 0, Up from row 1 starts at 0, finds
// nothing above and returns to 1. There must be at least one row, or the clamp has no valid range.
int TRowControl::SelectableRow(int ARow, int AStep) const
{
    const int start = std::clamp(ARow, 0, RowCount() - 1);
    for (const int step : {AStep, -AStep})
        for (int row = start; row >= 0 && row < RowCount(); row += step)
            if (!ShapeOf(row).Heading)
                return row;
    return -1;
}

std::optional<int> TRowControl::RowForKey(int AKey) const
{
    // A page is one row less than fits, so that a row stays in view as a guide: 200 pixels with a
    // header of 20 and rows of 18 hold 10 rows and move by 9.
    const int page = std::max(1, (ClientHeight() - HeaderHeight()) / ItemHeight() - 1);
    const std::pair<int, int> moves[] = {{vkUp, -1},     {vkDown, 1},           {vkPrior, -page},
                                         {vkNext, page}, {vkHome, -RowCount()}, {vkEnd, RowCount()}};
    for (const auto& [key, distance] : moves)
        if (key == AKey)
            return SelectableRow(FocusedRow() + distance, distance < 0 ? -1 : 1);
    return std::nullopt;
}

bool TRowControl::OutlineKey(int AKey)
{
    const int row = FocusedRow();
    if (row < 0 || (AKey != vkLeft && AKey != vkRight))
        return false;
    const auto shape = ShapeOf(row);
    // An empty Expanded equals neither true nor false, so rows without children fall through. Left
    // closes an open row and Right opens a closed one.
    if (shape.Expanded == (AKey == vkLeft)) {
        ToggleExpanded(row);
    } else if (AKey == vkRight && shape.Expanded && row + 1 < RowCount()) {
        MoveFocus(row + 1, {});
    } else if (AKey == vkLeft && shape.Level > 0) {
        int parent = row;
        // The parent is the nearest row above with a lower level. The loop has no bound of its
        // own, so a row of level 1 or more must have such a row before it.
        while (ShapeOf(parent).Level >= shape.Level)
            --parent;
        MoveFocus(parent, {});
    }
    // In an outline both keys count as handled even where they changed nothing. The shape is a
    // copy, so it can be read after the calls above.
    return shape.Outline;
}

bool TRowControl::SelectionKey(const TKeyEvent& AEvent)
{
    if (const auto row = RowForKey(AEvent.Key)) {
        const TComponentRef self(this);
        if (*row < 0)
            return true;
        // Only Shift is passed on, so Ctrl with an arrow key moves the selection like the arrow
        // alone.
        MoveFocus(*row, AEvent.Shift.Has(ssShift) ? TShiftState{ssShift} : TShiftState());
        if (self)
            MovedByKey();
        return true;
    }
    if (AEvent.Key == 'A' && AEvent.Shift == TShiftState{ssCtrl} && MultiSelect) {
        Invalidate();
        // The last row is the anchor and the first selectable one the focus, so the focus goes to
        // the top.
        SelectRows(RowCount() - 1, std::max(0, SelectableRow(0, 1)), selReplace);
        return true;
    }
    if (const int row = FocusedRow(); AEvent.Key == vkSpace && row >= 0 && ShapeOf(row).Check && ShapeOf(row).Enabled) {
        ToggleCheck(row);
        return true;
    }
    return OutlineKey(AEvent.Key);
}

void TRowControl::KeyDown(TKeyEvent& AEvent)
{
    const TComponentRef self(this);
    TCustomControl::KeyDown(AEvent);
    // The base class comes first and may handle the key. SelectionKey counts on there being rows.
    if (self && !AEvent.Handled && RowCount() > 0 && !AEvent.Shift.Has(ssAlt))
        AEvent.Handled = SelectionKey(AEvent);
}

void TRowControl::KeyPress(TKeyEvent& AEvent)
{
    const TComponentRef self(this);
    TCustomControl::KeyPress(AEvent);
    if (!self || AEvent.Handled || IsBlank(AEvent.Text.front()) || AEvent.Key == vkDelete || AEvent.Shift.Has(ssAlt) ||
        AEvent.Shift.Has(ssCtrl))
        return;
    AEvent.Handled = true;
    const auto typed = UnicodeLowerCase(AEvent.Text);
    // The same letter again steps on to the next row that begins with it.
    const bool continues = TickCount() - std::exchange(FTypedAt, TickCount()) < TypingPauseMs && FTyped != typed;
    FTyped = continues ? FTyped + typed : typed;
    // A longer text may still fit the focused row, so the search starts there. A new one starts a
    // row further and wraps round, reaching the focused row last.
    const int first = std::max(0, FocusedRow() + (continues ? 0 : 1));
    for (int i = 0, count = RowCount(); i < count; ++i) {
        const int row = (first + i) % count;
        if (!ShapeOf(row).Heading && UnicodeLowerCase(CellText(row, 0)).starts_with(FTyped)) {
            MoveFocus(row, {});
            if (self)
                MovedByKey();
            return;
        }
    }
}

void TRowControl::DoEnter()
{
    // The colour of the selection and the focus frame depend on the focus, so the rows are painted
    // again here and in DoExit.
    Invalidate();
    TCustomControl::DoEnter();
}

void TRowControl::DoExit()
{
    Invalidate();
    TCustomControl::DoExit();
}

std::optional<TPoint> TRowControl::KeyboardMenuPoint() const
{
    // Without a focused row the label is empty, and as with a label scrolled out of view no point
    // is given.
    const auto label = LabelRect(FocusedRow());
    if (label.IsEmpty() || !label.Intersects(ClientRect()))
        return std::nullopt;
    return TPoint{std::clamp(label.CenterPoint().X, 0, ClientWidth() - 1), label.CenterPoint().Y};
}

bool TRowControl::CanDragFrom(TPoint)
{
    // The position plays no part: what MouseDown hit decides, so header, expanders and check boxes
    // start no drag.
    return FPress == prRow || FPress == prKeptSelection;
}

bool TRowControl::DragOver(TControl& ASource, TPoint APos)
{
    FDropRow = RowAt(APos);
    // Within half a row of the top or bottom edge the list scrolls by one row at each call. With a
    // header of 26 and rows of 20, that is above y = 36.
    if (APos.Y < HeaderHeight() + ItemHeight() / 2)
        SetTopRow(TopRow() - 1);
    else if (APos.Y > ClientHeight() - ItemHeight() / 2)
        SetTopRow(TopRow() + 1);
    Invalidate();
    return TCustomControl::DragOver(ASource, APos);
}

} // namespace Kelm
