// Where a designed form finds the classes that only the user's source declares: the parent classes declared in the
// project's units, and the stored form beside the unit that declares a frame or an ancestor form. Main thread only.
#pragma once

#include "platform/ui/core/FormStreaming.h"

#include <functional>

namespace Kelm::Workbench {

/// The text of a unit: its open buffer, else the file; nothing when it cannot be read.
using TUnitReader = std::function<std::optional<std::string>(const std::string& APath)>;

/// Looks through AUnits in their order. Each call reads the units again, so that what the user has just typed counts.
TFormSources ProjectFormSources(std::vector<std::string> AUnits, TUnitReader AReadUnit);

/// Whether form text or a binary form was stored for the FMX library: by the file's extension.
bool IsFmxFormFile(std::string_view APath);

} // namespace Kelm::Workbench
