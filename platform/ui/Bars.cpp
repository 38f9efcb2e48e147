/*
 * Tool buttons here are Qt widgets that the layer's controls steer, while the status bar is
 * painted by hand. A button's setters store their value and most then call `Refresh`, which works
 * out picture, caption style and arrow afresh and hands them to the widget for its size and
 * painting. Pictures and caption placement depend on the parent bar, so the bar refreshes its
 * buttons when its own settings change or a button is put on it. Clicks come back from Qt through
 * `Click`, which decides between menu, toggle and plain click.
 */
#include "platform/ui/Bars.h"

#include "platform/ui/Input.h"

#include "platform/ui/Menus.h"
#include "platform/ui/qt/Peer.h"

#include <QBoxLayout>
#include <QStyleOption>
#include <QStylePainter>
#include <QToolButton>

namespace Kelm {
namespace {

constexpr int ArrowWidth = 14;

/// Adds the separator's line and the menu's arrow; the menu itself is ours, not Qt's.
class TToolWidget : public QToolButton
{
public:
    // The arrow's strip is added after the minimum is applied, so the smallest button is 26 x 26
    // without a menu and 40 x 26 with one.
    QSize sizeHint() const override
    {
        return Separator ? QSize(9, 20)
                         : QToolButton::sizeHint().expandedTo({26, 26}) + QSize(Arrow ? ArrowWidth : 0, 0);
    }

    bool Separator = false;
    bool Arrow = false;

protected:
    // Qt would flip the check mark of a checkable button at each click. Left empty, this keeps the
    // mark as `SetDown` set it, in step with `FDown`.
    void nextCheckState() override {}

    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        if (Separator)
            return painter.fillRect(width() / 2, 2, 1, height() - 4, ToQt(clBtnShadow));
        QStyleOptionToolButton option;
        initStyleOption(&option);
        // The style gets the panel without text and icon, so that it draws just the frame. The
        // label follows on its own, in a rectangle that ends before the arrow: on a button 40 wide
        // it covers 3 to 26.
        auto panel = option;
        panel.text.clear();
        panel.icon = {};
        painter.drawComplexControl(QStyle::CC_ToolButton, panel);
        option.rect.adjust(3, 0, Arrow ? -ArrowWidth : -3, 0);
        painter.drawControl(QStyle::CE_ToolButtonLabel, option);
        option.rect = {width() - ArrowWidth, height() / 2 - 5, 10, 10};
        if (Arrow)
            painter.drawPrimitive(QStyle::PE_IndicatorArrowDown, option);
    }
};

// Valid just for controls whose widget is a `TToolWidget`, as the constructor of `TToolButton`
// makes it.
TToolWidget& ToolOf(const TControl& AControl)
{
    return WidgetAs<TToolWidget>(AControl);
}

TPeerSetup MakeToolBar()
{
    auto* widget = new QWidget;
    auto* layout = new QHBoxLayout(widget);
    layout->setContentsMargins(3, 2, 3, 2);
    layout->setSpacing(2);
    // This stretch must stay the last item: it takes up the spare width and so keeps the buttons
    // to the left. `InsertControl` counts on it.
    layout->addStretch();
    // A narrow window cuts the bar off rather than being held wide by it.
    widget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // An explicit minimum replaces the one that Qt would take from the layout, which is the sum of
    // the buttons.
    widget->setMinimumWidth(1);
    return {widget};
}

} // namespace

TToolButton::TToolButton(TComponent* AOwner) : TWinControl(AOwner, {new TToolWidget})
{
    ToolOf(*this).setAutoRaise(true);
    ToolOf(*this).setFocusPolicy(Qt::NoFocus);
    Peer().On(ToolOf(*this), &QToolButton::clicked, [this] { Click(); });
    // A button that shows its icon alone offers its caption as the hint; a hint text that is
    // already there wins.
    FHintHook = HintRequested.Connect([this](THintInfo& hint) {
        if (hint.Text.empty() && ToolOf(*this).toolButtonStyle() == Qt::ToolButtonIconOnly)
            hint.Text = StripHotkey(Caption());
    });
}

