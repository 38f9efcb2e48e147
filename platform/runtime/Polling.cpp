/*
 * Polls a condition against the tick count, with the pause supplied by the caller or done as a
 * sleep.
 */
#include "platform/runtime/Polling.h"

#include "platform/runtime/DateTime.h"

#include <thread>

namespace Kelm {

using std::chrono::milliseconds;

bool PollUntil(milliseconds ATimeout, const std::function<void()>& APause, const std::function<bool()>& ADone)
{
    for (const auto start = TickCount(); !ADone(); APause()) {
        // Checked after a failed ask, so a timeout of 100 ms with pauses of 60 asks at about 0, 60
        // and 120, then gives up.
        if (milliseconds(TickCount() - start) >= ATimeout)
            return false;
    }
    return true;
}

bool PollUntil(milliseconds ATimeout, milliseconds AInterval, const std::function<bool()>& ADone)
{
    return PollUntil(
        ATimeout, [AInterval] { std::this_thread::sleep_for(AInterval); }, ADone);
}

} // namespace Kelm
