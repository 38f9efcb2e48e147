/*
 * Keeps three things in step: the strings in FItems, the entries of the QComboBox, and FItemIndex,
 * the chosen item whatever Qt selects by itself. A change of the list arrives through FItemsHook
 * at ItemsChanged, which repeats it in the widget and sets the index again. A pick by the user
 * arrives as Qt's activated signal and goes on to Choose, which fires the events; typing arrives
 * as textEdited and leaves no item chosen.
 */
#include "platform/ui/ComboBox.h"

#include "platform/ui/qt/Peer.h"

#include <QComboBox>
#include <QLineEdit>

namespace Kelm {
namespace {

class TComboWidget : public QComboBox
{
public:
    TComboWidget()
    {
        setInsertPolicy(NoInsert);
        setSizeAdjustPolicy(AdjustToContents);
        setMinimumContentsLength(8);
        setMaxVisibleItems(16);
    }

    QSize sizeHint() const override
    {
        // A hint of 500 x 20 becomes 360 x 24: long items do not widen the box without end.
        return QComboBox::sizeHint().boundedTo({360, QWIDGETSIZE_MAX}).expandedTo({0, 24});
    }

    void showPopup() override
    {
        // Fired before the list opens, so that items which a handler adds now are already in it.
        if (const auto* combo = dynamic_cast<TComboBox*>(ControlOf(this)))
            Guarded([&] { Fire(combo->OnDropDown); }, combo);
        QComboBox::showPopup();
    }
};

QComboBox& ComboOf(const TControl& AControl)
{
    return WidgetAs<QComboBox>(AControl);
}

} // namespace

TComboBox::TComboBox(TComponent* AOwner)
    : TWinControl(AOwner, {new TComboWidget}),
      FItemsHook(FItems.Changed.Connect([this](TListChange change, int index) { ItemsChanged(change, index); }))
{
    SetParentColor(false);
    // FStyle starts as another style, or SetStyle would return early and leave the box without its
    // edit.
    SetStyle(csDropDown);
    // On a designed form the box keeps the size that the form gives it; Qt would resize it to its items.
    if (ComponentState().Has(csDesigning))
        ComboOf(*this).setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Picking the chosen item again fires nothing. After typing, FItemIndex is -1, so picking any
    // item counts.
    Peer().On(ComboOf(*this), &QComboBox::activated, [this] {
        if (const int index = ComboOf(*this).currentIndex(); index != FItemIndex)
            Choose(index);
    });
}

TComboBoxStyle TComboBox::Style() const
{
    return FStyle;
}

void TComboBox::SetStyle(TComboBoxStyle AValue)
{
    if (std::exchange(FStyle, AValue) == AValue)
        return;
    auto& combo = ComboOf(*this);
    // A simple combo box is an edit above its list; the owner-drawn ones are lists that a program paints.
    combo.setEditable(AValue == csDropDown || AValue == csSimple);
    if (combo.isEditable()) {
        // Qt's own completer would finish what the user types with the text of an item.
        combo.setCompleter(nullptr);
        Peer().On(*combo.lineEdit(), &QLineEdit::textEdited, [this] {
            FItemIndex = -1;
            Fire(OnChange);
        });
    }
    // The hint belongs to the edit or to the list, and setEditable may just have swapped one for
    // the other.
    SetTextHint(FTextHint);
}

int TComboBox::ItemIndex() const
{
    return FItemIndex;
}

void TComboBox::SetItemIndex(int AIndex)
{
    FItemIndex = AIndex >= 0 && AIndex < FItems.Count() ? AIndex : -1;
    ComboOf(*this).setCurrentIndex(FItemIndex);
}

std::string TComboBox::Text() const
{
    if (ComboOf(*this).isEditable())
        return FromQt(ComboOf(*this).currentText());
    return FItemIndex < 0 ? std::string() : FItems[FItemIndex];
}

void TComboBox::SetText(const std::string& AText)
{
    const int index = FItems.IndexOf(AText);
    if (index >= 0 || AText.empty() || ComboOf(*this).isEditable())
        SetItemIndex(index);
    // Comes after SetItemIndex, which fills the edit with the item's text or, for -1, empties it.
    // With the items Red and Green, "Blue" gives index -1 and stays in the edit; a box without an
    // edit keeps its selection.
    ComboOf(*this).setEditText(ToQt(AText));
}

void TComboBox::SetTextHint(const std::string& AText)
{
    FTextHint = AText;
    auto& combo = ComboOf(*this);
    if (auto* edit = combo.lineEdit()) {
        // Choosing the index again, which shows the hint of a list, would empty the edit.
        edit->setPlaceholderText(ToQt(AText));
        return;
    }
    combo.setPlaceholderText(ToQt(AText));
    combo.setCurrentIndex(FItemIndex);
}

void TComboBox::Choose(int AIndex)
{
    // A handler may destroy the box; the events still to come are then skipped.
    const TComponentRef self(this);
    SetItemIndex(AIndex);
    for (const auto event : std::initializer_list<TNotifyEvent TComboBox::*>{&TComboBox::OnClick, &TComboBox::OnSelect,
                                                                             &TComboBox::OnChange})
        if (self)
            Fire(this->*event);
}

void TComboBox::ItemsChanged(TListChange AChange, int AIndex)
{
    auto& combo = ComboOf(*this);
    // Read before the entries change, since Qt rewrites the edit as they do. It goes back below if
    // no item is chosen.
    const auto typed = combo.currentText();
    if (AChange == lcInserted) {
        combo.insertItem(AIndex, ToQt(FItems[AIndex]));
    } else if (AChange == lcDeleted) {
        combo.removeItem(AIndex);
    } else if (AChange == lcReplaced) {
        combo.setItemText(AIndex, ToQt(FItems[AIndex]));
    } else {
        combo.clear();
        for (const auto& item : FItems.ToVector())
            combo.addItem(ToQt(item));
    }
    // Qt selects a neighbour, or the first item, by itself.
    SetItemIndex(IndexAfterChange(FItemIndex, AChange, AIndex));
    if (FItemIndex < 0)
        combo.setEditText(typed);
}

} // namespace Kelm