void TToolButton::SetText(const std::string& AText)
{
    TControl::SetText(AText);
    Refresh();
}

// A drop-down button that has neither a handler nor an action opens its menu from its whole face,
// as it has nothing else to do. A check button toggles before the inherited click, so that code
// run from there sees the new state; with an action it is not toggled here.
void TToolButton::Click()
{
    if (DropdownMenu() && (FStyle != tbsDropDown || (!OnClick && !Action())))
        return OpenMenu();
    if (FStyle == tbsCheck && !Action())
        SetDown(!FDown);
    TWinControl::Click();
}

// Just a left press on the arrow's strip opens the menu here. On a button 40 wide that strip
// starts at 26: a press at 25 takes the inherited way.
void TToolButton::MouseDown(TMouseEvent& AEvent)
{
    if (FStyle != tbsDropDown || !DropdownMenu() || AEvent.Button != mbLeft || AEvent.Pos.X < Width() - ArrowWidth)
        return TWinControl::MouseDown(AEvent);
    AEvent.Handled = true;
    OpenMenu();
}

// Needs a menu, which both callers check first. The menu opens at the button's lower left corner.
void TToolButton::OpenMenu()
{
    DropdownMenu()->PopupComponent = this;
    DropdownMenu()->Popup(ClientToScreen({0, Height()}));
}

void TToolButton::SetStyle(TToolButtonStyle AValue)
{
    FStyle = AValue;
    Refresh();
}

void TToolButton::SetImageIndex(int AIndex)
{
    FImageIndex = AIndex;
    Refresh();
}

void TToolButton::SetIcon(TStockIcon AIcon)
{
    FIcon = AIcon;
    Refresh();
}

// The button is checkable just while it is down. `setCheckable` has to come first, because Qt
// ignores `setChecked` on a button that is not checkable.
void TToolButton::SetDown(bool AValue)
{
    FDown = AValue;
    ToolOf(*this).setCheckable(AValue);
    ToolOf(*this).setChecked(AValue);
    Invalidate();
}

TPopupMenu* TToolButton::DropdownMenu() const
{
    return dynamic_cast<TPopupMenu*>(FMenu.Get());
}

void TToolButton::SetDropdownMenu(TPopupMenu* AMenu)
{
    FMenu = AMenu;
    Refresh();
}

void TToolButton::StyleChanged()
{
    Refresh();
}

// A stock icon wins over any image list. The list of the action is asked only when there is no
// tool bar or the bar has no images.
TBitmap TToolButton::Picture() const
{
    if (FIcon)
        return StockIconBitmap(*FIcon);
    const auto* bar = dynamic_cast<TToolBar*>(Parent());
    const auto* images = bar ? bar->Images() : nullptr;
    if (!images && Action() && Action()->ActionList())
        images = Action()->ActionList()->Images();
    return images ? images->GetBitmap(FImageIndex) : TBitmap();
}

void TToolButton::Refresh()
{
    auto& tool = ToolOf(*this);
    const auto picture = Picture();
    const auto* bar = dynamic_cast<TToolBar*>(Parent());
    tool.Separator = FStyle == tbsSeparator || FStyle == tbsDivider;
    tool.Arrow = DropdownMenu() != nullptr;
    tool.setText(ToQt(QuoteHotkeys(StripHotkey(Caption()))));
    tool.setIcon(QPixmap::fromImage(ToQt(picture)));
    tool.setIconSize({picture.Width(), picture.Height()});
    tool.setToolButtonStyle(picture.Empty()              ? Qt::ToolButtonTextOnly
                            : bar && bar->ShowCaptions() ? Qt::ToolButtonTextBesideIcon
                                                         : Qt::ToolButtonIconOnly);
    // `Separator` and `Arrow` are plain fields that change the size hint without Qt noticing, so
    // the layout has to be told.
    tool.updateGeometry();
}

TToolBar::TToolBar(TComponent* AOwner) : TWinControl(AOwner, MakeToolBar()) {}

