// What list boxes, list views and trees share: rows of equal height below an optional header, with the mouse and
// keyboard handling for them. Only the rows in sight are ever asked for, so their number does not matter.
// Main thread only.
#pragma once

#include "platform/ui/CustomControl.h"
#include "platform/ui/Images.h"

namespace Kelm {

enum TSortMark { smNone, smAscending, smDescending };

struct THeaderSection
{
    std::string Caption;
    int Width = 0;
    TAlignment Alignment = taLeftJustify;
    TSortMark SortMark = smNone;
    /// Takes the room that the others leave, and gives way down to half its width when they leave too little.
    /// Without such a column, the last one takes the room.
    bool AutoSize = false;
    /// Never narrower than this, whatever width it is given or restored to.
    int MinWidth = 0;
};

/// How a row begins and behaves.
struct TRowShape
{
    int Level = 0;
    /// Leaves room for an expander. Expanded is empty for a row without one.
    bool Outline = false;
    std::optional<bool> Expanded = {};
    std::optional<TCheckBoxState> Check = {};
    const TImageList* Images = nullptr;
    int ImageIndex = -1;
    bool Enabled = true;
    /// A group's heading: across all columns, never selected.
    bool Heading = false;
};

/// A cell that is being painted. Its background is there already, and Canvas.Font is the one for its text.
struct TCellPaint
{
    TCanvas& Canvas;
    int Column = 0;
    TRect Rect;
    /// Where the text goes: after check box and image, inside the padding.
    TRect TextRect;
    /// Painted as selected.
    bool Selected = false;
    /// Clear it to keep the text from being drawn.
    bool DefaultDraw = true;
    TAlignment Alignment = taLeftJustify;
};

/// The rows that a dialog's list keeps in sight however small a person makes the dialog.
inline constexpr int ListMinRows = 3;

class TRowControl : public TCustomControl
{
public:
    KELM_PUBLISHED

    bool MultiSelect = false;
    /// Shows no selection while another control has the focus.
    bool HideSelection = false;
    int ItemHeight() const;
    /// The width at which no column is cut and no sideways scroll bar shows: every column at its narrowest, with the
    /// frame and room for the scroll bar of a long list.
    int WidthForColumns() const;
    /// The height at which the header and that many rows show whole, with the frame and room for a sideways scroll
    /// bar: for a minimum, so that a dialog made small still shows some rows.
    int HeightForRows(int ARows) const;
    /// 0 takes it from the font.
    void SetItemHeight(int APixels);

    struct TCutCell
    {
        std::string Text;
        TRect Rect;
    };
    /// The cell at a client point, with its whole text, when that text is too wide for it or reaches past an edge
    /// of the control, as in a list scrolled sideways; no text for a cell that shows its text whole.
    TCutCell CutCellAt(TPoint APos) const;

protected:
    explicit TRowControl(TComponent* AOwner);

    // They offer the rows on the accessibility bus.
    friend class TRowsAccessible;
    friend class TRowItemAccessible;

    enum TSelectMode { selReplace, selAdd, selToggle };

    /// Whether a row is selected after SelectRows.
    static bool SelectedAfter(int ARow, bool ABefore, int AAnchor, int AFocus, TSelectMode AMode);

    virtual int RowCount() const = 0;
    /// The width of a column that shows the text whole in a cell without check box, image or indent.
    int CellWidthFor(std::string_view AText) const;
    static int CellWidthAround(int ATextWidth);
    virtual TRowShape ShapeOf(int ARow) const = 0;
    virtual std::string CellText(int ARow, int AColumn) const = 0;
    virtual bool RowSelected(int ARow) const = 0;
    /// -1 for none.
    virtual int FocusedRow() const = 0;
    /// The user moved the focus to AFocus and selected the rows from AAnchor to it.
    virtual void SelectRows(int AAnchor, int AFocus, TSelectMode AMode) = 0;
    /// Without sections there is one column and no header.
    virtual std::vector<THeaderSection> Sections() const { return {}; }
    virtual bool ShowsHeader() const { return false; }
    virtual void SectionResized(int /*AColumn*/, int /*AWidth*/) {}
    virtual void SectionClicked(int /*AColumn*/) {}
    virtual void ToggleCheck(int /*ARow*/) {}
    virtual void ToggleExpanded(int /*ARow*/) {}
    virtual void BlankClicked() {}
    virtual void MovedByKey() {}
    virtual void PaintCell(int ARow, TCellPaint& ACell);
    /// A group's heading, across the row.
    virtual void PaintHeading(TCanvas& ACanvas, int ARow, const TRowShape& AShape);

