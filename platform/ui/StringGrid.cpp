/*
 * Shows a grid of editable texts in a Qt table. Callers count the heading as row 0, but the table
 * keeps it in its horizontal header, so a caller's row is the table's row plus FFixedRows, which
 * is 0 or 1; columns are the same on both sides. Typing goes from the cell editor through the
 * delegate into the table's model and then to OnSetEditText. The delegate also holds the number of
 * fixed columns and the centring, so the code here relies on the table keeping the delegate that
 * MakeTable gives it.
 */
#include "platform/ui/StringGrid.h"

#include "platform/ui/qt/Peer.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>

namespace Kelm {
namespace {

constexpr int GridRowHeight = 22;
// CurrentChanged is left out, so merely moving to a cell opens no editor. SetEditing(true) puts
// this same set back.
constexpr auto EditTriggers = QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                              QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed;

/// Stores every keystroke at once, so that the cells are right whenever a handler reads them.
class TCellEditors : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* AParent, const QStyleOptionViewItem&, const QModelIndex& AIndex) const override
    {
        // Without an editor the cells of fixed columns cannot be typed into, whatever the trigger.
        if (AIndex.column() < FixedCols)
            return nullptr;
        auto* editor = new QLineEdit(AParent);
        // The view answers commitData by calling setModelData. The cast is needed because the
        // signal is not const and createEditor is.
        connect(editor, &QLineEdit::textChanged, this,
                [this, editor] { emit const_cast<TCellEditors*>(this)->commitData(editor); });
        return editor;
    }

    void setEditorData(QWidget* AEditor, const QModelIndex& AIndex) const override
    {
        auto& field = *static_cast<QLineEdit*>(AEditor);
        // Loading a cell into the editor must not count as typing, which would commit it again.
        // The view also calls this after each stored keystroke; setting the same text again would
        // throw the cursor to the end, hence the comparison.
        const QSignalBlocker quiet(field);
        if (const auto text = AIndex.data().toString(); field.text() != text)
            field.setText(text);
    }

    void setModelData(QWidget* AEditor, QAbstractItemModel* AModel, const QModelIndex& AIndex) const override
    {
        const auto text = static_cast<QLineEdit*>(AEditor)->text();
        // The view commits once more when the editor closes. The text is stored by then, so
        // OnSetEditText fires only for a real change.
        if (text == AIndex.data().toString())
            return;
        // Stored before the event, so that a handler reading the cell finds the new text. With a
        // heading, table row 0 is reported as row 1.
        AModel->setData(AIndex, text);
        if (const auto* grid = dynamic_cast<TStringGrid*>(ControlOf(AEditor)); grid && !grid->Destroying())
            Guarded(
                [&] { Fire(grid->OnSetEditText, AIndex.column(), AIndex.row() + grid->FixedRows(), FromQt(text)); });
    }

    void initStyleOption(QStyleOptionViewItem* AOption, const QModelIndex& AIndex) const override
    {
        QStyledItemDelegate::initStyleOption(AOption, AIndex);
        // A row is one selection then, and no cell of it stands out.
        if (const auto* view = qobject_cast<const QAbstractItemView*>(AOption->widget);
            view && view->selectionBehavior() == QAbstractItemView::SelectRows)
            AOption->state &= ~QStyle::State_HasFocus;
        // Fixed columns look like buttons and keep their alignment even when the other cells are
        // centred.
        if (AIndex.column() < FixedCols)
            AOption->backgroundBrush = AOption->palette.button();
        else if (Centered)
            AOption->displayAlignment = Qt::AlignCenter;
    }

    int FixedCols = 0;
    bool Centered = false;
};

