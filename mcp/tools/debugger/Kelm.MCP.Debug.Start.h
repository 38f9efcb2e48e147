// The main-thread half of debug_run: chooses the project, sets its run parameters and executes the IDE's Run command,
// which builds first.
#pragma once

#include <string>

namespace Kelm::Mcp {

struct TRunRequest
{
    std::string Project;
    /// Empty leaves the project's as they are.
    std::string Parameters;
};

struct TRunOutcome
{
    /// Why the command was not executed.
    std::string Error;
    /// What the command threw; a process may have come up nevertheless.
    std::string StartWarning;
    bool BuildFailed = false;
    /// A person called the failed build off, in its progress window or by not trusting its build events.
    bool BuildCancelled = false;
    /// `DebuggeeRunCount` before the command.
    int StartsBefore = 0;
    std::string EffectiveParameters;
};

/// Never throws.
TRunOutcome StartProgram(const TRunRequest& ARequest);

} // namespace Kelm::Mcp
