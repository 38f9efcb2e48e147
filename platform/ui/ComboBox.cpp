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
        return QComboBox::sizeHint().boundedTo({360, QWIDGETSIZE_MAX}).expandedTo({0, 24});
    }

    void showPopup() override
    {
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
    SetStyle(csDropDown);
    Peer().On(ComboOf(*this), &QComboBox::activated, [this] {
        if (const int index = ComboOf(*this).currentIndex(); index != FItemIndex)
            Choose(index);
    });
}

TComboBoxStyle TComboBox::Style() const
{
    return ComboOf(*this).isEditable() ? csDropDown : csDropDownList;
}

void TComboBox::SetStyle(TComboBoxStyle AValue)
{
    if (AValue == Style())
        return;
    auto& combo = ComboOf(*this);
    combo.setEditable(AValue == csDropDown);
    if (combo.isEditable()) {
        combo.setCompleter(nullptr);
        Peer().On(*combo.lineEdit(), &QLineEdit::textEdited, [this] {
            FItemIndex = -1;
            Fire(OnChange);
        });
    }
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
    if (Style() == csDropDown)
        return FromQt(ComboOf(*this).currentText());
    return FItemIndex < 0 ? std::string() : FItems[FItemIndex];
}

void TComboBox::SetText(const std::string& AText)
{
    const int index = FItems.IndexOf(AText);
    if (index >= 0 || AText.empty() || Style() == csDropDown)
        SetItemIndex(index);
    ComboOf(*this).setEditText(ToQt(AText));
}

void TComboBox::SetTextHint(const std::string& AText)
{
    FTextHint = AText;
    if (auto* edit = ComboOf(*this).lineEdit())
        edit->setPlaceholderText(ToQt(AText));
    else
        ComboOf(*this).setPlaceholderText(ToQt(AText));
    ComboOf(*this).setCurrentIndex(FItemIndex);
}

void TComboBox::Choose(int AIndex)
{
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
