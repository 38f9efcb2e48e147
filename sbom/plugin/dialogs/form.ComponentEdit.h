// "Edit Component": one entry of a CycloneDX components array, edited in place. Members it does not show keep their
// values and places. Main thread only.
#pragma once

#include "platform/runtime/Json.h"

namespace Kelm::Sbom {

/// True when the user pressed OK; only then is AComponent changed. False for anything but an object.
bool EditComponent(TJson* AComponent);

} // namespace Kelm::Sbom
