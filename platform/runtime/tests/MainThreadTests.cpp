/*
 * Checks how calls reach the main thread: queued, synchronous, cancelled or failing. The test body
 * itself acts as the main thread and decides when calls run by pumping, while std::async supplies
 * the waiting callers.
 */
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/MainThread.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <future>

namespace Kelm {
namespace {

bool IsReady(const std::future<void>& AFuture)
{
    return AFuture.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

TEST(MainThread, RunsCallsInOrderAlsoInsideANestedLoop)
{
    std::string order;
    MainThread::Queue([&] {
        order += "(";
        MainThread::Pump();
        order += ")";
    });
    MainThread::Queue([&] { order += "a"; });
    // The temporary owner dies at the end of this statement, and its call must go with it.
    TQueuedCalls().Queue([&] { order += "dropped with its owner"; });
    MainThread::Queue([&] { order += "b"; });
    EXPECT_EQ(order, "");
    MainThread::Pump();
    EXPECT_EQ(order, "(ab)");
}

TEST(MainThread, CarriesAnExceptionBackToTheCaller)
{
    auto caller = std::async(std::launch::async, [] {
        MainThread::Synchronize([] {
            // Run on any other thread, the call would not throw and the test would fail.
            if (MainThread::IsCurrent())
                throw EConvertError("from the main thread");
        });
    });
    // Calling get at once would block the very thread that has to run the call.
    ASSERT_TRUE(Testing::WaitUntil([&] { return IsReady(caller); }));
    EXPECT_THROW(caller.get(), EConvertError);
}

TEST(MainThread, CancellingReleasesAWaitingCaller)
{
    TQueuedCalls calls;
    auto caller = std::async(std::launch::async, [&] { calls.Synchronize([] { ADD_FAILURE(); }); });
    // One Cancel could come before the caller has queued its call, so it is repeated until the
    // caller returns.
    while (!IsReady(caller))
        calls.Cancel();
    EXPECT_THROW(caller.get(), EAbort);
}

TEST(MainThread, AFailingCallIsReportedAndTheNextStillRuns)
{
    int reported = 0;
    bool ran = false;
    MainThread::SetExceptionHandler([&](const std::exception_ptr&) { ++reported; });
    MainThread::Queue([] { throw Exception("broken"); });
    MainThread::Queue([&] { ran = true; });
    MainThread::Pump();
    // The handler refers to a local variable and must not outlive this test.
    MainThread::SetExceptionHandler(nullptr);
    EXPECT_EQ(reported, 1);
    EXPECT_TRUE(ran);
}

} // namespace
} // namespace Kelm
