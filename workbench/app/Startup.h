// How a workbench is to start, and the command line that says so. Any thread.
#pragma once

#include "platform/ui/Colors.h"
#include "workbench/core/Texts.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kelm::Workbench {

inline constexpr char ProductName[] = "Kelm Workbench";
/// What a headless workbench prints once it has opened its files and serves its queue.
inline constexpr char ReadyLine[] = "Kelm Workbench is ready.";

struct TStartup
{
    /// The add-on package to load; none when empty.
    std::string Package;
    /// Runs where the package would be loaded: for add-ons that are linked into the program, as those of tests are.
    std::function<void()> OnLoad;
    /// These two override the user's settings for one run.
    std::optional<TLanguage> Language;
    std::optional<TTheme> Theme;
    /// Copies the lines of the message view to the standard output.
    bool EchoMessages = false;
    /// Copies the add-ons' debug lines as well.
    bool EchoDebugMessages = false;
};

struct TCommandLine
{
    TStartup Startup;
    bool Headless = false;
    /// What headless runs print, also with windows on the screen.
    bool Echo = false;
    bool Help = false;
    std::vector<std::string> Files;
};

/// Throws `EArgumentException` for an unknown option or value.
TCommandLine ParseCommandLine(const std::vector<std::string>& AArguments);
std::string_view UsageText();

} // namespace Kelm::Workbench