// A bar without an owner owns the button itself.
TToolButton& TToolBar::AddButton(const std::string& AName, const std::string& ACaption, TNotifyEvent AOnClick)
{
    auto& button = (Owner() ? *Owner() : *this).Make<TToolButton>(AName, ACaption);
    button.OnClick = std::move(AOnClick);
    button.SetParent(this);
    return button;
}

TToolButton& TToolBar::AddButton(TCustomAction& AAction)
{
    auto& button = AddButton({}, {});
    button.SetAction(&AAction);
    return button;
}

// Adds up size hints, not actual widths, so squeezed buttons count in full. Three buttons of 26
// need 6 for the margins, 78 and two gaps of 2, which makes 88. An empty bar has no gaps, hence
// the `max`.
int TToolBar::WidthForButtons() const
{
    const auto& layout = *WidgetOf(*this).layout();
    const auto margins = layout.contentsMargins();
    int width = margins.left() + margins.right();
    int count = 0;
    for (const auto* control : Controls()) {
        width += WidgetOf(*control).sizeHint().width();
        ++count;
    }
    return width + std::max(0, count - 1) * layout.spacing();
}

void TToolBar::AddSeparator()
{
    AddButton({}, {}).SetStyle(tbsSeparator);
}

void TToolBar::SetImages(TImageList* AImages)
{
    FImages = AImages;
    RefreshButtons();
}

void TToolBar::SetShowCaptions(bool AValue)
{
    FShowCaptions = AValue;
    RefreshButtons();
}

void TToolBar::InsertControl(TControl& AChild)
{
    // A designed bar keeps its buttons where the form puts them, as the class library's does.
    if (ComponentState().Has(csDesigning))
        return TWinControl::InsertControl(AChild);
    // The new widget goes just before the stretch: with two buttons the layout counts three items,
    // and the third button gets index 2.
    auto& layout = static_cast<QBoxLayout&>(*WidgetOf(*this).layout());
    layout.insertWidget(layout.count() - 1, &WidgetOf(AChild));
    if (auto* button = dynamic_cast<TToolButton*>(&AChild))
        button->Refresh();
}

void TToolBar::RefreshButtons()
{
    for (auto* control : Controls())
        if (auto* button = dynamic_cast<TToolButton*>(control))
            button->Refresh();
}

// `FPanels` is declared before `FPanelsHook`, so it exists when the hook connects and outlives it.
TStatusBar::TStatusBar(TComponent* AOwner)
    : TCustomControl(AOwner), FPanelsHook(FPanels.Changed.Connect([this] { Invalidate(); }))
{
    // A stored height wins over this default; the bar is not held taller than it is.
    SetMinSize(0, 1);
    SetHeight(22);
    SetAlign(alBottom);
}

TStatusPanel& TStatusBar::AddPanel(int AWidth)
{
    auto& panel = FPanels.Add();
    panel.SetWidth(AWidth);
    return panel;
}

void TStatusBar::Paint(TCanvas& ACanvas)
{
    const auto drawText = [&](int left, int right, const std::string& text) {
        ACanvas.TextRect({left + 8, 1, right - 4, ClientHeight()}, text, {.Layout = tlCenter, .Ellipsis = true});
    };
    ACanvas.FillRect({0, 0, ClientWidth(), 1}, clBtnShadow);
    if (FPanels.Count() == 0)
        drawText(0, ClientWidth(), Text());
    // `left` is the sum of the widths before panel `i`; the loop's last part adds this panel's
    // width and then steps on. Widths of 50, 80 and 60 in a bar of 300 start at 0, 50 and 130, and
    // the last one runs to 300 whatever its own width.
    for (int i = 0, left = 0; i < FPanels.Count(); left += FPanels[i++].Width()) {
        if (i > 0)
            ACanvas.FillRect({left, 5, left + 1, ClientHeight() - 4}, clBtnShadow);
        drawText(left, i + 1 == FPanels.Count() ? ClientWidth() : left + FPanels[i].Width(), FPanels[i].Text());
    }
}

} // namespace Kelm
