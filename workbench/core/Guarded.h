// Calls into add-ons, whose failures must not end what the workbench is doing. Main thread only.
#pragma once

#include <functional>

namespace Kelm::Workbench {

/// False when the call threw. The failure reaches the user once the main thread is idle again.
bool CallGuarded(const std::function<void()>& ACall);

} // namespace Kelm::Workbench
