// A running build as the user sees it. Main thread only, but for `Cancelled`.
#pragma once

#include "platform/ui/core/Events.h"
#include "workbench/compiler/BuildRequest.h"

#include <atomic>

namespace Kelm::Workbench {

struct TBuildProgress
{
    TBuildAction Action = baMake;
    std::string Project;
    /// "Debug, Linux64".
    std::string Selection;
    /// The file being compiled, or the name of another step.
    std::string Step;
    std::string FirstError;
    int Hints = 0;
    int Warnings = 0;
    int Errors = 0;
    /// Nothing while the build runs.
    std::optional<bool> Succeeded;
    std::atomic<bool> Cancelled = false;

    TSignal<> OnChange;
};

/// The builder's dealings with the user.
class TBuildView
{
public:
    virtual ~TBuildView() = default;

    /// Whether the project's build events may run.
    virtual bool AskToTrust(const std::string& AProjectFile, const TStringArray& ACommands) = 0;
    /// Serves the main thread's queue until the build has ended and, after a failure or with AWait, the user has seen
    /// that. Returning earlier cancels the build.
    virtual void Watch(TBuildProgress& AProgress, bool AWait) = 0;
};

} // namespace Kelm::Workbench
