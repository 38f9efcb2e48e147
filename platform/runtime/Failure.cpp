/*
 * Turns the exception being handled into plain strings: CurrentFailure rethrows it to sort it by
 * type, and UnqualifiedName shortens the type's name.
 */
#include "platform/runtime/Failure.h"

#include "platform/runtime/Demangle.h"
#include "platform/runtime/Exceptions.h"

#include <cxxabi.h>

namespace Kelm {

std::string UnqualifiedName(const std::type_info& AType)
{
    const auto demangled = Demangled(AType.name());
    std::string_view name = demangled;
    // Template arguments may hold scopes of their own, so they go before the search for "::":
    // "A::B<C::D>" gives "B".
    name = name.substr(0, name.find('<'));
    const size_t scope = name.rfind("::");
    return std::string(scope == name.npos ? name : name.substr(scope + 2));
}

TFailure CurrentFailure()
{
    try {
        // Needs an exception in handling, as inside a catch block; without one, this ends the
        // program through std::terminate.
        throw;
    } catch (const Exception& error) {
        return {UnqualifiedName(typeid(error)), error.what(), error.GermanMessage};
    } catch (const std::exception& error) {
        return {UnqualifiedName(typeid(error)), error.what()};
    } catch (...) {
        const auto* type = abi::__cxa_current_exception_type();
        return {type ? UnqualifiedName(*type) : "", ""};
    }
}

} // namespace Kelm
