/*
 * Keeps actions and their lists linked in both directions and runs actions directly or by
 * shortcut. SetActionList is where both sides of the link change together, and loading, adding and
 * both destructors go through it. A list refers to its actions without deleting them here, so
 * either side may be destroyed first.
 */
#include "platform/ui/Actions.h"

#include "platform/runtime/Text.h"
#include "platform/ui/Images.h"
#include "platform/ui/core/Errors.h"

namespace Kelm {

TCustomAction::~TCustomAction()
{
    SetActionList(nullptr);
}

void TActionList::GetChildren(const std::function<void(TComponent&)>& AProc, const TComponent& ARoot) const
{
    TComponent::GetChildren(AProc, ARoot);
    // Walks a copy, so AProc may move actions in or out of the list without upsetting the loop.
    for (auto* action : std::vector(FActions))
        AProc(*action);
}

TComponent* TCustomAction::GetParentComponent() const
{
    return FList;
}

void TCustomAction::SetParentComponent(TComponent* AParent)
{
    SetActionList(ParentOfClass<TActionList>(AParent, "hold the action"));
}

void TCustomAction::SetActionList(TActionList* AList)
{
    // Leaves the old list before joining the new one, so an action is never in two; setting the
    // same list again moves the action to its end.
    if (FList)
        std::erase(FList->FActions, this);
    FList = AList;
    if (FList)
        FList->FActions.push_back(this);
}

bool TCustomAction::Execute()
{
    // OnUpdate may enable or disable the action, so it has to run before the test.
    Update();
    if (!Enabled())
        return false;
    if (AutoCheck)
        SetChecked(!Checked());
    // Read before firing, so the result does not depend on what the handler does to the action.
    const bool handled = OnExecute != nullptr;
    Fire(OnExecute);
    return handled;
}

void TCustomAction::Update()
{
    if (!Destroying())
        Fire(OnUpdate);
}

TActionList::~TActionList()
{
    // Each call removes the last action from FActions, which ends the loop and leaves no action
    // pointing at a destroyed list.
    while (!FActions.empty())
        FActions.back()->SetActionList(nullptr);
}

TAction& TActionList::Add(const std::string& AName, const std::string& ACaption, TNotifyEvent AOnExecute,
                          TShortCut AShortCut)
{
    auto& action = (Owner() ? *Owner() : *this).Make<TAction>(AName, ACaption);
    action.OnExecute = std::move(AOnExecute);
    action.SetShortCut(AShortCut);
    action.SetActionList(this);
    return action;
}

TCustomAction* TActionList::Find(std::string_view AName) const
{
    const auto found =
        std::ranges::find_if(FActions, [&](const auto* action) { return SameText(action->Name(), AName); });
    return found == FActions.end() ? nullptr : *found;
}

bool TActionList::ExecuteShortCut(TShortCut AShortCut)
{
    // The search goes on past a match that is disabled or has no OnExecute, since Execute returns
    // false for both. The copy lets handlers change the list meanwhile.
    return std::ranges::any_of(std::vector(FActions),
                               [&](auto* action) { return action->ShortCut() == AShortCut && action->Execute(); });
}

TImageList* TActionList::Images() const
{
    return dynamic_cast<TImageList*>(FImages.Get());
}

void TActionList::SetImages(TImageList* AImages)
{
    FImages = AImages;
}

} // namespace Kelm
