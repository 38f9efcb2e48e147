#include "workbench/docking/DockSite.h"

#include "platform/runtime/Exceptions.h"
#include "platform/ui/DockableForm.h"
#include "platform/ui/Timer.h"
#include "platform/ui/qt/Bridge.h"
#include "workbench/docking/DockTabs.h"
#include "workbench/docking/PaneAccessible.h"

#include <QAbstractButton>
#include <QDockWidget>
#include <QEvent>
#include <QLayout>
#include <QMainWindow>
#include <QTabBar>
#include <QTabWidget>

namespace Kelm::Workbench {

namespace {

struct TSideDefaults
{
    Qt::DockWidgetArea Area;
    Qt::Orientation Direction;
    int Extent;
};

constexpr std::array<TSideDefaults, dsBottom + 1> Sides{{
    {Qt::LeftDockWidgetArea, Qt::Horizontal, 250},
    {Qt::RightDockWidgetArea, Qt::Horizontal, 480},
    {Qt::BottomDockWidgetArea, Qt::Vertical, 190},
}};

class TDockWidget : public QDockWidget
{
public:
    using QDockWidget::QDockWidget;

    std::function<void()> OnClosing;
    std::function<void()> OnResized;

protected:
    void resizeEvent(QResizeEvent* AEvent) override
    {
        QDockWidget::resizeEvent(AEvent);
        if (OnResized)
            Guarded(OnResized);
    }

