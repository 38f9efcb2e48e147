// For the places where no exception may pass: exports, event deliveries and clean-up. Any thread.
#pragma once

#include <optional>
#include <string>
#include <typeinfo>

namespace Kelm {

/// The name of a class, without namespaces and template arguments.
std::string UnqualifiedName(const std::type_info& AType);

/// What is left of a caught exception. Unlike the exception, it may outlive the module that threw.
struct TFailure
{
    std::string ClassName;
    std::string Message;
    /// The message as a German window shows it, where the exception carried one (see `Exception`).
    std::string GermanMessage{};
};

/// Describes the exception being handled, whatever its type.
TFailure CurrentFailure();

/// Runs the work and returns what it threw, if anything.
template <typename TWork>
std::optional<TFailure> CatchFailure(TWork&& AWork)
{
    try {
        AWork();
        return std::nullopt;
    } catch (...) {
        return CurrentFailure();
    }
}

} // namespace Kelm
