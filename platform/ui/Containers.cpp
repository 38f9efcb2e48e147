/*
 * Puts Qt's frame, group box, scroll area and splitter behind the controls that hold others.
 * Border, scroll position, orientation and pane sizes have no field here: the getters ask the Qt
 * widget, so what the user scrolled or dragged is seen at once. A child comes in through
 * SetParent, which calls InsertControl; the splitter overrides that to make the child a pane.
 */
#include "platform/ui/Containers.h"

#include "platform/ui/qt/Peer.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>

namespace Kelm {
namespace {

constexpr int GroupMargin = 8;
constexpr int GroupFrame = 2;

class TPanelWidget : public QFrame
{
protected:
    void paintEvent(QPaintEvent* AEvent) override
    {
        QFrame::paintEvent(AEvent);
        // The caption is read at each paint, so the widget holds no copy that could go stale.
        if (const auto* panel = dynamic_cast<TPanel*>(ControlOf(this)); panel && !panel->Caption().empty())
            QPainter(this).drawText(rect(), Qt::AlignCenter, ToQt(panel->Caption()));
    }
};

TPeerSetup MakeScrollArea()
{
    auto* area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    // A scroll area accepts the focus by default and would be a tab stop of its own.
    area->setFocusPolicy(Qt::NoFocus);
    // Lets the content fill the area and outgrow it when its layout needs more, which brings up
    // the scroll bars.
    area->setWidgetResizable(true);
    area->setWidget(new QWidget);
    return {area, area->widget()};
}

} // namespace

TPanel::TPanel(TComponent* AOwner) : TWinControl(AOwner, {new TPanelWidget, nullptr, 0, true})
{
    SetParentColor(false);
}

bool TPanel::Border() const
{
    return WidgetAs<QFrame>(*this).frameShape() != QFrame::NoFrame;
}

void TPanel::SetBorder(bool AValue)
{
    WidgetAs<QFrame>(*this).setFrameShape(AValue ? QFrame::StyledPanel : QFrame::NoFrame);
}

TGroupBox::TGroupBox(TComponent* AOwner) : TWinControl(AOwner, {new QGroupBox, nullptr, GroupMargin, true}) {}

void TGroupBox::SetText(const std::string& AText)
{
    TControl::SetText(AText);
    WidgetAs<QGroupBox>(*this).setTitle(ToQt(AText));
}

TRect TGroupBox::AlignRect() const
{
    // A client area of 200 x 100 and a font 15 high give 2, 17, 198, 98. In a box too small for
    // that, the top stops at the bottom and the right edge at the left, so the size is never
    // negative.
    const auto area = ClientRect().Inflated(-GroupFrame, -GroupFrame);
    const int top = std::min(area.Bottom, area.Top + QFontMetrics(WidgetOf(*this).font()).height());
    return {area.Left, top, std::max(area.Left, area.Right), area.Bottom};
}

TScrollBox::TScrollBox(TComponent* AOwner) : TWinControl(AOwner, MakeScrollArea()) {}

TPoint TScrollBox::ScrollPos() const
{
    const auto& area = WidgetAs<QScrollArea>(*this);
    return {area.horizontalScrollBar()->value(), area.verticalScrollBar()->value()};
}

void TScrollBox::ScrollTo(TPoint APos)
{
    const auto& area = WidgetAs<QScrollArea>(*this);
    area.horizontalScrollBar()->setValue(APos.X);
    area.verticalScrollBar()->setValue(APos.Y);
}

TSplitter::TSplitter(TComponent* AOwner) : TWinControl(AOwner, {new QSplitter})
{
    auto& splitter = WidgetAs<QSplitter>(*this);
    splitter.setChildrenCollapsible(false);
    splitter.setHandleWidth(5);
    splitter.setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // QSplitter sets the geometry of its panes itself.
    Peer().PlacesChildren = true;
    // Qt emits this for a dragged bar but not for setSizes, so SetSizes does not fire OnMoved.
    Peer().On(splitter, &QSplitter::splitterMoved, [this] { Fire(OnMoved); });
}

bool TSplitter::Vertical() const
{
    return WidgetAs<QSplitter>(*this).orientation() == Qt::Vertical;
}

void TSplitter::SetVertical(bool AValue)
{
    WidgetAs<QSplitter>(*this).setOrientation(AValue ? Qt::Vertical : Qt::Horizontal);
}

void TSplitter::AddPane(TControl& APane, int AWeight)
{
    // Must come first: it adds the widget to the splitter, and indexOf finds it only then. A pane
    // that is already a child keeps its place and just gets the new weight.
    APane.SetParent(this);
    auto& splitter = WidgetAs<QSplitter>(*this);
    splitter.setStretchFactor(splitter.indexOf(&WidgetOf(APane)), AWeight);
}

std::vector<int> TSplitter::Sizes() const
{
    const auto sizes = WidgetAs<QSplitter>(*this).sizes();
    return {sizes.begin(), sizes.end()};
}

void TSplitter::SetSizes(const std::vector<int>& ASizes)
{
    WidgetAs<QSplitter>(*this).setSizes({ASizes.begin(), ASizes.end()});
}

void TSplitter::InsertControl(TControl& AChild)
{
    // Appends the child as the last pane, also when it arrives by SetParent rather than AddPane.
    WidgetAs<QSplitter>(*this).addWidget(&WidgetOf(AChild));
}

} // namespace Kelm
