/*
 * Keeps the state of buttons in the controls and makes the Qt widgets follow it. A click on a
 * widget arrives at Press, which for check boxes and radio buttons goes through the same setter
 * that code calls; that setter stores the value, updates the widget and calls Click last. Setting
 * a value that is already there does nothing, and this also ends the calls that radio buttons and
 * their TRadioGroup make to each other.
 */
#include "platform/ui/Buttons.h"

#include "platform/ui/Form.h"
#include "platform/ui/core/WindowRegistry.h"
#include "platform/ui/qt/Peer.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

namespace Kelm {
namespace {

constexpr int GroupMargin = 8;

/// Leaves the state to the control.
template <class TButtonWidget>
class TPassiveButton : public TButtonWidget
{
public:
    // Qt would otherwise uncheck sibling radio buttons itself, behind the back of FChecked;
    // TRadioButton::SetChecked does it instead.
    TPassiveButton() { this->setAutoExclusive(false); }

protected:
    // A click still emits clicked but leaves the mark alone, so that Press decides the next state.
    void nextCheckState() override {}
};

/// A caption such as "+" needs no button of the usual width.
class TPushWidget : public QPushButton
{
public:
    QSize sizeHint() const override
    {
        // "+" or "..." may be as narrow as 30 pixels, while "OK" has letters and gets at least 80.
        // An empty caption counts as terse too.
        const bool terse = text().size() <= 3 && std::ranges::none_of(text(), [](QChar c) { return c.isLetter(); });
        const int content = fontMetrics().size(Qt::TextShowMnemonic, text()).width() + (icon().isNull() ? 0 : 20);
        return {terse ? std::max(30, content + 10) : std::max(80, content + 24),
                std::max(25, QPushButton::sizeHint().height())};
    }
};

} // namespace

TButtonControl::TButtonControl(TComponent* AOwner, const TPeerSetup& ASetup) : TWinControl(AOwner, ASetup)
{
    // Qt does not emit clicked when code sets the check state, so the setters below never lead
    // back here.
    Peer().On(WidgetAs<QAbstractButton>(*this), &QAbstractButton::clicked, [this] { Press(); });
}

void TButtonControl::SetText(const std::string& AText)
{
    TControl::SetText(AText);
    WidgetAs<QAbstractButton>(*this).setText(ToQt(AText).remove('\r'));
}

TButton::TButton(TComponent* AOwner) : TButtonControl(AOwner, {new TPushWidget}) {}

void TButton::Click()
{
    if (auto* form = ParentForm(); form && FModalResult != mrNone)
        form->SetModalResult(FModalResult);
    TButtonControl::Click();
}

void TButton::SetDefault(bool AValue)
{
    FDefault = AValue;
    WidgetAs<QPushButton>(*this).setDefault(AValue);
    Mirror();
}

void TButton::SetCancel(bool AValue)
{
    FCancel = AValue;
    Mirror();
}

void TButton::SetModalResult(TModalResult AValue)
{
    FModalResult = AValue;
    Mirror();
}

void TButton::MakeDefault(TModalResult AResult)
{
    SetModalResult(AResult);
    SetDefault(true);
}

void TButton::MakeCancel(TModalResult AResult)
{
    SetModalResult(AResult);
    SetCancel(true);
}

void TButton::SetIcon(TStockIcon AIcon)
{
    FIcon = AIcon;
    // StyleChanged looks at the glyph first, so an old one would hide the new icon.
    FGlyph.reset();
    StyleChanged();
}

void TButton::SetGlyph(const TBitmap& AGlyph)
{
    FGlyph = AGlyph;
    FIcon.reset();
    StyleChanged();
}

void TButton::StyleChanged()
{
    if (FGlyph)
        WidgetAs<QPushButton>(*this).setIcon(QPixmap::fromImage(ToQt(*FGlyph)));
    else if (FIcon)
        WidgetAs<QPushButton>(*this).setIcon(QPixmap::fromImage(ToQt(StockIconBitmap(*FIcon))));
}

void TButton::Describe(TWindowInfo& AInfo) const
{
    TButtonControl::Describe(AInfo);
    AInfo.Role = wrPushButton;
    AInfo.IsDefault = FDefault;
    // The result mrCancel is enough without Cancel being set; Cancel itself counts only while the
    // result is mrNone.
    AInfo.IsCancel = FModalResult == mrCancel || (FCancel && FModalResult == mrNone);
}

TCheckBox::TCheckBox(TComponent* AOwner) : TButtonControl(AOwner, {new TPassiveButton<QCheckBox>}) {}

void TCheckBox::Press()
{
    // With AllowGrayed the cycle is unchecked, grayed, checked, unchecked; without it, grayed
    // still leads to checked.
    SetState(FState == cbChecked ? cbUnchecked : FState == cbUnchecked && AllowGrayed ? cbGrayed : cbChecked);
}

void TCheckBox::SetState(TCheckBoxState AValue)
{
    if (std::exchange(FState, AValue) == AValue)
        return;
    // Indexed by TCheckBoxState, whose order differs from Qt's, where partially checked comes
    // before checked.
    constexpr Qt::CheckState states[] = {Qt::Unchecked, Qt::Checked, Qt::PartiallyChecked};
    WidgetAs<QCheckBox>(*this).setCheckState(states[AValue]);
    Mirror();
    Click();
}

void TCheckBox::Describe(TWindowInfo& AInfo) const
{
    TButtonControl::Describe(AInfo);
    AInfo.Role = wrCheckBox;
    AInfo.Checked = FState;
}

// As in the class library, the Tab key stops at the button of a group that is checked: the arrow keys reach the others.
TRadioButton::TRadioButton(TComponent* AOwner) : TButtonControl(AOwner, {new TPassiveButton<QRadioButton>})
{
    SetTabStop(false);
}

// Includes this button, in the order of the parent's controls; empty without a parent.
std::vector<TRadioButton*> TRadioButton::Group() const
{
    std::vector<TRadioButton*> group;
    for (auto* control : Parent() ? Parent()->Controls() : std::vector<TControl*>())
        if (auto* button = dynamic_cast<TRadioButton*>(control))
            group.push_back(button);
    return group;
}

void TRadioButton::SetChecked(bool AValue)
{
    if (std::exchange(FChecked, AValue) == AValue)
        return;
    SetTabStop(AValue);
    WidgetAs<QRadioButton>(*this).setChecked(AValue);
    Mirror();
    if (!AValue)
        return;
    // The others return early above, since their value is false, so this goes one level deep and
    // only the newly checked button fires. Click comes last, when the rest of the group is already
    // unchecked.
    for (auto* other : Group())
        if (other != this)
            other->SetChecked(false);
    Click();
}

void TRadioButton::KeyDown(TKeyEvent& AEvent)
{
    // Relies on the four arrow keys having adjacent codes.
    if (AEvent.Key < vkLeft || AEvent.Key > vkDown)
        return TButtonControl::KeyDown(AEvent);
    AEvent.Handled = true;
    auto group = Group();
    std::erase_if(group, [](const TRadioButton* button) { return !button->CanFocus(); });
    if (group.empty())
        return;
    // Going back is a step of size minus one, which keeps the unsigned sum from dropping below
    // zero: of three buttons, left from index 0 gives (0 + 2) % 3 = 2, the last.
    const auto step = AEvent.Key == vkRight || AEvent.Key == vkDown ? 1 : group.size() - 1;
    auto* next = group[(std::ranges::find(group, this) - group.begin() + step) % group.size()];
    next->SetFocus();
    next->SetChecked(true);
}

void TRadioButton::Describe(TWindowInfo& AInfo) const
{
    TButtonControl::Describe(AInfo);
    AInfo.Role = wrRadioButton;
    AInfo.Checked = FChecked ? 1 : 0;
}

TRadioGroup::TRadioGroup(TComponent* AOwner)
    : TWinControl(AOwner, {new QGroupBox, nullptr, GroupMargin}),
      FItemsHook(FItems.Changed.Connect([this](TListChange change, int index) {
          // The index must be adjusted first, because Rebuild checks the button it names.
          FItemIndex = IndexAfterChange(FItemIndex, change, index);
          Rebuild();
      }))
{}

void TRadioGroup::SetText(const std::string& AText)
{
    TControl::SetText(AText);
    WidgetAs<QGroupBox>(*this).setTitle(ToQt(AText));
}

void TRadioGroup::SetItemIndex(int AIndex)
{
    // An index out of range means that none is chosen, and clearing the choice fires no OnClick.
    const int index = AIndex >= 0 && AIndex < FItems.Count() ? AIndex : -1;
    if (std::exchange(FItemIndex, index) == index)
        return;
    // FItemIndex is already stored, so the OnClick of the button checked here calls SetItemIndex
    // with the same index and returns at once. The group therefore clicks once.
    for (int i = 0; i < FItems.Count(); ++i)
        FButtons[i]->SetChecked(i == index);
    if (index >= 0)
        Click();
}

void TRadioGroup::SetColumns(int ACount)
{
    FColumns = std::max(1, ACount);
    Rebuild();
}

void TRadioGroup::Rebuild()
{
    // Buttons are reused by position and removed only from the end, so the index that each handler
    // captured stays right.
    for (; std::ssize(FButtons) > FItems.Count(); FButtons.pop_back())
        delete FButtons.back();
    std::vector<TLayoutItem> cells;
    for (int i = 0; i < FItems.Count(); ++i) {
        if (i == std::ssize(FButtons))
            FButtons.emplace_back(&Make<TRadioButton>())->OnClick = [this, i] { SetItemIndex(i); };
        FButtons[i]->SetCaption(FItems[i]);
        // Checking a button here fires its handler, but the index equals FItemIndex, so a rebuild
        // does not click the group.
        FButtons[i]->SetChecked(i == FItemIndex);
        cells.emplace_back(*FButtons[i]);
    }
    SetLayout(Grid(FColumns, std::move(cells)));
}

} // namespace Kelm
