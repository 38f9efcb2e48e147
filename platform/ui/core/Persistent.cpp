#include "platform/ui/core/Persistent.h"

#include "platform/runtime/Text.h"
#include "platform/ui/core/ClassInfo.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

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
    const char* mangled = typeid(*this).name();
    const std::unique_ptr<char, decltype(&std::free)> readable(abi::__cxa_demangle(mangled, nullptr, nullptr, nullptr),
                                                               std::free);
    const std::string_view name = readable ? readable.get() : mangled;
    const auto scope = name.rfind("::", name.find('<'));
    return std::string(scope == name.npos ? name : name.substr(scope + 2));
}

bool TPersistent::InheritsFrom(std::string_view AClassName) const
{
    return ClassInfo().InheritsFrom(AClassName) || SameText(ClassName(), AClassName);
}

} // namespace Kelm
