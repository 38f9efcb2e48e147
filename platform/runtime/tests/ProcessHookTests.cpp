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
    std::atomic<bool> ending = false, ended = false, endedWhileInside = true;
    scope.emplace(hook, [&](int AValue) {
        entered.set_value();
        while (!ending)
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
        ending = true;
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