/// A click on the current cell opens its editor once the double-click time has passed, so that a double click is not
/// taken for two. Qt lets no key open the editor while it waits, and hands what is typed meanwhile to its keyboard
/// search, where it is lost; so this table waits by itself and lets a key or a double click open the editor at once.
class TGridTable : public QTableWidget
{
public:
    TGridTable(int ARows, int AColumns) : QTableWidget(ARows, AColumns)
    {
        FClickEdit.setSingleShot(true);
        connect(&FClickEdit, &QTimer::timeout, this, [this] {
            // While the timer ran, the cell may have been removed, the current cell may have
            // moved, or a key may have opened the editor. AllEditTriggers makes Qt open it at
            // once, where SelectedClicked would start Qt's own wait.
            if (FClickedCell.isValid() && FClickedCell == currentIndex() && state() != EditingState)
                QTableWidget::edit(FClickedCell, AllEditTriggers, nullptr);
        });
    }

protected:
    /// A grid without text has nothing selected to show, only where typing would go. The view paints a selected
    /// cell's background itself, before its delegate, so the selection is set aside while it paints, unheard.
    void paintEvent(QPaintEvent* AEvent) override
    {
        if (!HoldsNoText() || !selectionModel()->hasSelection()) {
            QTableWidget::paintEvent(AEvent);
            return;
        }
        auto& selection = *selectionModel();
        // Blocked so that clearing and restoring the selection reaches no listener and asks for no
        // further repaint.
        const QSignalBlocker quiet(selection);
        // A copy to restore from. Clearing the selection leaves the current cell as it is.
        const auto selected = selection.selection();
        selection.clearSelection();
        QTableWidget::paintEvent(AEvent);
        selection.select(selected, QItemSelectionModel::Select);
    }

    bool edit(const QModelIndex& AIndex, EditTrigger ATrigger, QEvent* AEvent) override
    {
        // Recorded on each call, before the early returns, because the next call must know whether
        // a double click came just before it.
        const auto last = std::exchange(FLastTrigger, ATrigger);
        if (ATrigger == SelectedClicked) {
            // The release that ends a double click comes as a click of its own.
            if (!editTriggers().testFlag(SelectedClicked) || last == DoubleClicked)
                return false;
            FClickedCell = AIndex;
            FClickEdit.start(QApplication::doubleClickInterval());
            return true;
        }
        // Qt also calls this with NoEditTriggers for plain mouse events. Those open nothing, so
        // the wait goes on; a real trigger ends it.
        if (ATrigger != NoEditTriggers)
            FClickEdit.stop();
        return QTableWidget::edit(AIndex, ATrigger, AEvent);
    }

private:
    /// No cell but those of the fixed columns holds text.
    bool HoldsNoText() const
    {
        const int fixedCols = static_cast<const TCellEditors*>(itemDelegate())->FixedCols;
        // Runs at each paint and stops at the first text found; only a grid without text is
        // searched whole. A cell never written has no item.
        for (int row = 0; row < rowCount(); ++row)
            for (int col = fixedCols; col < columnCount(); ++col)
                if (const auto* cell = item(row, col); cell && !cell->text().isEmpty())
                    return false;
        return true;
    }

    QTimer FClickEdit;
    // Persistent, so it follows its cell when rows are inserted or removed above it, and turns
    // invalid when the cell itself goes.
    QPersistentModelIndex FClickedCell;
    EditTrigger FLastTrigger = NoEditTriggers;
};

TPeerSetup MakeTable()
{
    auto* table = new TGridTable(1, 1);
    // The view does not own its delegate; the table as parent deletes it.
    table->setItemDelegate(new TCellEditors(table));
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(EditTriggers);
    // Tab then leaves the grid for the next control instead of walking through the cells.
    table->setTabKeyNavigation(false);
    table->setWordWrap(false);
    table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    table->verticalHeader()->hide();
    table->verticalHeader()->setDefaultSectionSize(GridRowHeight);
    auto* header = table->horizontalHeader();
    header->hide();
    header->setStretchLastSection(true);
    header->setHighlightSections(false);
    header->setSectionsClickable(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    table->setCurrentCell(0, 0);
    return {table, table->viewport()};
}

QTableWidget& TableOf(const TControl& AGrid)
{
    return WidgetAs<QTableWidget>(AGrid);
}

TCellEditors& EditorsOf(const TControl& AGrid)
{
    return *static_cast<TCellEditors*>(TableOf(AGrid).itemDelegate());
}

} // namespace

