#include "platform/ui/Pages.h"

#include "platform/ui/Form.h"
#include "platform/ui/Hints.h"
#include "platform/ui/Input.h"

#include "platform/ui/qt/Peer.h"
#include "platform/ui/qt/TabCaptions.h"

#include <QApplication>
#include <QBoxLayout>
#include <QFrame>
#include <QStackedLayout>
#include <QTabBar>

namespace Kelm {
namespace {

constexpr int PageMargin = 8;
// Stored forms size what is aligned on a page to these metrics: the page lies this far inside the control's edges,
// and the row of tabs takes this much of its height on the side of the tabs.
constexpr int PageBorder = 4;
constexpr int TabRowHeight = 24;

bool IsFrameOrForm(const TControl& AControl)
{
    return dynamic_cast<const TForm*>(&AControl) || dynamic_cast<const TFrame*>(&AControl);
}

/// The page controls in sight inside AParent, without looking into pages, frames and forms.
void CollectPages(const TWinControl& AParent, std::vector<TPageControl*>& APages)
{
    for (auto* child : AParent.Controls()) {
        if (auto* pages = dynamic_cast<TPageControl*>(child); pages && pages->Showing())
            APages.push_back(pages);
        else if (const auto* container = dynamic_cast<const TWinControl*>(child);
                 container && !IsFrameOrForm(*container))
            CollectPages(*container, APages);
    }
}

/// Tabs that do not all fit show the others' captions cut short, down to their readable start, but the selected
/// one's whole; only when even that leaves too little room do scroll buttons come, and the
/// selected tab is scrolled into sight.
class TTabBar final : public QTabBar
{
public:
    TTabBar()
    {
        setExpanding(false);
        setElideMode(Qt::ElideRight);
        setUsesScrollButtons(true);
    }

    /// The bar keeps the tabs' sizes until something asks it to lay them out again, as setting the elide mode does.
    void SelectionChanged() { setElideMode(elideMode()); }

