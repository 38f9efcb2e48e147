// The log's tab in the IDE's message view. Main thread only.
#pragma once

#include "host/services/Kelm.Main.Logging.h"

namespace Kelm {

/// Does not bring the tab to the front. Without a message view the lines are lost.
void ShowLogLines(const std::vector<TKelmLogLine>& ALines);

/// The lines are objects of this package, so the IDE must not keep them when it is unloaded.
void ClearLogLines();

} // namespace Kelm
