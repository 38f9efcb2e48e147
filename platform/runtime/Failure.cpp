#include "platform/runtime/Failure.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace Kelm {

std::string UnqualifiedName(const std::type_info& AType)
{
    const char* mangled = AType.name();
    const std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, nullptr),
                                                                &std::free);
    std::string_view name = demangled ? demangled.get() : mangled;
    name = name.substr(0, name.find('<'));
    const size_t scope = name.rfind("::");
    return std::string(scope == name.npos ? name : name.substr(scope + 2));
}

TFailure CurrentFailure()
{
    try {
        throw;
    } catch (const std::exception& error) {
        return {UnqualifiedName(typeid(error)), error.what()};
    } catch (...) {
        const auto* type = abi::__cxa_current_exception_type();
        return {type ? UnqualifiedName(*type) : "", ""};
    }
}

} // namespace Kelm
