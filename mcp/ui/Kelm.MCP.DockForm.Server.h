// The dockable window that shows the server's state, tools, sessions, database connections and skills. Main thread
// only.
#pragma once

#include "platform/runtime/ScopeGuard.h"

namespace Kelm::Mcp {

/// While it lasts, the IDE knows the window and can restore it with the desktop.
TScopedRegistration RegisterServerWindow();

void ShowServerWindow();
/// For those who start or stop the server elsewhere.
void UpdateServerWindow();

} // namespace Kelm::Mcp
