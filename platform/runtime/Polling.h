// Waiting for a condition that nothing signals: it is asked again and again until it holds or the time is up. The
// time is `TickCount`'s, which a test's `TFakeClock` moves on. Any thread.
#pragma once

#include <chrono>
#include <functional>

namespace Kelm {

/// Asks ADone, at least once, until it is true or ATimeout has passed, and calls APause in between. True when ADone
/// said so.
bool PollUntil(std::chrono::milliseconds ATimeout, const std::function<void()>& APause,
               const std::function<bool()>& ADone);
/// The same, sleeping AInterval in between.
bool PollUntil(std::chrono::milliseconds ATimeout, std::chrono::milliseconds AInterval,
               const std::function<bool()>& ADone);

} // namespace Kelm
