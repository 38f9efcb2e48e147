#include "platform/ui/core/RuntimeClasses.h"

#include "platform/runtime/Text.h"
#include "platform/ui/core/ClassBuilder.h"

#include <algorithm>

namespace Kelm {

const TClassInfo& TRuntimeClasses::Define(const std::string& AName, const TClassInfo& AParent,
                                          const std::string& AUnitName)
{
    if (const auto* known = Find(AName); known && known->Parent == &AParent && known->UnitName == AUnitName)
        return *known;
    auto info = std::make_unique<TClassInfo>(Published::DeriveClass(AName, AParent));
    info->UnitName = AUnitName;
    info->Group = AParent.Group;
    if (AParent.Create)
        info->Create = [create = AParent.Create, info = info.get()](TComponent* AOwner) {
            auto* component = create(AOwner);
            component->SetRuntimeClass(info);
            return component;
        };
    FClasses.push_back(std::move(info));
    return *FClasses.back();
}

const TClassInfo* TRuntimeClasses::Find(std::string_view AName) const
{
    const auto found = std::ranges::find_if(FClasses.rbegin(), FClasses.rend(),
                                            [&](const auto& info) { return SameText(info->Name, AName); });
    return found == FClasses.rend() ? nullptr : found->get();
}

const TClassInfo* TRuntimeClasses::Resolve(std::string_view AName) const
{
    if (const auto* defined = Find(AName))
        return defined;
    return FindClass(AName);
}

bool TRuntimeClasses::Rename(const TClassInfo& AClass, const std::string& ANewName)
{
    const auto found = std::ranges::find_if(FClasses, [&](const auto& AInfo) { return AInfo.get() == &AClass; });
    if (found == FClasses.end())
        return false;
    (*found)->Name = ANewName;
    return true;
}

const TClassInfo* RegisteredAncestor(const TClassInfo& AClass)
{
    const auto registered = RegisteredClasses();
    for (const auto* info = &AClass; info; info = info->Parent)
        if (std::ranges::find(registered, info) != registered.end())
            return info;
    return nullptr;
}

} // namespace Kelm
