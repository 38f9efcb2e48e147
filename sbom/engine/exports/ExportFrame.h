// What the engine's exports share: handing text to the caller, and keeping every failure inside the module.
#pragma once

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "platform/runtime/CallerBuffer.h"
#include "sbom/engine/contract/EngineContract.h"

#include <functional>

namespace Kelm::Sbom {

/// Logs the reason as an error and returns the code.
std::int32_t Refuse(TEngineResult ACode, std::string_view AReason);

/// Runs the body of an export. Whatever it throws is logged in the words of AFailure, which takes the error's class
/// and message, and gives erEngineError.
std::int32_t Guarded(const Loc::TWording& AFailure, const std::function<std::int32_t()>& ABody) noexcept;

} // namespace Kelm::Sbom
