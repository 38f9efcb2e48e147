// The dialog that takes back the version values below a configuration of a project, with a preview of the version
// each build stamps now and afterwards. Main thread only; modal.
#pragma once

#include "platform/ide/Project.h"

namespace Kelm::Anvilor {

/// True when the reset was applied.
bool ShowVersionReset(IOTAProject& AProject);

} // namespace Kelm::Anvilor
