/*
 * Checks that a scoped override changes one time limit until its scope ends, after which the
 * enclosing scope's value, and at last the default, applies again.
 */
#include "platform/runtime/TimeLimits.h"

#include <gtest/gtest.h>

namespace Kelm {
namespace {

using namespace std::chrono_literals;

constexpr TTimeLimit Answer{"tests.answer", 30s};
constexpr TTimeLimit Start{"tests.start", 8s};

TEST(TimeLimit, IsShortenedWhileAScopeLastsAndNestedScopesUnwind)
{
    EXPECT_EQ(Answer.SecondsText(), "30");
    {
        const TScopedTimeLimit shorter(Answer, 200ms);
        {
            const TScopedTimeLimit shortest(Answer, 5ms);
            EXPECT_EQ(Answer.Value(), 5ms);
        }
        // The 5 ms scope has closed, so the outer 200 ms shows, as 0.2 seconds.
        EXPECT_EQ(Answer.SecondsText(), "0.2");
        EXPECT_EQ(Start.Value(), 8s) << "only the limit named";
    }
    EXPECT_EQ(Answer.Value(), Answer.Default());
}

} // namespace
} // namespace Kelm
