// What the engine's exports share: handing text to the caller, and keeping every failure inside the module.
#pragma once

#include "sbom/engine/contract/EngineContract.h"

#include <functional>

namespace Kelm::Sbom {

struct TCopyOutcome
{
    std::int32_t Length = 0; ///< Of the whole text, in characters, without terminator.
    bool IsComplete = true;  ///< Also when the caller gave no buffer.
};

/// Copies as much as fits and always terminates it, unless the buffer is null or has no room at all.
TCopyOutcome CopyToCallerBuffer(std::string_view AText, char16_t* ABuffer, std::int32_t ACapacity);

/// Logs the reason as an error and returns the code.
std::int32_t Refuse(TEngineResult ACode, std::string_view AReason);

/// Runs the body of an export. Whatever it throws is logged as "<APrefix><class> - <message>" and gives erEngineError.
std::int32_t Guarded(std::string_view APrefix, const std::function<std::int32_t()>& ABody) noexcept;

} // namespace Kelm::Sbom
