/*
 * Tests how connecting to the accessibility bus fails, and a search that finds no window. The bus
 * address comes from the environment, so the tests swap that variable for their scope; the last
 * one runs against a test desktop.
 */
#include "platform/atspi/Accessibility.h"
#include "platform/os/Environment.h"
#include "platform/x11/testing/TestDesktop.h"
#include "tests/support/SessionBus.h"

#include <gmock/gmock.h>

#include <csignal>

namespace Kelm::Testing {

namespace {

using namespace testing;
using namespace std::chrono_literals;

TEST(AccessibilityBus, SaysWhyThereIsNoBus)
{
    const TScopedEnvironmentVariable noBus("DBUS_SESSION_BUS_ADDRESS", "");
    EXPECT_THAT([] { TAccessibilityBus bus(1s); }, ThrowsMessage<EAccessibility>(HasSubstr("there is no session bus")));
    const TScratchFolder folder;
    const TScopedEnvironmentVariable gone("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + folder.Path("bus"));
    EXPECT_THAT([] { TAccessibilityBus bus(1s); }, ThrowsMessage<EAccessibility>(HasSubstr("cannot be reached")));
}

TEST(AccessibilityBus, GivesUpOnABusThatDoesNotAnswer)
{
    // A stopped daemon keeps its socket, so connecting still succeeds and only the greeting goes
    // unanswered.
    const TSessionBus daemon;
    ::kill(daemon.ProcessId(), SIGSTOP);
    const TScopedEnvironmentVariable bus("DBUS_SESSION_BUS_ADDRESS", daemon.Address());
    const auto start = std::chrono::steady_clock::now();
    try {
        TAccessibilityBus silent(300ms);
        ADD_FAILURE() << "a stopped bus answered";
    } catch (const EAccessibility& AError) {
        EXPECT_TRUE(AError.TimedOut) << AError.what();
    }
    // Leaves ample slack over the 300 ms, yet stays well below the bus library's default wait.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    ::kill(daemon.ProcessId(), SIGCONT);
}

TEST(AccessibilityBus, FindsNoWindowOfAProgramThatOffersNone)
{
    const TTestDesktop desktop;
    TAccessibilityBus bus(5s, 2s);
    // The test process itself shows no window, so the search has to come back empty rather than
    // throw.
    EXPECT_FALSE(bus.FindWindow(static_cast<uint32_t>(::getpid()), "Nothing"));
}

} // namespace

} // namespace Kelm::Testing
