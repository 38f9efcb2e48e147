/*
 * Builds the tree of owners and owned components and keeps each owner's index of names in step
 * with it. SetOwner and SetName both maintain that index, whose keys are in upper case, and both
 * check for a clash before changing anything. Destruction marks the whole subtree first, then
 * deletes owned components from the last to the first, each one unlinking itself from its owner.
 * The design hook is found by climbing the owners, so one hook serves everything below the
 * component that has it.
 */
#include "platform/ui/core/Component.h"

#include "platform/runtime/Identifier.h"
#include "platform/runtime/MainThread.h"
#include "platform/runtime/Text.h"
#include "platform/ui/core/ClassBuilder.h"
#include "platform/ui/core/Errors.h"

#include <algorithm>
#include <fmt/format.h>

namespace Kelm {
namespace {

// The holder may be the component itself: changing "edit1" to "Edit1" finds the same entry and is
// allowed.
void CheckNameIsFree(const TComponent* AOwner, const TComponent& AComponent, const std::string& AName)
{
    const auto* holder = AOwner ? AOwner->FindComponent(AName) : nullptr;
    if (holder && holder != &AComponent)
        throw EComponentError(fmt::format("A component named {} already exists", AName));
}

} // namespace

const TClassInfo& TComponent::StaticClass()
{
    static const TClassInfo info = TClassBuilder<TComponent, TPersistent>("TComponent")
                                       .InUnit("System.Classes")
                                       .Property("Name", &TComponent::Name, &TComponent::SetName)
                                       .Field("Tag", &TComponent::Tag, 0);
    return info;
}

TTypeInfo TypeInfoOf(TComponentState)
{
    return TTypeInfo::Ordinals(tkSet, "TComponentState",
                               {"csLoading", "csDesigning", "csAncestor", "csInline", "csDestroying"});
}

const TClassInfo& TDataModule::StaticClass()
{
    static const TClassInfo info = TClassBuilder<TDataModule, TComponent>("TDataModule")
                                       .InUnit("System.Classes")
                                       .Event("OnCreate", &TDataModule::OnCreate)
                                       .Event("OnDestroy", &TDataModule::OnDestroy);
    return info;
}

// Takes the designing and ancestor flags from the owner, so a component created under a designed
// form is in design state from the start. The name is still empty here, so SetOwner can find no
// clash.
TComponent::TComponent(TComponent* AOwner)
    : FDesigning(AOwner && AOwner->FDesigning), FAncestor(AOwner && AOwner->FAncestor)
{
    SetOwner(AOwner);
}

TComponent::~TComponent()
{
    // The order matters. Owned components go while this one is still linked to its owner, then
    // calls queued for it are cancelled, and Freed is emitted once it has neither owner nor owned
    // components. Derived destructors have already run, so listeners must not use more than the
    // TComponent part.
    DestroyComponents();
    MainThread::Cancel(this);
    SetOwner(nullptr);
    Freed.Emit();
    if (FLifeline)
        *FLifeline = nullptr;
}

void TComponent::SetName(const std::string& AName)
{
    // An empty name is allowed and takes the component out of its owner's index. The checks stand
    // before the first change, so an exception leaves both the old name and the index as they
    // were.
    if (!AName.empty() && !IsIdentifier(AName))
        throw EComponentError(fmt::format("'{}' is not a valid component name", AName));
    if (auto* hook = DesignHook(); hook && !AName.empty())
        hook->CheckName(*this, AName);
    CheckNameIsFree(FOwner, *this, AName);
    if (FOwner && !FName.empty())
        FOwner->FNamed.erase(UpperCase(FName));
    auto oldName = std::exchange(FName, AName);
    if (FOwner && !FName.empty())
        FOwner->FNamed[UpperCase(FName)] = this;
    // The first naming is not reported as a renaming, but a change of letter case alone is, since
    // this comparison is exact.
    if (auto* hook = DesignHook(); hook && !oldName.empty() && oldName != FName)
        hook->ComponentRenamed(*this, oldName);
}

bool IsHeldBack(std::string_view APropertyName)
{
    return MatchText(APropertyName, {"Left", "Top", "Visible"});
}

TDesignHook* DesignedRootHook(const TPersistent& AObject)
{
    const auto* component = dynamic_cast<const TComponent*>(&AObject);
    // Only a component without an owner counts as a root; for an owned one the answer is null even
    // when a hook exists further up.
    return component && !component->Owner() ? component->DesignHook() : nullptr;
}

// The hook is remembered here, so the end goes to the same hook as the beginning even if the
// component changes owner in between.
TDesignChange::TDesignChange(const TComponent& AComponent) : FHook(AComponent.DesignHook())
{
    if (FHook)
        FHook->ChangeBegins();
}

TDesignChange::~TDesignChange()
{
    if (FHook)
        FHook->ChangeEnds();
}

TDesignHook* TComponent::DesignHook() const
{
    for (const auto* component = this; component; component = component->FOwner)
        if (component->FDesignHook)
            return component->FDesignHook;
    return nullptr;
}

void TComponent::SetOwner(TComponent* AOwner)
{
    // Comes before the unlinking, so that a clash of names leaves the component with its present
    // owner.
    CheckNameIsFree(AOwner, *this, FName);
    if (FOwner) {
        // An owner frees its components from the last, so the search starts there.
        auto& owned = FOwner->FComponents;
        if (const auto found = std::find(owned.rbegin(), owned.rend(), this); found != owned.rend())
            owned.erase(std::next(found).base());
        if (!FName.empty())
            FOwner->FNamed.erase(UpperCase(FName));
    }
    FOwner = AOwner;
    if (FOwner) {
        FOwner->FComponents.push_back(this);
        if (!FName.empty())
            FOwner->FNamed[UpperCase(FName)] = this;
    }
}

TComponent* TComponent::FindComponent(std::string_view AName) const
{
    if (AName.empty())
        return nullptr;
    const auto found = FNamed.find(UpperCase(AName));
    return found == FNamed.end() ? nullptr : found->second;
}

void TComponent::SetDesigning(bool AValue)
{
    FDesigning = AValue;
    for (auto* owned : FComponents)
        owned->SetDesigning(AValue);
}

TComponentState TComponent::ComponentState() const
{
    TComponentState state;
    state.Include(csLoading, FLoading);
    state.Include(csDesigning, FDesigning);
    state.Include(csAncestor, FAncestor);
    state.Include(csInline, FInline);
    state.Include(csDestroying, FDestroying);
    return state;
}

void TComponent::SetAncestor(bool AValue)
{
    FAncestor = AValue;
    for (auto* owned : FComponents)
        owned->SetAncestor(AValue);
}

// Unlike the designing and ancestor flags, this one is not passed down: it marks this component
// alone, and GetChildren reads it.
void TComponent::SetInline(bool AValue)
{
    FInline = AValue;
}

void TComponent::SetLoading(bool AValue)
{
    FLoading = AValue;
}

void TComponent::SetParentComponent(TComponent* AParent)
{
    if (AParent)
        throw EComponentError(fmt::format("{} cannot have a parent", ClassName()));
}

void TComponent::RaiseWrongParent(const TComponent& AParent, std::string_view ARole) const
{
    throw EComponentError(fmt::format("{} cannot {} {}", AParent.Name(), ARole, Name()));
}

void TComponent::GetChildren(const std::function<void(TComponent&)>& AProc, const TComponent& ARoot) const
{
    // Below the root, a component reports what it owns only when it is inline.
    if (this != &ARoot && !FInline)
        return;
    for (auto* owned : FComponents)
        if (!owned->HasParent() || !owned->GetParentComponent())
            AProc(*owned);
}

std::string TComponent::EventMethod(std::string_view AEvent) const
{
    const auto found =
        std::ranges::find_if(FEventBindings, [&](const auto& binding) { return SameText(binding.Event, AEvent); });
    return found == FEventBindings.end() ? std::string() : found->Method;
}

void TComponent::SetEventMethod(std::string_view AEvent, const std::string& AMethod, bool AInherited)
{
    const auto found =
        std::ranges::find_if(FEventBindings, [&](const auto& binding) { return SameText(binding.Event, AEvent); });
    // An empty method removes the binding. The hook is told in that case too, even if nothing was
    // bound.
    if (AMethod.empty()) {
        if (found != FEventBindings.end())
            FEventBindings.erase(found);
    } else if (found != FEventBindings.end()) {
        found->Method = AMethod;
        found->Inherited = AInherited;
    } else {
        FEventBindings.push_back({std::string(AEvent), AMethod, AInherited});
    }
    if (auto* hook = DesignHook())
        hook->EventBound(*this, std::string(AEvent), AMethod);
}

std::shared_ptr<TComponent* const> TComponent::Lifeline() const
{
    // Made at the first request and then shared. A holder keeps the pointer cell alive after the
    // component is gone and reads null from it, because the destructor clears it.
    if (!FLifeline)
        FLifeline = std::make_shared<TComponent*>(const_cast<TComponent*>(this));
    return FLifeline;
}

void TComponent::MarkDestroying()
{
    // The flag also ends the recursion: when an owned component's destructor calls this again, its
    // subtree is already marked and is not walked twice.
    if (std::exchange(FDestroying, true))
        return;
    for (auto* owned : FComponents)
        owned->MarkDestroying();
}

void TComponent::DestroyComponents()
{
    // Marks everything before the first deletion, so components still alive can see csDestroying
    // while others go.
    MarkDestroying();
    // Each destructor removes its component from this list through SetOwner, which is what ends
    // the loop and why no iterator is held across the delete.
    while (!FComponents.empty())
        delete FComponents.back();
}

} // namespace Kelm
