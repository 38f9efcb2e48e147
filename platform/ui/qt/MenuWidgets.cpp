/*
 * Builds Qt menus from the trees of menu items, for a window's bar and for pop-up menus. A submenu
 * starts empty and is filled anew each time it is about to show, after its item's Open has run, so
 * a menu may change its entries at that moment. The bar instead follows its menu's Changed event
 * and keeps the submenus whose items remain. Handlers may free items or menus, hence the
 * references that are tested again after each call.
 */
#include "platform/ui/qt/MenuWidgets.h"

#include "platform/ui/Images.h"
#include "platform/ui/Menus.h"
#include "platform/ui/qt/HighlightedIcon.h"
#include "platform/ui/qt/Peer.h"

#include <QActionGroup>
#include <QApplication>
#include <QLayout>
#include <QMenuBar>
#include <QTimer>
#include <QWindow>

namespace Kelm {
namespace {

/// The picture as the menu shows it, on a rim where it would fade into a highlighted entry's ground.
QIcon IconOf(const TMenuItem& AItem)
{
    const auto* images = AItem.ParentMenu() ? AItem.ParentMenu()->Images() : nullptr;
    // The images of the action's list serve only when the menu has none of its own.
    if (!images && AItem.Action() && AItem.Action()->ActionList())
        images = AItem.Action()->ActionList()->Images();
    return images ? HighlightedIconOf(images->GetBitmap(AItem.ImageIndex())) : QIcon();
}

void ShowState(QAction& AAction, const TMenuItem& AItem)
{
    // Shortcuts are only shown here; the controls dispatch them.
    const auto shortCut = ShortCutToText(AItem.ShortCut());
    const auto caption = AItem.IsLine() ? std::string() : AItem.Caption();
    AAction.setText(ToQt(shortCut.empty() ? caption : caption + "\t" + shortCut));
    AAction.setSeparator(AItem.IsLine());
    AAction.setEnabled(AItem.Enabled());
    AAction.setVisible(AItem.Visible());
    AAction.setCheckable(AItem.Checked() || AItem.RadioItem || AItem.AutoCheck);
    AAction.setChecked(AItem.Checked());
    AAction.setIcon(IconOf(AItem));
    auto font = AAction.font();
    font.setBold(AItem.Default);
    AAction.setFont(font);
}

QMenu* MakeSubMenu(QWidget& AParent, TMenuItem& AItem);

QAction* MakeCommand(QMenu& AMenu, TMenuItem& AItem)
{
    auto* action = new QAction(&AMenu);
    // Qt draws a radio mark for an action in an exclusive group. With a group for each action,
    // checking one entry does not make Qt uncheck another; the items decide that.
    if (AItem.RadioItem)
        action->setActionGroup(new QActionGroup(action));
    // Later, when Qt is done with the menu, which the command may refill or free.
    QObject::connect(action, &QAction::triggered, [item = TComponentRef(&AItem)] {
        QTimer::singleShot(0, qApp, [item] {
            // The item may have been freed between the choice and this call.
            if (item)
                Guarded([&] { item->Click(); }, item.Get());
            NoteActivity();
        });
    });
    return action;
}

void Fill(QMenu& AMenu, const TMenuItem& AParent)
{
    AMenu.clear();
    // clear() frees the commands, which the menu owns, but an entry that opens a submenu is owned
    // by that submenu, a child widget. Without this line each opening would leave the former
    // submenus behind.
    qDeleteAll(AMenu.findChildren<QMenu*>(Qt::FindDirectChildrenOnly));
    for (auto* item : AParent.Items()) {
        auto* action = item->Count() > 0 ? MakeSubMenu(AMenu, *item)->menuAction() : MakeCommand(AMenu, *item);
        ShowState(*action, *item);
        AMenu.addAction(action);
    }
}

QMenu* MakeSubMenu(QWidget& AParent, TMenuItem& AItem)
{
    auto* menu = new QMenu(&AParent);
    QObject::connect(menu, &QMenu::aboutToShow, [menu, item = TComponentRef(&AItem)] {
        if (item)
            Guarded([&] { item->Open(); }, item.Get());
        // Open may have freed the item or changed its entries, so the test is repeated and the
        // filling comes last.
        if (item)
            Fill(*menu, *item);
    });
    return menu;
}

QAction* FirstActionToChoose(const QWidget& AMenu)
{
    const auto actions = AMenu.actions();
    const auto first = std::ranges::find_if(actions, [](const QAction* action) {
        return action->isVisible() && action->isEnabled() && !action->isSeparator();
    });
    return first != actions.end() ? *first : nullptr;
}

class TMenuBarWidget : public QMenuBar
{
public:
    explicit TMenuBarWidget(TMainMenu& AMenu) : FHook(AMenu.Changed.Connect([this, &AMenu] { Follow(AMenu.Items()); }))
    {
        // Keeps the bar inside the window on platforms that have a global menu bar.
        setNativeMenuBar(false);
        Follow(AMenu.Items());
    }

private:
    struct TEntry
    {
        // A reference, so that a freed item is not mistaken for a new one at the same address.
        TComponentRef<TMenuItem> Item;
        QMenu* Menu;
    };

