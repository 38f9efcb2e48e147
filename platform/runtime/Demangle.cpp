/*
 * Makes mangled C++ type names readable: "i" becomes "int".
 */
#include "platform/runtime/Demangle.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace Kelm {

std::string Demangled(const char* AName)
{
    int status = 0;
    // The buffer comes from malloc, hence free. Null means failure, and AName is returned
    // unchanged.
    const std::unique_ptr<char, decltype(&std::free)> readable(abi::__cxa_demangle(AName, nullptr, nullptr, &status),
                                                               &std::free);
    return readable ? readable.get() : AName;
}

} // namespace Kelm
