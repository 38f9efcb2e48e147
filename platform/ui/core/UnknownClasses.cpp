#include "platform/ui/core/UnknownClasses.h"

#include "platform/runtime/Text.h"
#include "platform/ui/core/ClassBuilder.h"

#include <algorithm>

namespace Kelm {
namespace {

const TClassInfo* GUnknownControlClasses[3] = {};

} // namespace

void TUnknownClassPart::AddStoredText(const std::vector<TFormProperty>& AProperties)
{
    for (const auto& property : AProperties) {
        const auto same = std::ranges::find_if(
            FStoredText, [&](const TFormProperty& AOne) { return SameText(AOne.Name, property.Name); });
        if (same == FStoredText.end())
            FStoredText.push_back(property);
        else
            same->Value = property.Value;
    }
}

const TClassInfo& TUnknownComponent::StaticClass()
{
    static const TClassInfo info = TClassBuilder<TUnknownComponent, TComponent>("TUnknownComponent");
    return info;
}

void TUnknownComponent::SetParentComponent(TComponent* AParent)
{
    FParent = AParent;
    FHasParent = AParent != nullptr;
}

const TUnknownClassPart* AsUnknown(const TComponent& AComponent)
{
    return dynamic_cast<const TUnknownClassPart*>(&AComponent);
}

TUnknownClassPart* AsUnknown(TComponent& AComponent)
{
    return dynamic_cast<TUnknownClassPart*>(&AComponent);
}

void SetUnknownControlClass(TClassGroup AGroup, const TClassInfo* AClass)
{
    GUnknownControlClasses[AGroup] = AClass;
}

const TClassInfo* UnknownControlClass()
{
    return GUnknownControlClasses[ActiveClassGroup()];
}

TStoredChildren::TStoredChildren(const TComponent& ARoot)
{
    Add(ARoot);
}

void TStoredChildren::Add(const TComponent& AOwner)
{
    for (auto* owned : AOwner.Components()) {
        if (dynamic_cast<const TUnknownComponent*>(owned) && owned->HasParent())
            if (const auto* parent = owned->GetParentComponent())
                FUnknown[parent].push_back(owned);
        if (owned->ComponentState().Has(csInline))
            Add(*owned);
    }
}

std::vector<TComponent*> TStoredChildren::Of(const TComponent& AParent, const TComponent& ARoot) const
{
    std::vector<TComponent*> children;
    AParent.GetChildren([&](TComponent& AChild) { children.push_back(&AChild); }, ARoot);
    const auto unknown = FUnknown.find(&AParent);
    if (unknown == FUnknown.end())
        return children;
    for (auto* placeholder : unknown->second) {
        if (std::ranges::find(children, placeholder) != children.end())
            continue;
        auto place = children.begin();
        for (const auto& before : AsUnknown(*placeholder)->Before)
            if (const auto found = std::ranges::find(children, before.Get()); before && found != children.end()) {
                place = found + 1;
                break;
            }
        children.insert(place, placeholder);
    }
    return children;
}

} // namespace Kelm
