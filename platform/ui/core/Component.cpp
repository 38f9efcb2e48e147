#include "platform/ui/core/Component.h"

#include "platform/runtime/MainThread.h"
#include "platform/runtime/Text.h"
#include "platform/ui/core/ClassBuilder.h"
#include "platform/ui/core/Errors.h"

#include <algorithm>
#include <fmt/format.h>

namespace Kelm {
namespace {

bool IsIdentifier(std::string_view AName)
{
    const auto fits = [](char c) { return IsAsciiAlnum(c) || c == '_' || static_cast<unsigned char>(c) >= 0x80; };
    return !IsAsciiDigit(AName.front()) && std::ranges::all_of(AName, fits);
}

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
                                       .Property("Name", &TComponent::Name, &TComponent::SetName)
                                       .Field("Tag", &TComponent::Tag, 0);
    return info;
}

const TClassInfo& TDataModule::StaticClass()
{
    static const TClassInfo info = TClassBuilder<TDataModule, TComponent>("TDataModule");
    return info;
}

TComponent::TComponent(TComponent* AOwner) : FDesigning(AOwner && AOwner->FDesigning)
{
    SetOwner(AOwner);
}

TComponent::~TComponent()
{
    DestroyComponents();
    MainThread::Cancel(this);
    SetOwner(nullptr);
    Freed.Emit();
    if (FLifeline)
        *FLifeline = nullptr;
}

void TComponent::SetName(const std::string& AName)
{
    if (!AName.empty() && !IsIdentifier(AName))
        throw EComponentError(fmt::format("'{}' is not a valid component name", AName));
    CheckNameIsFree(FOwner, *this, AName);
    FName = AName;
}

void TComponent::SetOwner(TComponent* AOwner)
{
    CheckNameIsFree(AOwner, *this, FName);
    if (FOwner)
        std::erase(FOwner->FComponents, this);
    FOwner = AOwner;
    if (FOwner)
        FOwner->FComponents.push_back(this);
}

TComponent* TComponent::FindComponent(std::string_view AName) const
{
    const auto found =
        std::ranges::find_if(FComponents, [&](const auto* owned) { return SameText(owned->FName, AName); });
    return AName.empty() || found == FComponents.end() ? nullptr : *found;
}

void TComponent::SetDesigning(bool AValue)
{
    FDesigning = AValue;
    for (auto* owned : FComponents)
        owned->SetDesigning(AValue);
}

std::shared_ptr<TComponent* const> TComponent::Lifeline() const
{
    if (!FLifeline)
        FLifeline = std::make_shared<TComponent*>(const_cast<TComponent*>(this));
    return FLifeline;
}

void TComponent::MarkDestroying()
{
    if (std::exchange(FDestroying, true))
        return;
    for (auto* owned : FComponents)
        owned->MarkDestroying();
}

void TComponent::DestroyComponents()
{
    MarkDestroying();
    while (!FComponents.empty())
        delete FComponents.back();
}

} // namespace Kelm
