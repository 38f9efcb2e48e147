// The host's real registry, event bus, automation counter and log for tests that need neither an IDE nor a display.
// While it exists, the test program's own `GetHostService`, `PluginLogInfo` and their kin lead here, and its texts are
// in the language that the run asks for (`RunInGerman`); afterwards they are English again. Main thread only.
#pragma once

#include "host/services/Kelm.Main.Logging.h"
#include "host/services/Kelm.Main.PluginInterfaceRegistry.h"

namespace Kelm::Testing {

class TTestHost
{
public:
    TTestHost();
    ~TTestHost();

    TKelmLogger& Logger() { return FLogger; }
    TPluginInterfaceRegistry& Registry() { return FRegistry; }

    /// Everything logged so far, from any thread, without the time: "[Drav] [Warning] message".
    const std::vector<std::string>& Log();
    /// The same lines as agents read them, in English.
    const std::vector<std::string>& EnglishLog();

private:
    std::vector<std::string> FLog, FEnglishLog;
    TKelmLogger FLogger;
    TPluginInterfaceRegistry FRegistry;
};

} // namespace Kelm::Testing
