// Menus. Main thread only. The items are plain components; what is on screen is made from them when a menu opens.
#pragma once

#include "platform/ui/ActionLink.h"
#include "platform/ui/Actions.h"

namespace Kelm {

class TMenu;

/// The caption "-" makes a separator. Freeing an item takes it out of its menu and frees the items below it,
/// except those without an owner, which stay with whoever made them.
class TMenuItem : public TCommandComponent
{
public:
    KELM_PUBLISHED
    explicit TMenuItem(TComponent* AOwner = nullptr);
    ~TMenuItem() override;

    TMenuItem* Parent() const { return FParent; }
    TMenu* ParentMenu() const;
    /// The entry's place among its siblings; -1 outside a menu.
    int MenuIndex() const { return FParent ? FParent->IndexOf(this) : -1; }
    void SetMenuIndex(int AIndex);
    bool HasParent() const override { return true; }
    /// The menu for a top-level entry, else the parent entry.
    TComponent* GetParentComponent() const override;
    /// Takes a menu or an entry.
    void SetParentComponent(TComponent* AParent) override;
    void GetChildren(const std::function<void(TComponent&)>& AProc, const TComponent& ARoot) const override;
    const std::vector<TMenuItem*>& Items() const { return FItems; }
    int Count() const { return static_cast<int>(FItems.size()); }
    TMenuItem& Item(int AIndex) const;
    int IndexOf(const TMenuItem* AItem) const;
    void Add(TMenuItem& AItem) { Insert(Count(), AItem); }
    void Insert(int AIndex, TMenuItem& AItem);
    /// Leaves the item alive.
    void Remove(TMenuItem& AItem);
    /// Frees the items that have an owner and removes the others.
    void Clear();

    /// These make an item and add it. It belongs to the form that owns this item or its menu.
    TMenuItem& Add(const std::string& AName, const std::string& ACaption, TNotifyEvent AOnClick = {},
                   TShortCut AShortCut = 0);
    TMenuItem& Add(TCustomAction& AAction, const std::string& AName = {});
    TMenuItem& AddSeparator(const std::string& AName = {});

    bool IsLine() const { return Caption() == "-"; }
    /// Checking a radio item clears its siblings of the same GroupIndex.
    void SetChecked(bool AValue) override;
    TCustomAction* Action() const { return FAction; }
    void SetAction(TCustomAction* AAction);
    bool StoresProperty(std::string_view AName) const override { return !ShowsItsAction(*this, AName); }
    /// Fires OnClick, or without one executes the action; nothing while disabled.
    virtual void Click();
    /// Updates the action.
    void InitiateAction();
    /// What opening a submenu does: updates its items' actions, then clicks the item itself, which may refill it.
    void Open();

    bool RadioItem = false;
    int GroupIndex = 0;
    /// Drawn in bold.
    bool Default = false;
    TNotifyEvent OnClick;

private:
    friend class TMenu;
    TMenuItem& AddNew(const std::string& AName);
    void ItemsChanged();

    TMenu* FMenu = nullptr;
    TMenuItem* FParent = nullptr;
    std::vector<TMenuItem*> FItems;
    TComponentRef<TCustomAction> FAction;
    TActionFollower FActionFollower;
    THook FOwnHook;
};

class TMenu : public TComponent
{
public:
    KELM_PUBLISHED
    ~TMenu() override;

    /// The invisible root.
    TMenuItem& Items() const { return *FRoot; }
    TImageList* Images() const;
    void SetImages(TImageList* AImages);
    /// Clicks the first enabled item with that shortcut.
    bool ExecuteShortCut(TShortCut AShortCut);
    /// The top-level entries.
    void GetChildren(const std::function<void(TComponent&)>& AProc, const TComponent& ARoot) const override;

    /// A top-level item came, went or changed.
    TSignal<> Changed;

protected:
    explicit TMenu(TComponent* AOwner);

private:
    std::unique_ptr<TMenuItem> FRoot;
    TComponentRef<TComponent> FImages;
};

class TMainMenu : public TMenu
{
public:
    KELM_PUBLISHED
    explicit TMainMenu(TComponent* AOwner = nullptr) : TMenu(AOwner) {}
};

enum TPopupAlignment { paLeft, paRight, paCenter };
TTypeInfo TypeInfoOf(TPopupAlignment);

class TPopupMenu : public TMenu
{
public:
    KELM_PUBLISHED
    explicit TPopupMenu(TComponent* AOwner = nullptr);
    ~TPopupMenu() override;

    /// Opens at a point of the screen and returns at once.
    void Popup(TPoint APoint);
    bool IsOpen() const;
    void CloseMenu();
    /// Opening and closing without anything on screen: OnPopup and the items' actions, and OnClose.
    void DoPopup();
    void DoClose();

    TPopupAlignment Alignment = paLeft;
    /// Opens by a right click on its control.
    bool AutoPopup = true;
    /// The control it was opened for, and where on the screen.
    TComponentRef<TComponent> PopupComponent;
    TPoint PopupPoint;
    TNotifyEvent OnPopup;
    TNotifyEvent OnClose;

private:
    struct TImpl;
    std::unique_ptr<TImpl> FImpl;
};

} // namespace Kelm
