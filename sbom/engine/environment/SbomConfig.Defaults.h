// Private to the configuration.
#pragma once

#include "platform/runtime/Json.h"

namespace Kelm::Sbom {

// Adds what the configuration lacks and repairs lists of the wrong kind.
void CompleteConfigDefaults(TJson& AConfig);

} // namespace Kelm::Sbom
