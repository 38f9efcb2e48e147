#include "platform/ui/GlyphButtons.h"

#include "platform/ui/Input.h"
#include "platform/ui/qt/Peer.h"

#include <QPainter>
#include <QToolButton>

namespace Kelm {
namespace {

/// A flat button shows nothing until the pointer is over it; in a designer its outline shows where it is.
class TSpeedWidget : public QToolButton
{
public:
    explicit TSpeedWidget(const TSpeedButton& AButton) : FButton(AButton) {}

protected:
    void paintEvent(QPaintEvent* AEvent) override
    {
        QToolButton::paintEvent(AEvent);
        if (!FButton.Flat() || !FButton.ComponentState().Has(csDesigning))
            return;
        QPainter painter(this);
        painter.setPen(QPen(ToQt(clBtnShadow), 1, Qt::DashLine));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    const TSpeedButton& FButton;
};

QToolButton& ButtonOf(const TSpeedButton& AButton)
{
    return WidgetAs<QToolButton>(AButton);
}

} // namespace

TSpeedButton::TSpeedButton(TComponent* AOwner) : TControl(AOwner, {new TSpeedWidget(*this)})
{
    auto& button = ButtonOf(*this);
    button.setFocusPolicy(Qt::NoFocus);
    button.setCheckable(true);
    Peer().On(button, &QToolButton::clicked, [this] { Click(); });
}

void TSpeedButton::SetText(const std::string& AText)
{
    TControl::SetText(AText);
    ButtonOf(*this).setText(ToQt(QuoteHotkeys(StripHotkey(AText))));
}

void TSpeedButton::Click()
{
    if (GroupIndex != 0)
        SetDown(!FDown || !AllowAllUp);
    else
        ButtonOf(*this).setChecked(false);
    TControl::Click();
}

void TSpeedButton::SetDown(bool AValue)
{
    FDown = AValue;
    ButtonOf(*this).setChecked(AValue);
    if (AValue)
        ReleaseOthersOfGroup();
}

void TSpeedButton::SetFlat(bool AValue)
{
    FFlat = AValue;
    ButtonOf(*this).setAutoRaise(AValue);
}

TBitBtn::TLook TBitBtn::LookOf(TBitBtnKind AKind)
{
    static constexpr TLook Looks[] = {
        {"", mrNone, false, false},          {"OK", mrOk, true, false},        {"Cancel", mrCancel, false, true},
        {"&Help", mrNone, false, false},     {"&Yes", mrYes, true, false},     {"&No", mrNo, false, true},
        {"&Close", mrNone, false, false},    {"Abort", mrAbort, false, false}, {"&Retry", mrRetry, false, false},
        {"&Ignore", mrIgnore, false, false}, {"&All", mrAll, false, false}};
    return Looks[AKind];
}

void TBitBtn::SetKind(TBitBtnKind AValue)
{
    FKind = AValue;
    if (AValue == bkCustom)
        return;
    const auto look = LookOf(AValue);
    if (!ComponentState().Has(csLoading) || Caption().empty())
        SetCaption(look.Caption);
    SetModalResult(look.Result);
    SetDefault(look.Default);
    SetCancel(look.Cancel);
}

void TSpeedButton::ReleaseOthersOfGroup()
{
    if (GroupIndex == 0 || !Parent())
        return;
    for (auto* sibling : Parent()->Controls())
        if (auto* other = dynamic_cast<TSpeedButton*>(sibling);
            other && other != this && other->GroupIndex == GroupIndex)
            other->SetDown(false);
}

} // namespace Kelm
