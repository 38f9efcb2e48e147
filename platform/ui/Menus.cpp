// The menus as components; what is on screen is in qt/MenuWidgets.cpp.
#include "platform/ui/Menus.h"

#include "platform/ui/Images.h"
#include "platform/ui/core/Errors.h"
#include "platform/ui/core/Strings.h"

#include <algorithm>

namespace Kelm {
namespace {

// Searches depth first, so an entry is tried before those below it and before its later siblings.
// A disabled or hidden entry is passed over together with its whole submenu.
TMenuItem* FindShortCut(const TMenuItem& AParent, TShortCut AShortCut)
{
    for (auto* item : AParent.Items()) {
        // The action is updated before Enabled is read, since the update may change whether the
        // entry can be used now.
        if (item->ShortCut() == AShortCut)
            item->InitiateAction();
        if (!item->Enabled() || !item->Visible())
            continue;
        if (auto* found = item->ShortCut() == AShortCut ? item : FindShortCut(*item, AShortCut))
            return found;
    }
    return nullptr;
}

} // namespace

TMenuItem::TMenuItem(TComponent* AOwner)
    : TCommandComponent(AOwner), FOwnHook(Changed.Connect([this] {
          // An item reports its own changes through its parent, which passes them on only if it is
          // a menu's root.
          if (FParent)
              FParent->ItemsChanged();
      }))
{}

TMenuItem::~TMenuItem()
{
    // Leaves the parent's list first, which would otherwise keep a dangling pointer.
    if (FParent)
        FParent->Remove(*this);
    Clear();
}

void TMenuItem::SetMenuIndex(int AIndex)
{
    if (auto* parent = FParent) {
        parent->Remove(*this);
        // Count() is already one lower after the removal: among four siblings, index 9 clamps to 3
        // and puts the item last. The parent is held in a local because Remove clears FParent.
        parent->Insert(std::clamp(AIndex, 0, parent->Count()), *this);
    }
}

void TMenuItem::GetChildren(const std::function<void(TComponent&)>& AProc, const TComponent& /*ARoot*/) const
{
    // Walks a copy, so that AProc may add or take out items without upsetting the loop.
    for (auto* item : std::vector(FItems))
        AProc(*item);
}

void TMenu::GetChildren(const std::function<void(TComponent&)>& AProc, const TComponent& ARoot) const
{
    TComponent::GetChildren(AProc, ARoot);
    FRoot->GetChildren(AProc, ARoot);
}

TComponent* TMenuItem::GetParentComponent() const
{
    // The root entry stays hidden from callers, who get the menu itself in its place.
    if (FParent && FParent->FMenu)
        return FParent->FMenu;
    return FParent;
}

void TMenuItem::SetParentComponent(TComponent* AParent)
{
    auto* item = dynamic_cast<TMenuItem*>(AParent);
    if (auto* menu = dynamic_cast<TMenu*>(AParent))
        item = &menu->Items();
    // Checked before the item leaves its old parent, so a wrong parent changes nothing. Null
    // merely takes the item out.
    if (AParent && !item)
        RaiseWrongParent(*AParent, "hold the menu entry");
    if (FParent)
        FParent->Remove(*this);
    if (item)
        item->Add(*this);
}

TMenu* TMenuItem::ParentMenu() const
{
    // Climbs to the root, which alone has FMenu set; null for an entry outside a menu.
    return FParent ? FParent->ParentMenu() : FMenu;
}

TMenuItem& TMenuItem::Item(int AIndex) const
{
    CheckListIndex(AIndex, FItems.size());
    return *FItems[AIndex];
}

int TMenuItem::IndexOf(const TMenuItem* AItem) const
{
    const auto found = std::ranges::find(FItems, AItem);
    return found == FItems.end() ? -1 : static_cast<int>(found - FItems.begin());
}

void TMenuItem::Insert(int AIndex, TMenuItem& AItem)
{
    if (AItem.FParent || &AItem == this)
        throw EComponentError("Menu inserted twice");
    CheckListIndex(AIndex, FItems.size() + 1);
    FItems.insert(FItems.begin() + AIndex, &AItem);
    AItem.FParent = this;
    ItemsChanged();
}

void TMenuItem::Remove(TMenuItem& AItem)
{
    if (std::erase(FItems, &AItem) == 0)
        return;
    AItem.FParent = nullptr;
    ItemsChanged();
}

void TMenuItem::Clear()
{
    while (!FItems.empty()) {
        auto* item = FItems.back();
        // Removed before it is deleted, so the item's destructor finds no parent to report to, and
        // the loop ends even for items that stay alive.
        Remove(*item);
        if (item->Owner())
            delete item;
    }
}

void TMenuItem::ItemsChanged()
{
    // FMenu is set in the root alone, so changes further down do not reach the menu's signal.
    if (FMenu && !FMenu->Destroying())
        FMenu->Changed.Emit();
}

TMenuItem& TMenuItem::AddNew(const std::string& AName)
{
    // The root has no owner of its own, so the menu's is used. Where neither gives one, this item
    // becomes the owner, and Clear still frees the new entry.
    TComponent* owner = FMenu ? FMenu->Owner() : Owner();
    return (owner ? *owner : *this).Make<TMenuItem>(AName);
}

TMenuItem& TMenuItem::Add(const std::string& AName, const std::string& ACaption, TNotifyEvent AOnClick,
                          TShortCut AShortCut)
{
    auto& item = AddNew(AName);
    // Set while the item has no parent yet, so a top-level entry is reported to the menu once, on
    // being added.
    item.SetCaption(ACaption);
    item.SetShortCut(AShortCut);
    item.OnClick = std::move(AOnClick);
    Add(item);
    return item;
}

TMenuItem& TMenuItem::Add(TCustomAction& AAction, const std::string& AName)
{
    auto& item = Add(AName, {});
    item.SetAction(&AAction);
    return item;
}

TMenuItem& TMenuItem::AddSeparator(const std::string& AName)
{
    return Add(AName, "-");
}

void TMenuItem::SetChecked(bool AValue)
{
    // Unchecking a sibling does not come back here, as AValue is then false. Unchecking a radio
    // item leaves its group with none checked.
    if (AValue && RadioItem && FParent)
        for (auto* sibling : FParent->FItems)
            if (sibling != this && sibling->RadioItem && sibling->GroupIndex == GroupIndex)
                sibling->SetChecked(false);
    TCommandComponent::SetChecked(AValue);
}

void TMenuItem::SetAction(TCustomAction* AAction)
{
    FAction = AAction;
    FActionFollower.Follow(*this, AAction);
}

void TMenuItem::Click()
{
    if (!Enabled())
        return;
    // The check mark changes before OnClick, so the handler sees the new state. A radio item is
    // set to checked each time, never toggled off.
    if (AutoCheck && !FAction)
        SetChecked(RadioItem || !Checked());
    if (OnClick)
        Fire(OnClick);
    else if (FAction)
        FAction->Execute();
}

void TMenuItem::InitiateAction()
{
    if (FAction)
        FAction->Update();
}

void TMenuItem::Open()
{
    // Count() is read anew on each pass, as updating an action may change the items.
    for (int i = 0; i < Count(); ++i)
        FItems[i]->InitiateAction();
    Click();
}

TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner), FRoot(std::make_unique<TMenuItem>())
{
    FRoot->FMenu = this;
}

TMenu::~TMenu()
{
    // Marked first, so that clearing the root does not emit Changed from a menu that is going
    // away.
    MarkDestroying();
    FRoot->Clear();
}

TImageList* TMenu::Images() const
{
    return dynamic_cast<TImageList*>(FImages.Get());
}

void TMenu::SetImages(TImageList* AImages)
{
    FImages = AImages;
}

bool TMenu::ExecuteShortCut(TShortCut AShortCut)
{
    auto* item = FindShortCut(*FRoot, AShortCut);
    if (item)
        item->Click();
    return item != nullptr;
}

void TPopupMenu::DoPopup()
{
    // Fired before Open, so entries that the handler adds have their actions updated too.
    Fire(OnPopup);
    Items().Open();
}

void TPopupMenu::DoClose()
{
    Fire(OnClose);
}

} // namespace Kelm
