// "Code signing - project settings": whether the project is signed after a build, with which description and
// address, and after which configurations. Main thread only.
#pragma once

#include "platform/ide/Project.h"

namespace Kelm::Inkseal {

/// True when the user confirmed and the values were written.
bool ShowProjectOptions(IOTAProject* AProject);

} // namespace Kelm::Inkseal
