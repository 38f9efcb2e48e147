#include "platform/ui/Labels.h"

#include "platform/ui/core/WindowRegistry.h"
#include "platform/ui/qt/Graphics.h"
#include "platform/ui/qt/Peer.h"

#include <QLabel>
#include <QProgressBar>

namespace Kelm {

TLabel::TLabel(TComponent* AOwner) : TControl(AOwner, {new QLabel, nullptr, 0, true})
{
    WidgetAs<QLabel>(*this).setTextFormat(Qt::PlainText);
}

void TLabel::SetText(const std::string& AText)
{
    if (!ComponentState().Has(csLoading) && AText != Text())
        FKeepsStoredSize = false;
    TControl::SetText(AText);
    Refresh();
}

bool TLabel::WordWrap() const
{
    return WidgetAs<QLabel>(*this).wordWrap();
}

void TLabel::SetWordWrap(bool AValue)
{
    WidgetAs<QLabel>(*this).setWordWrap(AValue);
}

void TLabel::SetAlignment(TAlignment AValue)
{
    FAlignment = AValue;
    Refresh();
}

void TLabel::SetLayout(TTextLayout AValue)
{
    FLayout = AValue;
    Refresh();
}

void TLabel::SetEllipsisPosition(TEllipsisPosition AValue)
{
    FEllipsis = AValue;
    auto policy = WidgetOf(*this).sizePolicy();
    policy.setHorizontalPolicy(AValue == epNone ? QSizePolicy::Preferred : QSizePolicy::Ignored);
    policy.setHorizontalStretch(AValue == epNone ? 0 : 1);
    WidgetOf(*this).setSizePolicy(policy);
    Refresh();
}

void TLabel::SetShowAccelChar(bool AValue)
{
    FShowAccelChar = AValue;
    Refresh();
}

void TLabel::SetFocusControl(TWinControl* AControl)
{
    FFocusControl = AControl;
    Refresh();
}

void TLabel::Refresh()
{
    auto& label = WidgetAs<QLabel>(*this);
    // Qt reads the "&" marks only in a label that has a buddy.
    auto* buddy = FShowAccelChar && FFocusControl ? FFocusControl->Peer().Focus : nullptr;
    auto text = ToQt(FShowAccelChar && !buddy ? StripHotkey(Text()) : Text()).remove('\r');
    if (FEllipsis != epNone)
        text = label.fontMetrics().elidedText(text, FEllipsis == epPathEllipsis ? Qt::ElideMiddle : Qt::ElideRight,
                                              Width());
    if (label.buddy() != buddy)
        label.setBuddy(buddy);
    label.setText(text);
    label.setAlignment(ToQt(FAlignment, FLayout));
    // Read from a stored form, the label keeps the size that the form gives it; one that gives none measures its text.
    if (ComponentState().Has(csLoading) && label.testAttribute(Qt::WA_Resized))
        FKeepsStoredSize = true;
    const bool placedByHand = Parent() && !label.parentWidget()->layout() && Align() == alNone;
    if (AutoSize && placedByHand && !FKeepsStoredSize && FEllipsis == epNone && !WordWrap())
        label.resize(label.sizeHint());
}

void TLabel::Resize()
{
    if (FEllipsis != epNone)
        Refresh();
    TControl::Resize();
}

void TLabel::Describe(TWindowInfo& AInfo) const
{
    TControl::Describe(AInfo);
    AInfo.Role = wrLabel;
}

TLinkLabel::TLinkLabel(TComponent* AOwner) : TControl(AOwner, {new QLabel, nullptr, 0, true})
{
    auto& label = WidgetAs<QLabel>(*this);
    label.setTextFormat(Qt::RichText);
    label.setOpenExternalLinks(false);
    label.setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    QObject::connect(&label, &QLabel::linkActivated, &label, [this](const QString&) { ClickLink(); });
}

void TLinkLabel::SetLink(const std::string& ABefore, const std::string& ALinkText, const std::string& AUrl)
{
    FUrl = AUrl;
    TControl::SetText(ABefore + ALinkText);
    WidgetAs<QLabel>(*this).setText(ToQt(ABefore).toHtmlEscaped() + "<a href=\"" + ToQt(AUrl).toHtmlEscaped() + "\">" +
                                    ToQt(ALinkText).toHtmlEscaped() + "</a>");
}

void TLinkLabel::ClickLink()
{
    if (OnLinkClick)
        OnLinkClick(FUrl);
}

void TLinkLabel::Describe(TWindowInfo& AInfo) const
{
    TControl::Describe(AInfo);
    AInfo.Role = wrLabel;
}

TBevel::TBevel(TComponent* AOwner) : TControl(AOwner, {new QWidget})
{
    SetFixedSize(0, 1);
    SetColor(clBtnShadow);
}

TProgressBar::TProgressBar(TComponent* AOwner) : TWinControl(AOwner, {new QProgressBar})
{
    WidgetAs<QProgressBar>(*this).setTextVisible(false);
    Refresh();
}

void TProgressBar::SetMax(int AValue)
{
    FMax = std::max(0, AValue);
    SetPosition(FPosition);
}

void TProgressBar::SetPosition(int AValue)
{
    FPosition = std::clamp(AValue, 0, FMax);
    Refresh();
}

void TProgressBar::SetStyle(TProgressBarStyle AValue)
{
    FStyle = AValue;
    Refresh();
}

void TProgressBar::Refresh()
{
    auto& bar = WidgetAs<QProgressBar>(*this);
    bar.setRange(0, FStyle == pbstMarquee ? 0 : std::max(1, FMax));
    bar.setValue(FPosition);
}

} // namespace Kelm
