/*
 * A click on the tool button runs from Qt's clicked signal into Click, which settles the down
 * state before it hands on to TControl::Click. SetDown keeps FDown and the widget's check mark
 * alike and lifts the other buttons of the group under the same parent. The push button instead
 * copies caption, modal result and keys from the look of its kind.
 */
#include "platform/ui/GlyphButtons.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/Input.h"
#include "platform/ui/StandardTexts.h"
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
        // The outline reaches one pixel past the rectangle's size, so a widget 24 wide needs 23 to
        // keep the right edge visible.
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
    // A user's click has already flipped Qt's check mark, so both branches set it again. In a
    // group, a button that is up goes down, and one that is down comes up only with AllowAllUp.
    // Without a group nothing stays down.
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
    // Only going down reaches for the others; their SetDown(false) ends here, so the calls cannot
    // go round.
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
    // The captions of the message boxes' buttons, which the class library shares with these.
    const auto button = [](TMsgDlgBtn AButton, bool ADefault = false, bool ACancel = false) {
        const TMessageButton standard(AButton);
        return TLook{standard.Caption, standard.Result, ADefault, ACancel};
    };
    switch (AKind) {
    case bkOK:
        return button(mbOK, true);
    case bkCancel:
        return button(mbCancel, false, true);
    case bkHelp:
        return {TStandardText{"&Help", "&Hilfe"}, mrNone, false, false};
    case bkYes:
        return button(mbYes, true);
    case bkNo:
        return button(mbNo, false, true);
    case bkClose:
        // Takes the standard caption but not its result.
        return {TMessageButton(mbClose).Caption, mrNone, false, false};
    case bkAbort:
        return button(mbAbort);
    case bkRetry:
        return button(mbRetry);
    case bkIgnore:
        return button(mbIgnore);
    case bkAll:
        return button(mbAll);
    case bkCustom:
        break;
    }
    return {"", mrNone, false, false};
}

void TBitBtn::SetKind(TBitBtnKind AValue)
{
    FKind = AValue;
    if (AValue == bkCustom)
        return;
    const auto look = LookOf(AValue);
    // While loading, a caption already read wins; result and keys are replaced either way.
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