    /// Keeps the menus that stay, since one of them may be open.
    void Follow(const TMenuItem& ARoot)
    {
        auto old = std::exchange(FEntries, {});
        for (auto* item : ARoot.Items()) {
            const auto kept = std::ranges::find_if(old, [&](const TEntry& entry) { return entry.Item == item; });
            // Taking the menu out of the old entry marks it as kept; what still holds a menu after
            // the loop has lost its item.
            auto* menu = kept != old.end() ? std::exchange(kept->Menu, nullptr) : MakeSubMenu(*this, *item);
            ShowState(*menu->menuAction(), *item);
            // Past the end value() gives null, and inserting before null appends. When File, Edit,
            // View becomes File, View, File stays; at place 1 Edit is present, so View moves
            // before it, and Edit is removed below.
            if (auto* present = actions().value(std::ssize(FEntries)); present != menu->menuAction())
                insertAction(present, menu->menuAction());
            FEntries.push_back({item, menu});
        }
        for (const auto& entry : old) {
            if (entry.Menu)
                removeAction(entry.Menu->menuAction());
            DisposeWidget(entry.Menu);
        }
    }

    std::vector<TEntry> FEntries;
    THook FHook;
};

} // namespace

void SetMenuBar(QWidget& AWindow, TMainMenu* AMenu)
{
    auto* layout = AWindow.layout();
    if (!layout)
        return;
    DisposeWidget(layout->menuBar());
    layout->setMenuBar(AMenu ? new TMenuBarWidget(*AMenu) : nullptr);
}

// Taken from the size hint, so it holds before the bar is laid out; 0 without a bar.
int MenuBarHeight(const QWidget& AWindow)
{
    const auto* bar = AWindow.layout() ? AWindow.layout()->menuBar() : nullptr;
    return bar ? bar->sizeHint().height() : 0;
}

bool OpenMenuBar(QWidget& AWindow)
{
    auto* bar = AWindow.layout() ? qobject_cast<QMenuBar*>(AWindow.layout()->menuBar()) : nullptr;
    if (!bar)
        return false;
    auto* first = FirstActionToChoose(*bar);
    if (!first)
        return false;
    // This opens the entry's menu, which is filled on the way, so its first command can be looked
    // up only afterwards.
    bar->setActiveAction(first);
    // Enter then runs the first command, as in any desktop program.
    if (auto* menu = first->menu(); menu && menu->isVisible())
        menu->setActiveAction(FirstActionToChoose(*menu));
    return true;
}

struct TPopupMenu::TImpl
{
    ~TImpl() { Drop(); }

    void Drop()
    {
        // Disconnected first, else disposing of an open menu would hide it and call DoClose.
        QObject::disconnect(Closing);
        DisposeWidget(std::exchange(Menu, nullptr));
    }

    QPointer<QMenu> Menu;
    QMetaObject::Connection Closing;
};

TPopupMenu::TPopupMenu(TComponent* AOwner) : TMenu(AOwner), FImpl(std::make_unique<TImpl>()) {}

TPopupMenu::~TPopupMenu() = default;

void TPopupMenu::Popup(TPoint APoint)
{
    const TComponentRef self(this);
    // The former menu closes before the new point is set. DoPopup comes next because its handlers
    // may change the items or free this menu; only then is it known whether there is anything to
    // show.
    CloseMenu();
    PopupPoint = APoint;
    DoPopup();
    if (!self)
        return;
    // With no visible entry nothing opens, yet DoClose still answers DoPopup.
    if (std::ranges::none_of(Items().Items(), &TMenuItem::Visible))
        return DoClose();
    FImpl->Drop();
    auto* menu = new QMenu;
    FImpl->Menu = menu;
    FImpl->Closing = QObject::connect(menu, &QMenu::aboutToHide, [this] { Guarded([this] { DoClose(); }); });
    // winId() creates the native window, without which windowHandle() would be null.
    Fill(*menu, Items());
    // Only a window that belongs to the active one gets input while a modal form is open.
    if (const auto* active = QApplication::activeWindow(); active && menu->winId() != 0)
        menu->windowHandle()->setTransientParent(active->windowHandle());
    const int width = menu->sizeHint().width();
    // With a width of 120 and X at 500 the menu starts at 380 for paRight, at 440 for paCenter and
    // otherwise at 500.
    menu->popup({APoint.X - (Alignment == paRight ? width : Alignment == paCenter ? width / 2 : 0), APoint.Y});
}

bool TPopupMenu::IsOpen() const
{
    return FImpl->Menu && FImpl->Menu->isVisible();
}

void TPopupMenu::CloseMenu()
{
    // Closing hides the menu, and the Closing connection then calls DoClose. The widget itself
    // stays until the next Popup or the end of this object.
    if (IsOpen())
        FImpl->Menu->close();
}

} // namespace Kelm
