// Running the programs that a build consists of. Any thread.
#pragma once

#include "platform/os/Process.h"
#include "workbench/compiler/BuildRequest.h"

namespace Kelm::Workbench {

struct EBuildError : Exception
{
    using Exception::Exception;
};

using TLineHandler = std::function<void(std::string_view)>;

/// The path of an installed program; throws `EBuildError`, naming APurpose, when there is none.
std::string RequireTool(std::string_view AName, std::string_view APurpose);
std::string CommandLineOf(const TProcessOptions& AProcess);
/// Returns the exit code. The lines, in UTF-8, go to the log unless AOnLine is set. Throws `EAbort` when cancelled.
int RunBuildTool(const TProcessOptions& AProcess, const TBuildListener& AListener, const TLineHandler& AOnLine = {});
/// For a step that nobody wants to hear of unless it fails; it then logs its output and throws `EBuildError`.
void RunQuietly(const TProcessOptions& AProcess, const TBuildListener& AListener);
/// Leaves a file of that content alone, and so its time; true when it wrote.
bool WriteIfChanged(const std::string& APath, std::string_view ABytes);

} // namespace Kelm::Workbench
