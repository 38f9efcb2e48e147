#include "platform/ui/core/Persistent.h"

#include "platform/runtime/Demangle.h"
#include "platform/runtime/Text.h"
#include "platform/ui/core/ClassInfo.h"

namespace Kelm {

TPersistent::~TPersistent() = default;

const TClassInfo& TPersistent::StaticClass()
{
    static const TClassInfo info{.Name = "TPersistent"};
    return info;
}

const TClassInfo& TPersistent::ClassInfo() const
{
    return FRuntimeClass ? *FRuntimeClass : StaticClass();
}

std::string TPersistent::ClassName() const
{
    if (FRuntimeClass)
        return FRuntimeClass->Name;
    const auto readable = Demangled(typeid(*this).name());
    const std::string_view name = readable;
    const auto scope = name.rfind("::", name.find('<'));
    return std::string(scope == name.npos ? name : name.substr(scope + 2));
}

bool TPersistent::InheritsFrom(std::string_view AClassName) const
{
    return ClassInfo().InheritsFrom(AClassName) || SameText(ClassName(), AClassName);
}

} // namespace Kelm