    bool Elided(int AIndex) const { return tabRect(AIndex).width() < tabSizeHint(AIndex).width(); }

protected:
    QSize minimumTabSizeHint(int AIndex) const override
    {
        if (AIndex == currentIndex())
            return tabSizeHint(AIndex);
        return QTabBar::minimumTabSizeHint(AIndex).expandedTo(
            ReadableTabSize(*this, tabText(AIndex), tabSizeHint(AIndex)));
    }
};

TPeerSetup MakeTabs(bool AFramed)
{
    auto* widget = new QWidget;
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins({});
    layout->setSpacing(0);
    auto* bar = new TTabBar;
    bar->setDrawBase(!AFramed);
    layout->addWidget(bar);
    if (!AFramed) {
        widget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        return {widget};
    }
    auto* client = new QFrame;
    client->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(client, 1);
    widget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return {widget, client, PageMargin};
}

TTabBar& BarOf(const TControl& AControl)
{
    return static_cast<TTabBar&>(*AControl.Peer().Focus);
}

QStackedLayout& StackOf(const TControl& AControl)
{
    return static_cast<QStackedLayout&>(*ClientWidgetOf(AControl).layout());
}

// On a designed form the page keeps the size that stored forms expect, as far as the inside of the frame, AFrame, has
// room for it: a style's taller tabs take their height from the page rather than hide its bottom. The page sits in the
// middle of the frame, against the tabs; what is left over lies on the far side. Elsewhere the page fills the frame.
QRect PageAreaOf(const TPageControl& AControl, const QRect& AFrame)
{
    if (!AControl.Designing())
        return AFrame;
    const int width = std::clamp(AControl.Width() - 2 * PageBorder, 0, AFrame.width());
    const int height = std::clamp(AControl.Height() - TabRowHeight - PageBorder, 0, AFrame.height());
    const int left = AFrame.left() + (AFrame.width() - width) / 2;
    const int top = AFrame.top() + (AControl.TabPosition() == tpTop ? 0 : AFrame.height() - height);
    return {left, top, width, height};
}

/// Shows the page in front in the page area rather than over all of the frame.
class TPageStack final : public QStackedLayout
{
public:
    TPageStack(QWidget& AFrame, const TPageControl& AControl) : QStackedLayout(&AFrame), FControl(AControl) {}
    void setGeometry(const QRect& ARect) override { QStackedLayout::setGeometry(PageAreaOf(FControl, ARect)); }

private:
    const TPageControl& FControl;
};

} // namespace

TCustomTabControl::TCustomTabControl(TComponent* AOwner, bool AFramed) : TWinControl(AOwner, MakeTabs(AFramed))
{
    Peer().Focus = WidgetOf(*this).findChild<QTabBar*>();
    auto& bar = BarOf(*this);
    Peer().On(bar, &QTabBar::currentChanged, [this, &bar] {
        // The bar has changed already, but OnChanging is still to be asked.
        const int wanted = bar.currentIndex();
        SetTabIndex(FTabIndex);
        Choose(wanted);
    });
    QObject::connect(&bar, &QTabBar::tabCloseRequested, &Peer(),
                     [this](int index) { Guarded([&] { Fire(OnCloseTab, index); }, this); });
    FElidedTabHint = HintRequested.Connect([this](THintInfo& AHint) { HintOfElidedTab(AHint); });
}

void TCustomTabControl::HintOfElidedTab(THintInfo& AHint) const
{
    const auto& bar = BarOf(*this);
    for (int index = 0; index < bar.count(); ++index)
        if (const auto tab = TabRect(index); tab.Contains(AHint.CursorPos) && bar.Elided(index)) {
            const auto caption = StripHotkey(FromQt(bar.tabText(index)));
            const auto* custom = CustomHint();
            AHint.Text = custom ? custom->HintOfPlainText(caption) : caption;
            AHint.CursorRect = tab;
        }
}

void TCustomTabControl::SetTabPosition(TTabPosition AValue)
{
    FTabPosition = AValue;
    constexpr QTabBar::Shape shapes[] = {QTabBar::RoundedNorth, QTabBar::RoundedSouth, QTabBar::RoundedWest,
                                         QTabBar::RoundedEast};
    constexpr QBoxLayout::Direction directions[] = {QBoxLayout::TopToBottom, QBoxLayout::BottomToTop,
                                                    QBoxLayout::LeftToRight, QBoxLayout::RightToLeft};
    BarOf(*this).setShape(shapes[AValue]);
    static_cast<QBoxLayout*>(WidgetOf(*this).layout())->setDirection(directions[AValue]);
}

void TCustomTabControl::SetClosableTabs(bool AValue)
{
    BarOf(*this).setTabsClosable(AValue);
}

void TCustomTabControl::SetTabIndex(int AIndex)
{
    auto& bar = BarOf(*this);
    FTabIndex = bar.count() == 0 ? -1 : std::clamp(AIndex, 0, bar.count() - 1);
    QSignalBlocker quiet(bar);
    bar.setCurrentIndex(FTabIndex);
    bar.SelectionChanged();
    quiet.unblock();
    bar.updateGeometry(); // A hidden bar does not tell its layout that tabs came or went.
    TabShown();
}

bool TCustomTabControl::Choose(int AIndex)
{
    if (AIndex == FTabIndex)
        return true;
    const TComponentRef self(this);
    bool allowed = true;
    Fire(OnChanging, allowed);
    if (self && allowed)
        SetTabIndex(AIndex);
    if (self && allowed)
        Fire(OnChange);
    return allowed;
}

TRect TCustomTabControl::TabRect(int AIndex) const
{
    const auto& bar = BarOf(*this);
    const auto origin = ScreenToClient(FromQt(bar.mapToGlobal(QPoint())));
    return FromQt(bar.tabRect(AIndex)).Moved(origin.X, origin.Y);
}

void TCustomTabControl::InsertTab(int AIndex, const std::string& ACaption)
{
    QSignalBlocker quiet(BarOf(*this));
    BarOf(*this).insertTab(AIndex, ToQt(ACaption));
    quiet.unblock();
    SetTabIndex(BarOf(*this).currentIndex());
}

void TCustomTabControl::DeleteTab(int AIndex)
{
    QSignalBlocker quiet(BarOf(*this));
    BarOf(*this).removeTab(AIndex);
    quiet.unblock();
    SetTabIndex(BarOf(*this).currentIndex());
}

TTabControl::TTabControl(TComponent* AOwner, bool AFramed)
    : TCustomTabControl(AOwner, AFramed),
      FTabsHook(FTabs.Changed.Connect([this](TListChange change, int index) { TabsChanged(change, index); }))
{}

void TTabControl::TabsChanged(TListChange AChange, int AIndex)
{
    if (AChange == lcInserted)
        return InsertTab(AIndex, FTabs[AIndex]);
    if (AChange == lcDeleted)
        return DeleteTab(AIndex);
    if (AChange == lcReplaced)
        return BarOf(*this).setTabText(AIndex, ToQt(FTabs[AIndex]));
    while (BarOf(*this).count() > 0)
        DeleteTab(0);
    for (int i = 0; i < FTabs.Count(); ++i)
        InsertTab(i, FTabs[i]);
}

TTabSheet::TTabSheet(TComponent* AOwner) : TWinControl(AOwner, {new QWidget, nullptr, PageMargin}) {}

void TTabSheet::SetText(const std::string& AText)
{
    TControl::SetText(AText);
    if (auto* pages = PageControl())
        pages->PageChanged(*this);
}

void TTabSheet::SetPageControl(TPageControl* AControl)
{
    SetParent(AControl);
}

int TTabSheet::PageIndex() const
{
    const auto* control = PageControl();
    return control ? control->IndexOf(this) : -1;
}

TPageControl* TTabSheet::PageControl() const
{
    return dynamic_cast<TPageControl*>(Parent());
}

void TTabSheet::SetTabVisible(bool AValue)
{
    FTabVisible = AValue;
    if (auto* pages = PageControl())
        pages->PageChanged(*this);
}

TPageControl::TPageControl(TComponent* AOwner) : TCustomTabControl(AOwner, true)
{
    new TPageStack(ClientWidgetOf(*this), *this);
}

TPageControl::~TPageControl()
{
    ReleaseChildren();
}

TTabSheet& TPageControl::AddPage(const std::string& AName, const std::string& ACaption)
{
    auto& page = (Owner() ? *Owner() : *this).Make<TTabSheet>(AName, ACaption);
    page.SetParent(this);
    return page;
}

TTabSheet& TPageControl::Page(int AIndex) const
{
    CheckListIndex(AIndex, FPages.size());
    return static_cast<TTabSheet&>(*FPages[AIndex]);
}

TTabSheet* TPageControl::ActivePage() const
{
    return TabIndex() >= 0 && TabIndex() < PageCount() ? &Page(TabIndex()) : nullptr;
}

void TPageControl::SetActivePage(TTabSheet* APage)
{
    if (const int index = IndexOf(APage); index >= 0)
        SetTabIndex(index);
}

int TPageControl::IndexOf(const TControl* APage) const
{
    const auto found = std::ranges::find(FPages, APage);
    return found == FPages.end() ? -1 : static_cast<int>(found - FPages.begin());
}

void TPageControl::InsertControl(TControl& AChild)
{
    auto* page = dynamic_cast<TTabSheet*>(&AChild);
    if (!page)
        return TWinControl::InsertControl(AChild);
    FPages.push_back(page);
    StackOf(*this).addWidget(&WidgetOf(*page));
    InsertTab(PageCount() - 1, page->Caption());
    if (!page->TabVisible())
        PageChanged(*page);
    PlacePages();
}

void TPageControl::Resize()
{
    PlacePages();
    TCustomTabControl::Resize();
}

void TPageControl::ResizedOffScreen()
{
    PlacePages();
}

// Qt places only the page in front, and on a control off the screen none until it is shown. A page behind another
// one would keep the size it was made with, and so would what is aligned on it.
void TPageControl::PlacePages()
{
    auto& widget = WidgetOf(*this);
    if (!widget.isVisible() && widget.layout()) {
        widget.layout()->invalidate();
        widget.layout()->activate();
    }
    const auto area = PageAreaOf(*this, ClientWidgetOf(*this).contentsRect());
    for (auto* page : FPages)
        if (auto& pageWidget = WidgetOf(*page); pageWidget.geometry() != area) {
            pageWidget.setGeometry(area);
            page->Peer().Resized();
        }
}

void TPageControl::RemoveControl(TControl& AChild)
{
    const int index = IndexOf(&AChild);
    if (index < 0)
        return;
    FPages.erase(FPages.begin() + index);
    if (FShown == &AChild)
        FShown = nullptr;
    if (!Peer().Widget)
        return;
    StackOf(*this).removeWidget(AChild.Peer().Widget);
    DeleteTab(index);
}

bool TPageControl::SelectNextPage(bool AForward)
{
    const auto& bar = BarOf(*this);
    const int count = bar.count();
    int index = TabIndex();
    for (int step = 1; step < count; ++step) {
        const int candidate = (TabIndex() + (AForward ? step : -step) + count) % count;
        if (bar.isTabVisible(candidate) && bar.isTabEnabled(candidate)) {
            index = candidate;
            break;
        }
    }
    const auto* old = ActivePage();
    const bool focusOnPage = old && old->ContainsControl(ControlOf(QApplication::focusWidget()));
    if (index == TabIndex() || !Choose(index))
        return false;
    if (focusOnPage) {
        // From the tab bar, where Tab goes in the order of the pages.
        auto* first = ActivePage() ? FirstTabStopIn(WidgetOf(*ActivePage()), bar) : nullptr;
        (first ? first : &BarOf(*this))->setFocus(Qt::TabFocusReason);
    }
    return true;
}

TPageControl* PagesTurnedFrom(TControl& AControl)
{
    for (auto* control = &AControl; control; control = control->Parent()) {
        if (auto* pages = dynamic_cast<TPageControl*>(control))
            return pages;
        if (!IsFrameOrForm(*control))
            continue;
        std::vector<TPageControl*> held;
        CollectPages(static_cast<TWinControl&>(*control), held);
        if (!held.empty())
            return held.size() == 1 ? held.front() : nullptr;
    }
    return nullptr;
}

void TPageControl::PageChanged(const TTabSheet& APage)
{
    auto& bar = BarOf(*this);
    const int index = IndexOf(&APage);
    bar.setTabText(index, ToQt(APage.Caption()));
    if (bar.isTabVisible(index) == APage.TabVisible())
        return;
    QSignalBlocker quiet(bar);
    bar.setTabVisible(index, APage.TabVisible());
    quiet.unblock();
    SetTabIndex(bar.currentIndex());
}

void TPageControl::TabShown()
{
    if (Destroying())
        return;
    auto* active = ActivePage();
    if (active)
        StackOf(*this).setCurrentWidget(&WidgetOf(*active));
    for (auto* page : FPages)
        page->SetVisible(page == active);
    if (std::exchange(FShown, active) != active && active)
        Fire(active->OnShow);
}

} // namespace Kelm
