// The workbench's own options page: theme and language. Main thread only.
#pragma once

#include "platform/ide/Options.h"

namespace Kelm::Workbench {

class TWorkbench;

TRef<INTAAddInOptions> NewAppearancePage(TWorkbench& AWorkbench);

} // namespace Kelm::Workbench
