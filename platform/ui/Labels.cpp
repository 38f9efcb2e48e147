#include "platform/ui/Labels.h"

#include "platform/ui/core/WindowRegistry.h"
#include "platform/ui/qt/Graphics.h"
#include "platform/ui/qt/Peer.h"

#include <QLabel>
#include <QPainter>
#include <QProgressBar>

namespace Kelm {

TLabel::TLabel(TComponent* AOwner) : TControl(AOwner, {new QLabel, nullptr, 0, true})
{
    WidgetAs<QLabel>(*this).setTextFormat(Qt::PlainText);
}

void TLabel::SetText(const std::string& AText)
{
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
    // Read from a stored form, it is sized once everything that the text gives it has been read.
    if (!ComponentState().Has(csLoading))
        AdjustBounds();
}

void TLabel::AdjustBounds()
{
    auto& label = WidgetAs<QLabel>(*this);
    const bool placedByHand = Parent() && !label.parentWidget()->layout() && Align() == alNone;
    if (!AutoSize || !placedByHand || FEllipsis != epNone || WordWrap())
        return;
    // As the class library sizes it: an empty text measures as one blank, and a text aligned to the right keeps its
    // right edge where it was.
    const auto size =
        label.text().isEmpty() ? label.fontMetrics().size(Qt::TextSingleLine, QString(QChar(u' '))) : label.sizeHint();
    const int left = FAlignment == taRightJustify ? Left() + Width() - size.width() : Left();
    if (left != Left() || size != label.size())
        SetBounds(left, Top(), size.width(), size.height());
}

// Read from a stored form, the label measures its text as the class library's does once it has loaded: the size
// that the form stores was measured with the fonts of another machine, which would cut the text here. The form keeps
// the stored size until somebody changes the label.
void TLabel::Loaded()
{
    TControl::Loaded();
    AdjustBounds();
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

namespace {

/// Its height is a wish of layouts only, so that a designed bevel keeps any size it is given.
class TBevelWidget : public QWidget
{
public:
    explicit TBevelWidget(const TBevel& ABevel) : FBevel(ABevel)
    {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override { return {0, 1}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const auto shadow = ToQt(clBtnShadow);
        const auto light = ToQt(clBtnHighlight);
        const auto& near = FBevel.Style() == bsLowered ? shadow : light;
        const auto& far = FBevel.Style() == bsLowered ? light : shadow;
        const int right = width() - 1;
        const int bottom = height() - 1;
        switch (FBevel.Shape()) {
        case bsBox:
            Edges(painter, rect(), near, far);
            break;
        case bsFrame:
            Edges(painter, rect().adjusted(0, 0, -1, -1), near, near);
            Edges(painter, rect().adjusted(1, 1, 0, 0), far, far);
            break;
        case bsTopLine:
            Line(painter, {0, 0}, {right, 0}, {0, 1}, near, far);
            break;
        case bsBottomLine:
            Line(painter, {0, bottom - 1}, {right, bottom - 1}, {0, 1}, near, far);
            break;
        case bsLeftLine:
            Line(painter, {0, 0}, {0, bottom}, {1, 0}, near, far);
            break;
        case bsRightLine:
            Line(painter, {right - 1, 0}, {right - 1, bottom}, {1, 0}, near, far);
            break;
        case bsSpacer:
            break;
        }
    }

private:
    /// The top and left edges in ANear, the bottom and right ones in AFar; a bevel one pixel thin is ANear.
    static void Edges(QPainter& APainter, const QRect& AArea, const QColor& ANear, const QColor& AFar)
    {
        APainter.setPen(AFar);
        APainter.drawLine(AArea.bottomLeft(), AArea.bottomRight());
        APainter.drawLine(AArea.topRight(), AArea.bottomRight());
        APainter.setPen(ANear);
        APainter.drawLine(AArea.topLeft(), AArea.topRight());
        APainter.drawLine(AArea.topLeft(), AArea.bottomLeft());
    }

    /// A line in ANear with its lit twin one step further on.
    static void Line(QPainter& APainter, QPoint AFrom, QPoint ATo, QPoint AStep, const QColor& ANear,
                     const QColor& AFar)
    {
        APainter.setPen(ANear);
        APainter.drawLine(AFrom, ATo);
        APainter.setPen(AFar);
        APainter.drawLine(AFrom + AStep, ATo + AStep);
    }

    const TBevel& FBevel;
};

} // namespace

TBevel::TBevel(TComponent* AOwner) : TControl(AOwner, {new TBevelWidget(*this)}) {}

void TBevel::SetShape(TBevelShape AValue)
{
    FShape = AValue;
    Invalidate();
}

void TBevel::SetStyle(TBevelStyle AValue)
{
    FStyle = AValue;
    Invalidate();
}

TProgressBar::TProgressBar(TComponent* AOwner) : TWinControl(AOwner, {new QProgressBar})
{
    WidgetAs<QProgressBar>(*this).setTextVisible(false);
    Refresh();
}

void TProgressBar::SetMin(int AValue)
{
    FMin = AValue;
    SetPosition(FPosition);
}

void TProgressBar::SetMax(int AValue)
{
    FMax = AValue;
    SetPosition(FPosition);
}

// The range may be below zero, and the bar holds its position inside it; while a form is read, Max may come before
// a Min that makes a range of it.
void TProgressBar::SetPosition(int AValue)
{
    FPosition = FMin <= FMax ? std::clamp(AValue, FMin, FMax) : AValue;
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
    if (FStyle == pbstMarquee)
        bar.setRange(0, 0);
    else
        bar.setRange(std::min(FMin, FMax), std::max({FMin, FMax, FMin + 1}));
    bar.setValue(FPosition);
}

} // namespace Kelm