    void closeEvent(QCloseEvent* AEvent) override
    {
        if (OnClosing)
            Guarded(OnClosing);
        QDockWidget::closeEvent(AEvent);
    }
};

/// Hears of every change of the layout, which may have made, filled or emptied a tab strip.
class TLayoutWatch : public QObject
{
public:
    explicit TLayoutWatch(std::function<void()> AOnChange) : FOnChange(std::move(AOnChange)) {}

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override
    {
        const auto type = AEvent->type();
        if (type == QEvent::LayoutRequest || type == QEvent::ChildAdded || type == QEvent::ChildRemoved)
            FOnChange();
        return QObject::eventFilter(AWatched, AEvent);
    }

private:
    std::function<void()> FOnChange;
};

/// Hears of a watched form that is hidden by itself, not with the pane around it, as when it is closed.
class THideWatch : public QObject
{
public:
    explicit THideWatch(std::function<void(QWidget&)> AOnHidden) : FOnHidden(std::move(AOnHidden)) {}

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override
    {
        if (AEvent->type() == QEvent::Hide)
            if (auto* widget = qobject_cast<QWidget*>(AWatched); widget && widget->isHidden())
                FOnHidden(*widget);
        return QObject::eventFilter(AWatched, AEvent);
    }

private:
    std::function<void(QWidget&)> FOnHidden;
};

/// The strips that the layout has made: its own children, and those of the windows that group floating docks.
std::vector<QTabBar*> TabBarsOf(QMainWindow& AArea)
{
    std::vector<QTabBar*> bars;
    for (auto* child : AArea.children()) {
        if (auto* bar = qobject_cast<QTabBar*>(child))
            bars.push_back(bar);
        else if (child->inherits("QDockWidgetGroupWindow"))
            for (auto* bar : child->findChildren<QTabBar*>(Qt::FindDirectChildrenOnly))
                bars.push_back(bar);
    }
    return bars;
}

/// The docks whose tab is not the chosen one in a strip that the layout shows.
std::vector<const QDockWidget*> DocksBehindTabs(QMainWindow& AArea)
{
    std::vector<const QDockWidget*> docks;
    for (const auto* bar : TabBarsOf(AArea))
        if (!bar->isHidden())
            for (int index = 0; index < bar->count(); ++index)
                if (index != bar->currentIndex())
                    docks.push_back(reinterpret_cast<const QDockWidget*>(bar->tabData(index).value<quintptr>()));
    return docks;
}

/// The buttons of a pane's title bar, which lie out of sight with a pane behind another's tab. Those that Qt hides
/// itself, as the float button of a pane that cannot float, stay hidden.
void ShowTitleButtons(QDockWidget& ADock, bool AShown)
{
    static constexpr const char* Obscured = "kelmObscured";
    for (auto* button : ADock.findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
        if (!AShown && button->isVisibleTo(&ADock)) {
            button->setProperty(Obscured, true);
            button->hide();
        } else if (AShown && button->property(Obscured).toBool()) {
            button->setProperty(Obscured, false);
            button->show();
        }
}

/// A strip is named after the side where it lies, as the user finds it.
std::string AreaName(Qt::DockWidgetArea AArea)
{
    constexpr std::pair<Qt::DockWidgetArea, const char*> Names[] = {{Qt::LeftDockWidgetArea, "LeftDockTabs"},
                                                                    {Qt::RightDockWidgetArea, "RightDockTabs"},
                                                                    {Qt::TopDockWidgetArea, "TopDockTabs"},
                                                                    {Qt::BottomDockWidgetArea, "BottomDockTabs"}};
    const auto named = std::ranges::find(Names, AArea, &std::pair<Qt::DockWidgetArea, const char*>::first);
    return named != std::end(Names) ? named->second : "FloatingDockTabs";
}

QMainWindow* NewDockArea()
{
    auto* area = new QMainWindow(nullptr, Qt::Widget);
    area->setWindowFlags(Qt::Widget);
    area->setDockOptions(QMainWindow::AllowTabbedDocks | QMainWindow::AllowNestedDocks);
    area->setTabPosition(Qt::AllDockWidgetAreas, QTabWidget::South);
    area->setContextMenuPolicy(Qt::NoContextMenu);
    return area;
}

/// A pane opens no wider, or higher, than this share of the area, whatever its form would like, so that the editors
/// keep room enough to work in.
constexpr double OpeningShare = 0.4;
/// The panes give way to a narrow window before the editors go below this width.
constexpr int CenterMinimumWidth = 360;

} // namespace

int DesignedWidth(const TControl& AControl)
{
    const auto& widget = WidgetOf(AControl);
    return widget.testAttribute(Qt::WA_Resized) ? widget.width() : 0;
}

TDockSite::TDockSite(TComponent* AOwner)
    : TWinControl(AOwner, {NewDockArea()}),
      FLayoutWatch(std::make_unique<TLayoutWatch>([this] { SyncTabStripsSoon(); })),
      FHideWatch(std::make_unique<THideWatch>([this](QWidget& AForm) { CloseEmptiedPane(AForm); }))
{
    Area().installEventFilter(FLayoutWatch.get());
    OfferPanesOnTheAccessibilityBus();
}

TDockSite::~TDockSite()
{
    FLayoutWatch.reset();
    FHideWatch.reset();
    ReleaseChildren();
}

QMainWindow& TDockSite::Area() const
{
    return WidgetAs<QMainWindow>(*this);
}

void TDockSite::SetCenter(TForm& AForm)
{
    AdoptControl(this, AForm);
    auto& center = WidgetOf(AForm);
    center.setMinimumWidth(std::max(center.minimumWidth(), CenterMinimumWidth));
    Area().setCentralWidget(&center);
    AForm.Show();
}

void TDockSite::Add(TForm& AForm, TDockSide ASide, int AExtent)
{
    auto* dock = new TDockWidget(ToQt(AForm.Caption()), &Area());
    dock->setObjectName(ToQt(AForm.Name()));
    AdoptControl(this, AForm);
    dock->setWidget(&WidgetOf(AForm));
    if (auto* dockable = dynamic_cast<TDockableForm*>(&AForm))
        dockable->OnForceShow = [site = TComponentRef<TDockSite>(this)](TDockableForm& AShown) {
            // Closing the pane hid the form in it.
            AShown.Show();
            if (site)
                site->Reveal(AShown);
        };
    dock->OnClosing = [site = TComponentRef<TDockSite>(this), form = TComponentRef<TForm>(&AForm)] {
        if (site && form)
            site->OnConcealing.Emit(*form);
        // A form in a closed pane is hidden, as add-ons and agents expect of a window that nobody can see.
        if (form)
            form->Hide();
    };

    WidgetOf(AForm).installEventFilter(FHideWatch.get());
    // A pane behind another's tab is out of sight, but its tab group keeps the size that the pane would take.
    auto policy = WidgetOf(AForm).sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    WidgetOf(AForm).setSizePolicy(policy);
    QObject::connect(dock, &QDockWidget::visibilityChanged, FLayoutWatch.get(), [this] { ObscurePanesBehindTabs(); });

    const bool remembered = Area().restoreDockWidget(dock);
    if (!remembered)
        Area().addDockWidget(Sides[ASide].Area, dock);
    // Qt puts a pane back that floated as it lifts one out of its side while a person drags it: as a window that the
    // window manager does not manage, which covers every other window, which no click makes the active one and no
    // key of the window manager closes. Floating it again makes it a window like the others, where it was.
    if (dock->isFloating()) {
        const auto place = dock->geometry();
        dock->setFloating(true);
        dock->setGeometry(place);
    }
    dock->hide();
    auto& pane = FPanes.emplace_back(&AForm, dock, ASide, remembered,
                                     AForm.Freed.Connect([this, form = &AForm] { RemovePane(form); }));
    pane.Opening = std::max(Sides[ASide].Extent, AExtent);
    dock->OnResized = [this, &pane] {
        if (!FAreaResizing && !pane.Dock->isFloating())
            pane.Wanted = ExtentOf(pane);
    };
}

void TDockSite::Reveal(TForm& AForm)
{
    const auto& pane = PaneOf(AForm);
    if (auto* neighbour = pane.HasSize ? nullptr : OpenNeighbour(pane))
        Area().tabifyDockWidget(neighbour, pane.Dock);
    pane.Form->Show();
    pane.Dock->show();
    pane.Dock->raise();
    if (Area().isVisible())
        GiveDefaultSizes();
    // Whoever brought the pane forward may look for its tab at once.
    Area().layout()->activate();
    SyncTabStrips();
}

void TDockSite::Present(TForm& AForm)
{
    Reveal(AForm);
    if (auto* dock = PaneOf(AForm).Dock; dock->isFloating())
        dock->activateWindow();
    // An add-on makes its pane's controls after the pane was shown, so Tab and the first focus follow their order
    // only once it is laid out anew.
    AForm.OrderTabStops();
    auto* active = AForm.ActiveControl();
    if (active && active->CanFocus())
        active->SetFocus();
    else
        AForm.SelectFirst();
}

void TDockSite::Conceal(TForm& AForm)
{
    PaneOf(AForm).Dock->close();
}

// A form that closes, or that its code hides, takes its pane with it, as the pane's close button does; an open pane
// without its form would shrink to its title and come back that narrow.
void TDockSite::CloseEmptiedPane(const QWidget& AForm)
{
    const auto pane = std::ranges::find(FPanes, &AForm, [](const TPane& APane) { return APane.Dock->widget(); });
    if (pane != FPanes.end() && !pane->Dock->isHidden() && !pane->Form->Obscured())
        pane->Dock->close();
}

bool TDockSite::IsOpen(const TForm& AForm) const
{
    return !PaneOf(AForm).Dock->isHidden();
}

std::string TDockSite::Layout() const
{
    return Area().saveState().toBase64().toStdString();
}

void TDockSite::RestoreLayout(const std::string& ALayout)
{
    const auto state = QByteArray::fromBase64(QByteArray::fromStdString(ALayout));
    if (!state.isEmpty() && Area().restoreState(state))
        for (auto& pane : FPanes) {
            pane.HasSize = !pane.Dock->isHidden();
            pane.Form->SetVisible(pane.HasSize);
        }
    GiveDefaultSizes();
}

const TDockSite::TPane& TDockSite::PaneOf(const TForm& AForm) const
{
    const auto found = std::ranges::find(FPanes, &AForm, &TPane::Form);
    if (found == FPanes.end())
        throw EArgumentException(AForm.Name() + " is not docked.");
    return *found;
}

QDockWidget* TDockSite::OpenNeighbour(const TPane& APane) const
{
    if (APane.Dock->isFloating())
        return nullptr;
    for (const auto& other : FPanes)
        if (&other != &APane && !other.Dock->isHidden() && !other.Dock->isFloating() &&
            Area().dockWidgetArea(other.Dock) == Area().dockWidgetArea(APane.Dock))
            return other.Dock;
    return nullptr;
}

void TDockSite::GiveDefaultSizes()
{
    for (auto& pane : FPanes) {
        if (pane.Dock->isHidden() || std::exchange(pane.HasSize, true))
            continue;
        const auto* neighbour = OpenNeighbour(pane);
        const auto sized = [&](const TPane& AOther) { return AOther.Dock == neighbour && AOther.HasSize; };
        if (std::ranges::none_of(FPanes, sized))
            Area().resizeDocks({pane.Dock}, {OpeningExtentOf(pane)}, Sides[pane.Side].Direction);
    }
}

int TDockSite::OpeningExtentOf(const TPane& APane) const
{
    const int room = Sides[APane.Side].Direction == Qt::Horizontal ? Area().width() : Area().height();
    return std::min(APane.Opening, static_cast<int>(room * OpeningShare));
}

bool TDockSite::Beside(const TPane& APane) const
{
    const auto area = Area().dockWidgetArea(APane.Dock);
    return area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea;
}

int TDockSite::ExtentOf(const TPane& APane) const
{
    return Beside(APane) ? APane.Dock->width() : APane.Dock->height();
}

// The main window gives all that it loses to its docked panes and all that it gains to the editors, so a pane that a
// small window squeezed would stay narrow for good.
void TDockSite::Resize()
{
    TWinControl::Resize();
    const TSize size{Width(), Height()};
    const bool grew = size.Width > FSize.Width || size.Height > FSize.Height;
    FSize = size;
    FAreaResizing = true;
    Defer(*this, [this, grew] {
        FAreaResizing = false;
        if (grew)
            RegrowPanes();
    });
}

void TDockSite::RegrowPanes()
{
    for (const bool beside : {true, false}) {
        QList<QDockWidget*> docks;
        QList<int> extents;
        for (const auto& pane : FPanes)
            if (!pane.Dock->isHidden() && !pane.Dock->isFloating() && Beside(pane) == beside &&
                ExtentOf(pane) < pane.Wanted) {
                docks.push_back(pane.Dock);
                extents.push_back(pane.Wanted);
            }
        if (!docks.empty())
            Area().resizeDocks(docks, extents, beside ? Qt::Horizontal : Qt::Vertical);
    }
}

void TDockSite::SyncTabStripsSoon()
{
    if (!std::exchange(FTabSyncDue, true))
        Defer(*this, [this] { SyncTabStrips(); });
}

void TDockSite::SyncTabStrips()
{
    FTabSyncDue = false;
    std::vector<QTabBar*> shown;
    for (auto* bar : TabBarsOf(Area()))
        if (!bar->isHidden() && bar->count() > 0)
            shown.push_back(bar);
    std::erase_if(FTabStrips, [&](TDockTabs* ATabs) {
        if (std::ranges::find(shown, ATabs->Bar()) != shown.end())
            return false;
        delete ATabs;
        return true;
    });
    for (auto* bar : shown) {
        const auto known = std::ranges::find(FTabStrips, bar, &TDockTabs::Bar);
        (known != FTabStrips.end() ? **known : MakeTabStrip(*bar)).Sync();
    }
    ObscurePanesBehindTabs();
}

// Qt moves a pane behind another's tab out of its window and leaves it visible, to the accessibility bus as well. It
// is hidden here instead, so that it is shown to nobody, as on the screen.
void TDockSite::ObscurePanesBehindTabs()
{
    const auto behind = DocksBehindTabs(Area());
    for (auto& pane : FPanes) {
        const bool obscured = !pane.Dock->isHidden() && std::ranges::count(behind, pane.Dock) > 0;
        pane.Form->SetObscured(obscured);
        ShowTitleButtons(*pane.Dock, !obscured);
    }
}

TDockTabs& TDockSite::MakeTabStrip(QTabBar& ABar)
{
    // Tabs keep their readable start (the style measures it); those that do not fit then scroll.
    ABar.setUsesScrollButtons(true);
    auto* tabs = new TDockTabs(this, ABar, [this](const QDockWidget* ADock) { return FormOfDock(ADock); });
    const auto* first =
        ABar.count() > 0 ? reinterpret_cast<const QDockWidget*>(ABar.tabData(0).value<quintptr>()) : nullptr;
    const auto pane = std::ranges::find(FPanes, first, &TPane::Dock);
    const std::string base = AreaName(
        pane != FPanes.end() && !pane->Dock->isFloating() ? Area().dockWidgetArea(pane->Dock) : Qt::NoDockWidgetArea);
    std::string name = base;
    for (int number = 2; FindComponent(name); ++number)
        name = base + std::to_string(number);
    tabs->SetName(name);
    AdoptControl(this, *tabs);
    // The layout deletes its strips only with itself, but a strip that goes must not leave its control behind.
    QObject::connect(&ABar, &QObject::destroyed, FLayoutWatch.get(), [this, tabs] {
        std::erase(FTabStrips, tabs);
        delete tabs;
    });
    FTabStrips.push_back(tabs);
    return *tabs;
}

TControl* TDockSite::FormOfDock(const QDockWidget* ADock) const
{
    const auto pane = std::ranges::find(FPanes, ADock, &TPane::Dock);
    return pane != FPanes.end() ? pane->Form : nullptr;
}

void TDockSite::RemovePane(const TForm* AForm)
{
    const auto pane = std::ranges::find(FPanes, AForm, &TPane::Form);
    static_cast<TDockWidget*>(pane->Dock)->OnResized = nullptr;
    // Hiding the dock tells of it, and the form that goes must not be shown or hidden again then.
    QObject::disconnect(pane->Dock, nullptr, FLayoutWatch.get(), nullptr);
    // The form may be going from within one of the dock's own events.
    pane->Dock->hide();
    Area().removeDockWidget(pane->Dock);
    pane->Dock->setObjectName({});
    pane->Dock->deleteLater();
    FPanes.erase(pane);
}

} // namespace Kelm::Workbench
