/*
 * Runs dbus-daemon in the foreground and takes the bus address from the first line it prints, so a
 * constructed object has a bus that listens.
 */
#include "tests/support/SessionBus.h"

namespace Kelm::Testing {

TSessionBus::TSessionBus(const std::vector<std::string>& AEnvironment)
    : FDaemon({.Program = "dbus-daemon",
               .Arguments = {"--session", "--nofork", "--nopidfile", "--print-address=1",
                             "--address=unix:path=" + FFolder.Path("bus")},
               .Environment = AEnvironment,
               .SeparateErrors = true}),
      FAddress(FirstLine(FDaemon, "dbus-daemon"))
{}

} // namespace Kelm::Testing
