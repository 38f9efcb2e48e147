// project_clean. The IDE does the cleaning; the tool adds the reason when that fails.
#include "mcp/core/dispatch/Kelm.MCP.Tool.h"
#include "mcp/core/dispatch/Kelm.MCP.Tools.Waiter.h"
#include "mcp/core/ide/Kelm.MCP.Ide.BuildGuard.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Debugger.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Modules.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Projects.h"
#include "mcp/core/server/Kelm.MCP.Main.Intf.h"
#include "mcp/core/windows/Kelm.MCP.Window.Dialogs.h"
#include "mcp/core/windows/Kelm.MCP.Window.Observer.h"
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"
#include "mcp/tools/project/Kelm.MCP.Project.Wordings.h"
#include "mcp/tools/project/Kelm.MCP.ProjectTools.h"
#include "platform/ide/Compile.h"
#include "platform/ide/ProjectOptions.h"
#include "platform/os/Files.h"
#include "platform/os/Module.h"
#include "platform/runtime/Failure.h"
#include "platform/runtime/TimeLimits.h"

namespace Kelm::Mcp {

namespace {

constexpr size_t MostErrorLines = 10;

// Ties the default limit to the "120 s" in the text below, so that one cannot change without the
// other.
static_assert(TimeLimits::Mcp::Clean.Default() == std::chrono::seconds(120), "Description names this limit");
constexpr char Description[] =
    "Cleans the Delphi project named by \"project\" (removes compiled output files). Run after external "
    "(non-IDE-buffer) edits before project_compile - the incremental build may otherwise skip changed units "
    "(stale DCU / no-op compile with 0 hints). Cleans the ACTIVE platform and configuration - each "
    "combination has its own output directory, so switch with project_set_config first if you mean another "
    "one. Refused while the debugger is running: the debuggee holds its own output files, so the clean would "
    "only half succeed and the next compile would build on a mixed state. A plugin DLL that is loaded in the "
    "IDE cannot be deleted either: the clean then fails, and the error names the locked output file and the "
    "error lines of the build log. The answer comes within 120 s; a clean that takes longer is not cancelled "
    "- it keeps the IDE reserved until it ends, and its outcome is written to the Kelm tab of the IDE "
    "message window.";

struct TCleanArgs
{
    TPathArg Project = OpenProjectArg();
};

// Adds what can be found out about the output file. The name stays empty without project options
// or when reading it fails; a failure is noted, and the check for the file then ends the function.
void DescribeOutputFile(const IOTAProject& AProject, TStringArray& ADetail)
{
    std::string target;
    if (const auto options = AProject.GetProjectOptions())
        if (const auto failure = CatchFailure([&] { target = options->GetTargetName(); }))
            ADetail.push_back("Output file could not be determined: " + failure->Message);
    if (!FileExists(target))
        return;
    ADetail.push_back("The output file is still present: " + target);
    // The lock is explained only when this process itself has the file loaded. A file held by
    // another program is reported as still present and no more.
    if (IsModuleMapped(target))
        ADetail.push_back(
            "It is loaded in this IDE process, so it cannot be deleted. For a loaded plugin DLL this is expected - "
            "the same lock that project_compile reports as F2039; the relink happens out of process.");
}

// Picks the log lines that speak of an error, in English or German. With 14 such lines the detail
// gets the heading, the first 10 and a note of 4 more; counting goes on past the limit to get that
// number. Without a match nothing is added, not even the heading.
void DescribeErrorLines(std::string_view ALog, TStringArray& ADetail)
{
    size_t count = 0;
    for (const auto& line : SplitTrimmed(ALog, CrLf)) {
        // A line that starts with a digit only counts the errors.
        if (IsAsciiDigit(line.front()) || !(ContainsText(line, "error") || ContainsText(line, "fehler")))
            continue;
        if (++count == 1)
            ADetail.push_back("Error lines from the build log:");
        if (count <= MostErrorLines)
            ADetail.push_back("  " + line);
    }
    if (count > MostErrorLines)
        ADetail.push_back(fmt::format("  ... ({} more - see project_get_build_log)", count - MostErrorLines));
}

std::string CleanFailureDetail(const IOTAProject& AProject)
{
    TStringArray detail;
    DescribeOutputFile(AProject, detail);
    if (const auto main = MainInstance())
        DescribeErrorLines(main->GetBuildLog(), detail);
    // Both helpers only append, so an empty list means that neither had anything to tell.
    if (detail.empty())
        detail.push_back("The IDE gave no reason: the output file is gone and the build log holds no error line. Read "
                         "project_get_build_log for the full output.");
    // Starts with a line break because the caller puts this text straight behind its own sentence.
    return CrLf + Join(detail, CrLf);
}

// What keeps the clean from starting is thrown as a refusal; a clean that the IDE tried and failed
// comes back as an error result with the details.
TMcpToolResult CleanOnMainThread(const TCleanArgs& AArgs)
{
    RequireModuleServices();
    const auto project = RequireOpenProject(ArgString(AArgs.Project));
    if (IsHostPackageFile(project->GetFileName()))
        throw EToolRefusal(Format(ProjectErrors::CleanHost));
    const auto builder = project->GetProjectBuilder();
    if (!builder)
        throw EToolRefusal(Format(ProjectErrors::NoBuilder));
    // The compile notifier asks the same guard when the IDE is about to start. Asking here first
    // hands the caller the reason itself, instead of a failed clean whose details would not
    // explain it.
    if (auto refusal = BuildGuardRefusal(*project, cmOTAClean); !refusal.empty())
        throw EToolRefusal(refusal);
    if (builder->BuildProject(cmOTAClean, false))
        return Format(ProjectErrors::CleanSucceeded, ProjectFileName(*project));
    // The details are gathered right after the failure, while the log and the output file still
    // show what this clean left.
    return TextErrorResult(Format(ProjectErrors::CleanFailed, ProjectFileName(*project)) +
                           CleanFailureDetail(*project));
}

// Returns normally when no session stands in the way. An active one gets the wording made for
// cleaning, with the session's detail; dssEnded gets the general wording that project_compile also
// uses.
void RefuseDuringDebugSession()
{
    const auto session = WaitForNoDebugSession();
    if (session.State == dssEnded)
        throw EToolRefusal("Error: " + DebugSessionRefusal(session));
    if (session.State == dssActive)
        throw EToolRefusal(Format(ProjectErrors::CleanWhileDebugging, session.Detail));
}

TMcpToolResult CleanProject(const TCleanArgs& AArgs)
{
    const TIdeLock lock;
    RefuseDuringDebugSession();
    const auto waiter = PostToolWork([&AArgs] { return CleanOnMainThread(AArgs); }, {.OnLateResult = LogLateResult});
    // Two ways lead to the result: the work ends within the limit, or HoldUntilSignaled returns
    // false, so that there is nothing left to hold for. Otherwise the IDE lock and the call rule
    // stay held beyond this call, and the caller is told that the clean is still running.
    if (WatchWaiter(*waiter, TimeLimits::Mcp::Clean.Value(), {}) ||
        !waiter->HoldUntilSignaled({HoldIdeLockBeyondCall(), HoldCallRuleBeyondCall()}))
        return waiter->GetResult();
    return TextErrorResult(Format(ProjectErrors::CleanStillRunning, TimeLimits::Mcp::Clean.SecondsText()));
}

} // namespace

void RegisterCleanTool(TToolRegistry& ARegistry)
{
    const TToolFamily family(ARegistry, ProjectErrorText);
    // Destructive because files are deleted, idempotent because repeating the clean removes
    // nothing further.
    ARegistry.Add(
        {.Name = "project_clean", .Description = Description, .Annotations = {.Destructive = true, .Idempotent = true}},
        CleanProject, BuildingToolDispatch());
}

} // namespace Kelm::Mcp
