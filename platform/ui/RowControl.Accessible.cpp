// How list boxes, list views and trees offer their rows on the accessibility bus: as items with their text, place
// and state. The toolkit knows only the scroll area that they draw in, and would offer its bars and nothing else.
// The bus's requests come to the main thread.
#include "platform/ui/RowControl.h"

#include "platform/ui/TreeView.h"
#include "platform/ui/qt/Accessible.h"
#include "platform/ui/qt/Bridge.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QAccessibleWidget>

#include <map>

namespace Kelm {

/// The rows as the children of the control. An item stands for a row number, as the toolkit's own tables do: what
/// it says is read from the control at each request, so it is never stale, only gone once the rows are fewer.
class TRowsAccessible : public QAccessibleWidget
{
public:
    TRowsAccessible(QWidget* AWidget, bool ATree)
        : QAccessibleWidget(AWidget, ATree ? QAccessible::Tree : QAccessible::List), FTree(ATree)
    {}

    // The registered items keep a reference to this object, so they have to go before it does.
    ~TRowsAccessible() override
    {
        for (const auto& [row, id] : FItems)
            QAccessible::deleteAccessibleInterface(id);
    }

    // Looks the control up at each request instead of keeping a pointer, and gives null once its
    // destruction has begun. Callers take null to mean that there are no rows.
    TRowControl* Rows() const
    {
        auto* control = dynamic_cast<TRowControl*>(ControlOf(widget()));
        return control && !control->Destroying() ? control : nullptr;
    }
    bool IsTree() const { return FTree; }

    int childCount() const override
    {
        const auto* rows = Rows();
        return rows ? rows->RowCount() : 0;
    }

    QAccessibleInterface* child(int AIndex) const override;
    int indexOfChild(const QAccessibleInterface* AChild) const override;

    QAccessibleInterface* childAt(int AX, int AY) const override
    {
        const auto* rows = Rows();
        if (!rows)
            return nullptr;
        // The toolkit asks in screen coordinates, while RowAt wants them relative to the control.
        const auto point = rows->ScreenToClient({AX, AY});
        const auto row = rows->RowAt(point);
        return row < 0 ? nullptr : child(row);
    }

private:
    bool FTree;
    // The registered id of a row's item, by row number. child() fills it on demand, and for that
    // it is mutable. Entries stay when the rows become fewer, so an item turns valid again if its
    // row number comes back.
    mutable std::map<int, QAccessible::Id> FItems;
};

// One row, known by its number and the list it belongs to. It keeps no text or state of its own,
// and it has no children or object behind it. Methods that read the row check isValid() first, as
// the rows may have become fewer since the item was made.
class TRowItemAccessible : public QAccessibleInterface
{
public:
    TRowItemAccessible(const TRowsAccessible& AList, int ARow) : FList(AList), FRow(ARow) {}

    int Row() const { return FRow; }

    bool isValid() const override
    {
        const auto* rows = FList.Rows();
        // There is no test for a negative row, because child() refuses such an index before it
        // makes an item.
        return rows && FRow < rows->RowCount();
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return FList.window(); }
    QAccessibleInterface* parent() const override { return const_cast<TRowsAccessible*>(&FList); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text AKind) const override
    {
        // A row's name is the text of its first column; requests for a description, a value or the
        // like get an empty string.
        if (AKind != QAccessible::Name || !isValid())
            return {};
        return QString::fromStdString(FList.Rows()->CellText(FRow, 0));
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override
    {
        if (!isValid())
            return {};
        const auto* rows = FList.Rows();
        const auto row = rows->RowRect(FRow);
        // RowRect is relative to the control, so its corner is moved to the screen. The width is
        // that of the client area, not of the text.
        const auto origin = rows->ClientToScreen(row.TopLeft());
        return {origin.X, origin.Y, row.Width(), row.Height()};
    }

    QAccessible::Role role() const override { return FList.IsTree() ? QAccessible::TreeItem : QAccessible::ListItem; }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            // The shape of a row that is gone must not be asked for, so the invalid state is
            // returned before anything is read.
            state.invalid = true;
            return state;
        }
        const auto* rows = FList.Rows();
        const auto shape = rows->ShapeOf(FRow);
        state.disabled = !shape.Enabled;
        state.selectable = !shape.Heading;
        state.selected = rows->RowSelected(FRow);
        state.multiSelectable = rows->MultiSelect;
        state.focusable = true;
        state.focused = rows->Focused() && rows->FocusedRow() == FRow;
        // Expanded has three cases: without a value the row is none of the three, with false it is
        // expandable and collapsed, with true expandable and expanded.
        state.expandable = shape.Expanded.has_value();
        state.expanded = shape.Expanded.value_or(false);
        state.collapsed = shape.Expanded.has_value() && !*shape.Expanded;
        if (shape.Check) {
            state.checkable = true;
            state.checked = *shape.Check == cbChecked;
            state.checkStateMixed = *shape.Check == cbGrayed;
        }
        return state;
    }

private:
    const TRowsAccessible& FList;
    int FRow;
};

// Gives the same item for the same index while this object lives. The toolkit's cache owns the
// items, and the destructor takes them out by their ids.
QAccessibleInterface* TRowsAccessible::child(int AIndex) const
{
    if (AIndex < 0 || AIndex >= childCount())
        return nullptr;
    // A new entry starts with id 0, which the toolkit does not give to a registered interface, so
    // 0 means that the item is still to be made.
    auto& id = FItems[AIndex];
    if (!id)
        id = QAccessible::registerAccessibleInterface(new TRowItemAccessible(*this, AIndex));
    return QAccessible::accessibleInterface(id);
}

int TRowsAccessible::indexOfChild(const QAccessibleInterface* AChild) const
{
    const auto* item = dynamic_cast<const TRowItemAccessible*>(AChild);
    // An item of another list has a different parent and gives -1, as does one whose row is gone.
    return item && item->parent() == this && item->isValid() ? item->Row() : -1;
}

namespace {

// Makes the rows' interface for scroll areas whose control is a TRowControl. For other objects it
// returns null, which says that it has nothing to offer.
QAccessibleInterface* RowsOf(const QString&, QObject* AObject)
{
    auto* widget = qobject_cast<QAbstractScrollArea*>(AObject);
    auto* control = widget ? dynamic_cast<TRowControl*>(ControlOf(widget)) : nullptr;
    if (!control)
        return nullptr;
    return new TRowsAccessible(widget, dynamic_cast<TCustomTree*>(control) != nullptr);
}

} // namespace

void OfferRowsOnTheAccessibilityBus()
{
    // Each row control calls this from its constructor; the static's initialiser runs once, so the
    // factory is installed a single time.
    static const bool installed = (InstallAccessibleFactory(RowsOf), true);
    static_cast<void>(installed);
}

} // namespace Kelm
