#include "platform/runtime/ProcessHook.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <optional>
#include <thread>

namespace Kelm {
namespace {

using THook = TProcessHook<int(int)>;

TEST(ProcessHook, TheInnermostScopeAnswersAndScopesMayEndInAnyOrder)
{
    THook hook;
    std::optional<THook::TScope> outer, inner;
    outer.emplace(hook, [](int AValue) { return AValue + 1; });
    // A function that asks the hook itself gets the same answer, and no lock is held meanwhile.
    inner.emplace(hook, [&hook](int AValue) { return AValue < 0 ? -1 : 10 * hook.Ask(0, -AValue); });
    EXPECT_EQ(hook.Ask(0, 2), -10);
    outer.reset();
    EXPECT_EQ(hook.Ask(0, 2), -10) << "the inner scope is still installed";
    inner.reset();
    EXPECT_EQ(hook.Ask(7, 2), 7) << "none is installed";
}

TEST(ProcessHook, AScopeEndsOnlyWhenNoThreadIsInsideItsFunctionAndNoneEntersAfterwards)
{
    THook hook;
    std::optional<THook::TScope> scope;
    std::promise<void> entered;
    std::atomic<bool> ended = false, endedWhileInside = true;
    constexpr int probe = 0;
    scope.emplace(hook, [&](int AValue) {
        if (AValue == probe)
            return AValue;
        entered.set_value();
        // Once the scope has begun to end, no call enters the function, not even one of a thread inside it.
        while (hook.Ask(-1, probe) == probe)
            std::this_thread::yield();
        // The module of the function would be gone now if the scope did not wait.
        for (int turn = 0; turn < 1000; ++turn)
            std::this_thread::yield();
        endedWhileInside = ended.load();
        return AValue;
    });

    std::thread caller([&] { EXPECT_EQ(hook.Ask(0, 5), 5); });
    entered.get_future().wait();
    std::thread ender([&] {
        scope.reset();
        ended = true;
    });
    caller.join();
    ender.join();
    EXPECT_FALSE(endedWhileInside);
    EXPECT_EQ(hook.Ask(-1, 5), -1);
}

} // namespace
} // namespace Kelm