TStringGrid::TStringGrid(TComponent* AOwner) : TWinControl(AOwner, MakeTable())
{
    SetParentColor(false);
    // Also fires when code moves the current cell, but not from SetExtent, which blocks the
    // table's signals.
    Peer().On(TableOf(*this), &QTableWidget::currentCellChanged, [this] { Fire(OnSelectCell, Col(), Row()); });
}

int TStringGrid::ColCount() const
{
    return TableOf(*this).columnCount();
}

void TStringGrid::SetColCount(int ACount)
{
    SetExtent(ACount, RowCount());
}

int TStringGrid::RowCount() const
{
    return TableOf(*this).rowCount() + FFixedRows;
}

void TStringGrid::SetRowCount(int ACount)
{
    SetExtent(ColCount(), ACount);
}

// Keeps at least one column, while the rows below the heading may go down to none. The current
// cell is read before the resize, since Qt moves it when its row goes, and is then held inside the
// new size. With a heading and the current cell in row 4, shrinking to 3 rows leaves 2 table rows
// and makes row 2 current. OnSelectCell stays silent.
void TStringGrid::SetExtent(int ACols, int ARows)
{
    auto& table = TableOf(*this);
    const int col = Col();
    const int row = Row() - FFixedRows;
    const QSignalBlocker quiet(table);
    table.setColumnCount(std::max(1, ACols));
    table.setRowCount(std::max(0, ARows - FFixedRows));
    table.setCurrentCell(std::min(row, table.rowCount() - 1), std::min(col, table.columnCount() - 1));
    // Qt would number a column without a heading.
    for (int i = 0; i < ColCount(); ++i)
        if (!table.horizontalHeaderItem(i))
            table.setHorizontalHeaderItem(i, new QTableWidgetItem(""));
}

// The first row stays the first, with its texts: it only becomes the heading, or stops being it.
void TStringGrid::SetFixedRows(int ACount)
{
    // There is one heading at most: 3 counts as 1, and a negative number as 0.
    const int fixed = std::clamp(ACount, 0, 1);
    if (fixed == FFixedRows)
        return;
    auto& table = TableOf(*this);
    const QSignalBlocker quiet(table);
    // The texts are taken out first, because removing or inserting the row below changes where
    // they are found.
    std::vector<QString> first;
    for (int col = 0; col < table.columnCount(); ++col) {
        const auto* cell = fixed > 0 ? table.item(0, col) : table.horizontalHeaderItem(col);
        first.push_back(cell ? cell->text() : QString());
    }
    if (fixed > 0 && table.rowCount() > 0)
        table.removeRow(0);
    else if (fixed == 0)
        table.insertRow(0);
    for (int col = 0; col < table.columnCount(); ++col) {
        table.setHorizontalHeaderItem(col, new QTableWidgetItem(fixed > 0 ? first[col] : QString()));
        if (fixed == 0)
            table.setItem(0, col, new QTableWidgetItem(first[col]));
    }
    FFixedRows = fixed;
    table.horizontalHeader()->setVisible(fixed > 0);
}

void TStringGrid::SetFixedCols(int ACount)
{
    // These columns are only painted differently and kept from editing. They still scroll with the
    // others, and their texts do not count in HoldsNoText.
    EditorsOf(*this).FixedCols = ACount;
    Invalidate();
}

void TStringGrid::CenterCells()
{
    EditorsOf(*this).Centered = true;
    TableOf(*this).horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
}

// Fixes the height for the rows there are now, so it has to be called again when rows or the
// heading change. Four rows of 22, a heading of 24 and a frame of 1 give 88 + 24 + 2 = 114.
void TStringGrid::FitToRows()
{
    auto& table = TableOf(*this);
    table.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int heading = FFixedRows > 0 ? table.horizontalHeader()->sizeHint().height() : 0;
    table.setFixedHeight(heading + table.verticalHeader()->length() + 2 * table.frameWidth());
}

void TStringGrid::SelectWholeRows()
{
    auto& table = TableOf(*this);
    table.setSelectionBehavior(QAbstractItemView::SelectRows);
    // The new behaviour does not widen a selection already made, so the current row is selected
    // again as a whole.
    if (table.currentRow() >= 0)
        table.selectRow(table.currentRow());
}