    /// Call it when rows or columns came or went; the work is put off until it is needed.
    void RowsChanged();
    /// -1 outside the rows.
    int RowAt(TPoint APos) const;
    int ColumnAt(int AX) const;
    TRect RowRect(int ARow) const;
    TRect CellRect(int ARow, int AColumn) const;
    /// The part of the first cell that its text covers.
    TRect LabelRect(int ARow) const;
    void ScrollToRow(int ARow);
    int TopRow() const;
    void SetTopRow(int ARow);

    void Paint(TCanvas& ACanvas) override;
    void Resize() override;

    void StyleChanged() override;
    void ShowingChanged() override;
    void MouseDown(TMouseEvent& AEvent) override;
    void MouseMove(TMouseEvent& AEvent) override;
    void MouseUp(TMouseEvent& AEvent) override;
    void DblClick() override;
    void KeyDown(TKeyEvent& AEvent) override;
    void KeyPress(TKeyEvent& AEvent) override;
    void DoEnter() override;
    void DoExit() override;
    bool CanDragFrom(TPoint APos) override;
    /// On the focused row, when it is in sight.
    std::optional<TPoint> KeyboardMenuPoint() const override;
    bool DragOver(TControl& ASource, TPoint APos) override;

private:
    struct TLeadingParts
    {
        TRect Expander, Check, Image, Text;
    };
    enum TPress { prNone, prRow, prKeptSelection, prWidget, prSection, prDivider };

    int FontHeight() const;
    int HeaderHeight() const;
    /// What the caption needs, with the sort mark beside it.
    int HeaderWidthFor(const THeaderSection& ASection) const;
    /// A column is never narrower than its caption: a fixed one keeps its width, a growing one gives way down to half
    /// of it, so that a good part of its text still shows.
    int NarrowestWidthOf(const THeaderSection& ASection) const;
    std::vector<THeaderSection> LaidOutSections() const;
    static TLeadingParts LeadingParts(const TRowShape& AShape, const TRect& ACell);
    void UpdateScrollSize();
    void PaintHeader(TCanvas& ACanvas, const std::vector<THeaderSection>& ASections);
    void PaintRow(TCanvas& ACanvas, int ARow, const std::vector<THeaderSection>& ASections);
    /// AGround is what the row is painted on, which its picture must stand out from.
    void PaintLeadingParts(TCanvas& ACanvas, const TRowShape& AShape, const TLeadingParts& AParts, TColor AGround);
    int DividerAt(TPoint APos) const;
    void PressHeader(const TMouseEvent& AEvent);
    void PressRow(int ARow, const TMouseEvent& AEvent);
    void MoveFocus(int ARow, TShiftState AShift);
    int SelectableRow(int ARow, int AStep) const;
    std::optional<int> RowForKey(int AKey) const;
    bool OutlineKey(int AKey);
    bool SelectionKey(const TKeyEvent& AEvent);

    int FItemHeight = 0;
    mutable int FFontHeight = 0;
    int FAnchor = -1;
    int FDropRow = -1;
    int FRowToShow = -1;
    int FWidestLabel = 0;
    TPress FPress = prNone;
    int FPressIndex = -1;
    bool FScrollSizeStale = false;
    std::string FTyped;
    std::uint64_t FTypedAt = 0;
};

/// Has lists and trees offer their rows on the accessibility bus, as items; the first of them calls it.
void OfferRowsOnTheAccessibilityBus();

/// The hint of a list at a client point where the cell shows its text cut: that whole text, in the form that the
/// list's custom hint shows as it stands, over the cell. Nothing for other points and other controls. A list's hint
/// tells it where it has nothing more particular to say, such as an item's tip.
std::optional<THintInfo> CutCellHint(const TControl& AControl, TPoint APos);

} // namespace Kelm
