#include "platform/atspi/Accessibility.h"
#include "platform/os/Environment.h"
#include "platform/os/Process.h"
#include "platform/x11/testing/TestDesktop.h"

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
    const TScratchFolder folder;
    TChildProcess daemon({.Program = "dbus-daemon",
                          .Arguments = {"--session", "--nofork", "--nopidfile", "--print-address=1",
                                        "--address=unix:path=" + folder.Path("bus")},
                          .SeparateErrors = true});
    std::string address;
    ASSERT_TRUE(
        WaitUntil([&] { return (address += daemon.Read(20ms).value().Output).find('\n') != std::string::npos; }));
    ::kill(daemon.Id(), SIGSTOP);
    const TScopedEnvironmentVariable bus("DBUS_SESSION_BUS_ADDRESS", address.substr(0, address.find('\n')));
    const auto start = std::chrono::steady_clock::now();
    try {
        TAccessibilityBus silent(300ms);
        ADD_FAILURE() << "a stopped bus answered";
    } catch (const EAccessibility& AError) {
        EXPECT_TRUE(AError.TimedOut) << AError.what();
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    ::kill(daemon.Id(), SIGCONT);
}

TEST(AccessibilityBus, FindsNoWindowOfAProgramThatOffersNone)
{
    const TTestDesktop desktop;
    TAccessibilityBus bus(5s, 2s);
    EXPECT_FALSE(bus.FindWindow(static_cast<uint32_t>(::getpid()), "Nothing"));
}

} // namespace

} // namespace Kelm::Testing
