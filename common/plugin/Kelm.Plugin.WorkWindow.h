// Marks on windows that show running work, so that agents can tell them from dialogs that wait for an answer. A window
// carries at most one of the two marks. Any thread.
#pragma once

#include "platform/ui/core/WindowRegistry.h"

namespace Kelm {

/// AActive: the work is running. Otherwise the mark is withdrawn, because the window now waits for the user.
void MarkWorkWindow(TWindowHandle AWnd, bool AActive);
void UnmarkWorkWindow(TWindowHandle AWnd);

bool IsWorkWindow(TWindowHandle AWnd);
bool IsWithdrawnWorkWindow(TWindowHandle AWnd);

} // namespace Kelm