void TStringGrid::SetColWidth(int ACol, int AWidth)
{
    TableOf(*this).setColumnWidth(ACol, AWidth);
}

// Shares the room once, for the present width, among the columns from AFirstCol on; none gets less
// than the widest heading among them needs. With 400 in view, 100 taken before and three columns,
// each gets 100, or 120 if a heading needs that much. What the division leaves over goes to the
// stretched last column.
void TStringGrid::ShareWidth(int AFirstCol)
{
    auto& table = TableOf(*this);
    auto& header = *table.horizontalHeader();
    int before = 0;
    for (int col = 0; col < std::min(AFirstCol, table.columnCount()); ++col)
        before += table.columnWidth(col);
    const int shared = table.columnCount() - AFirstCol;
    if (shared <= 0)
        return;
    int widest = 0;
    for (int col = AFirstCol; col < table.columnCount(); ++col)
        widest = std::max(widest, FFixedRows > 0 ? header.sectionSizeHint(col) : 0);
    // Set before the viewport is measured, because a larger minimum can widen the table at once.
    table.setMinimumWidth(before + shared * widest + 2 * table.frameWidth());
    const int share = std::max(widest, (table.viewport()->width() - before) / shared);
    for (int col = AFirstCol; col < table.columnCount(); ++col)
        table.setColumnWidth(col, share);
}

bool TStringGrid::Editing() const
{
    // The table's triggers are the only record of this state.
    return TableOf(*this).editTriggers() != QAbstractItemView::NoEditTriggers;
}

void TStringGrid::SetEditing(bool AValue)
{
    TableOf(*this).setEditTriggers(AValue ? EditTriggers : QAbstractItemView::NoEditTriggers);
}

std::string TStringGrid::Cell(int ACol, int ARow) const
{
    const auto& table = TableOf(*this);
    // A negative row must be caught here, or it would pass for the heading below. A row past the
    // end needs no check, as item() then gives null and the result is empty.
    if (ACol < 0 || ACol >= ColCount() || ARow < 0)
        return {};
    const auto* item = ARow < FFixedRows ? table.horizontalHeaderItem(ACol) : table.item(ARow - FFixedRows, ACol);
    return item ? FromQt(item->text()) : std::string();
}

void TStringGrid::SetCell(int ACol, int ARow, const std::string& AText)
{
    // The model creates a missing item by itself and ignores an index outside the table.
    // OnSetEditText does not fire, as only the delegate raises it.
    auto& model = *TableOf(*this).model();
    if (ARow == 0 && FFixedRows > 0)
        model.setHeaderData(ACol, Qt::Horizontal, ToQt(AText));
    else
        model.setData(model.index(ARow - FFixedRows, ACol), ToQt(AText));
}

TRect TStringGrid::CellRect(int ACol, int ARow) const
{
    const auto& table = TableOf(*this);
    // The heading has no index in the model, so with one, row 0 gives an empty rectangle.
    return FromQt(table.visualRect(table.model()->index(ARow - FFixedRows, ACol)));
}

std::optional<TPoint> TStringGrid::CellAt(TPoint APos) const
{
    const auto index = TableOf(*this).indexAt(ToQt(APos));
    if (!index.isValid() || !ClientRect().Contains(APos))
        return std::nullopt;
    // X is the column and Y the row, counted with the heading.
    return TPoint{index.column(), index.row() + FFixedRows};
}

int TStringGrid::Col() const
{
    return std::max(0, TableOf(*this).currentColumn());
}

int TStringGrid::Row() const
{
    // Qt says -1 when no cell is current; that becomes the first row below the heading.
    return std::max(0, TableOf(*this).currentRow()) + FFixedRows;
}

void TStringGrid::SetCol(int ACol)
{
    TableOf(*this).setCurrentCell(Row() - FFixedRows, ACol);
}

void TStringGrid::SetRow(int ARow)
{
    TableOf(*this).setCurrentCell(ARow - FFixedRows, Col());
}

} // namespace Kelm
