// Asking the window manager who it is, and a program whether it still serves its events. Any thread; without a
// display or window manager the answers say so.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace Kelm {

/// The name that the running window manager gives itself; nothing without one.
std::optional<std::string> WindowManagerName();
/// Sends the window manager's ping to the program: whether it answered in time, or nothing when the window does not
/// take pings at all.
std::optional<bool> ForeignWindowResponds(uint32_t AWindow, std::chrono::milliseconds ATimeout);

} // namespace Kelm
