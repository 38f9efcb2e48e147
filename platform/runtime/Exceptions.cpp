#include "platform/runtime/Exceptions.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace Kelm {

std::string ExceptionClassName(const std::exception& AError)
{
    const char* mangled = typeid(AError).name();
    const std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, nullptr),
                                                                &std::free);
    std::string_view name = demangled ? demangled.get() : mangled;
    name = name.substr(0, name.find('<'));
    const size_t scope = name.rfind("::");
    return std::string(scope == name.npos ? name : name.substr(scope + 2));
}

std::string DescribeException(const std::exception& AError)
{
    return ExceptionClassName(AError) + ": " + AError.what();
}

} // namespace Kelm
