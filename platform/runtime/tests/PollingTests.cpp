/*
 * Checks that polling asks before it first pauses, and that it stops on success or timeout, with a
 * fake clock instead of real waiting.
 */
#include "platform/runtime/Polling.h"

#include "platform/runtime/DateTime.h"

#include <gtest/gtest.h>

namespace Kelm {
namespace {

using namespace std::chrono_literals;

TEST(Polling, AsksAtLeastOnceAndStopsWhenDone)
{
    int asked = 0;
    EXPECT_TRUE(PollUntil(
        0ms, [] { FAIL() << "no pause before the first answer"; }, [&] { return ++asked == 1; }));
    asked = 0;
    EXPECT_TRUE(PollUntil(1min, 1ms, [&] { return ++asked == 3; }));
    EXPECT_EQ(asked, 3);
}

TEST(Polling, GivesUpOnceTheClockHasPassedTheTimeout)
{
    TFakeClock clock(CurrentTime());
    int asked = 0;
    EXPECT_FALSE(PollUntil(
        1s, [&] { clock.Advance(300ms); }, [&] { return ++asked, false; }));
    // The check at 900 ms is still within the second, so one more pause and question follow.
    EXPECT_EQ(asked, 5) << "at 0, 300, 600, 900 and 1,200 ms";
    // With no time left, the hour's pause must not be started.
    EXPECT_FALSE(PollUntil(0ms, 1h, [] { return false; }));
}

} // namespace
} // namespace Kelm
