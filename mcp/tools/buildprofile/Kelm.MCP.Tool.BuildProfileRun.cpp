/*
 * Three MCP tools start a build run, report its state and cancel it. The run goes on in the IDE
 * after the starting call has been answered, so a client either passes waitSeconds or asks again
 * with buildprofile_status; both ways end in WaitForBuildRun. Run is the delicate one: it checks
 * its arguments, lets the calls that still wait for the previous run read its outcome, and only
 * then starts. Nothing is kept here between calls, as the state of the run belongs to the service.
 */
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"
#include "mcp/tools/buildprofile/Kelm.MCP.BuildProfile.Helper.h"

#include "buildprofiles/model/Kelm.Anvilor.ErrorWordings.h"
#include "mcp/tools/buildprofile/Kelm.MCP.BuildProfile.RunWaiters.h"

#include "mcp/core/dispatch/Kelm.MCP.Tools.TextArgs.h"

namespace Kelm::Mcp {
namespace {

// Failures arrive in two ways: what the pre-check finds stops the start and comes back in
// "errors", while a locked output file shows only later, as a failed step in the state of a run
// that did start.
constexpr const char* RunDescription =
    "Runs a build profile: Clean, Make or Build of every cell (platform x configuration) of a project "
    "profile, or with project=\"GROUP\" of every project of a group profile in group order. The run "
    "happens in the Anvilor window, which opens for it - the same run as its buttons, so it shows up "
    "there and there is only ever one run at a time. The pre-check (platform enabled, configuration "
    "present, SDK for Linux64, no program running under the debugger, no cell that would build, clean or "
    "link the Kelm_IdeHost host package) comes back in \"errors\" when the run cannot start; a build "
    "number the project or group counts is only used when the run does start. No run builds the host "
    "package, in no folder and on no platform: when a package of its name is written, the IDE unloads "
    "the loaded one. Only a profile that sets the version information alone (versionOnly) may contain "
    "it. Refused while a run is active or the IDE is in a modal dialog. The run then goes on step by "
    "step in the IDE; a step fails without building when its output file is locked (typically the DLL of "
    "a loaded plugin - its name is only known after switching to the cell, so the pre-check cannot see "
    "it) or when its version would not take effect in the build (the IDE dropped the value in a derived "
    "configuration). The answer is the state right after the start (like buildprofile_status) or, with "
    "waitSeconds, once it has finished or the time is up. Builds of a configuration the Inkseal plugin "
    "signs are signed as after any IDE build - the run uses the same build call as project_compile, for "
    "which that is verified. A signing that does not succeed fails the step although the compiler "
    "succeeded: its \"message\" names the reason, and with stopOnError the remaining steps are not run. "
    "A run started by this tool does not wait on the signing dialog - it closes itself after a failure. "
    "Needs the Kelm Anvilor plugin; mcp_server_status reports under \"anvilor\" whether it is loaded and "
    "whether profiles are set up.";

constexpr const char* StatusDescription =
    "State of the running or last build run of the Anvilor: \"runId\" (the number of that run, kept "
    "across a closed and reopened window; 0 = no run since the plugin was loaded), \"window\" (whether "
    "the Anvilor window exists), \"running\", \"title\", \"stopOnError\", and per step \"project\", "
    "\"platform\", \"config\", \"mode\", \"versionOnly\" (true = the profile only sets the version "
    "information, the compiler did not run - no message counts, no fileVersion), \"state\" (pending, "
    "running, succeeded, failed, notRun), \"plannedVersion\" (the number written before the build, null "
    "if the version is left to the IDE), \"durationMs\", \"errors\"/\"warnings\"/\"hints\" (null when "
    "they could not be read - never a made-up 0), \"fileVersion\" (read from the built file, null if "
    "there is none), \"targetFile\" and \"message\", plus a \"summary\" per state. A run ends with the "
    "window that started it: after that \"running\" is false, \"steps\" is empty, \"summary\" is null "
    "and a top-level \"message\" gives the reason - the run did start, so do not start it again because "
    "of this. With waitSeconds the call waits until the run has finished or the time is up. Needs the "
    "Kelm Anvilor plugin; mcp_server_status reports under \"anvilor\" whether it is loaded and whether "
    "profiles are set up.";

constexpr const char* CancelDescription =
    "Cancels the running build run after the current step - a step that is building is not interrupted; "
    "the remaining steps become \"notRun\". Refused when no run is active. Returns the state like "
    "buildprofile_status; wait for the end with buildprofile_status and waitSeconds. Needs the Kelm "
    "Anvilor plugin; mcp_server_status reports under \"anvilor\" whether it is loaded and whether "
    "profiles are set up.";

struct TRunArgs
{
    TPathArg Project = BuildProfileProjectArg();
    TNameArg Profile = BuildProfileNameArg();
    // The listed values tell the client what to send, but they do not stop other text from
    // reaching the service: "Rebuild" is refused there, with the allowed modes named.
    TArg<std::string> Mode{"mode", "Clean, Make or Build.", RequiredWordedByTool, {"Clean", "Make", "Build"}};
    TArg<bool> StopOnError{"stopOnError",
                           "Stop after the first failed step (default: true); the remaining steps become \"notRun\"."};
    TArg<int> WaitSeconds = WaitSecondsArg();
};

struct TStatusArgs
{
    TArg<int> WaitSeconds = WaitSecondsArg();
};

TMcpToolResult Run(const TRunArgs& AArgs)
{
    // Read before anything else, because a bad value found after the start would answer with an
    // error while the run goes on. A call with waitSeconds 1801 and no mode is told about the 0 to
    // 1800 range, not about the mode.
    const int waitSeconds = ReadWaitSeconds(AArgs.WaitSeconds);
    const auto project = RequireBuildProfileProject(AArgs.Project);
    const auto profile = RequireBuildProfileName(AArgs.Profile);
    // Only a missing or blank mode is refused here. Trimming lets " Make " pass as "Make".
    const auto mode = Trim(NonBlankArg(AArgs.Mode, "mode is required - Clean, Make or Build."));
    const bool stopOnError = ArgBool(AArgs.StopOnError, true);
    // Stands after the argument checks because it can take a few seconds, which a call refused for
    // its arguments should not cost, and directly before the start because a start replaces the
    // outcome the others wait for.
    LetRunWaitersRead();
    auto started = CallAnvilor([&](Anvilor::IAnvilorService& AService) {
        return AService.ExecuteBuildProfile(project, profile, mode, stopOnError);
    });
    // After a refused start there is no run of this call to wait for; waiting would answer with
    // the state of some other run and hide the refusal.
    if (started.IsError || waitSeconds == 0)
        return started;
    return WaitForBuildRun(waitSeconds);
}

// Without waiting time this is a plain look at the state. It shows the one run the service keeps,
// so a client that follows a certain run compares "runId".
TMcpToolResult Status(const TStatusArgs& AArgs)
{
    return WaitForBuildRun(ReadWaitSeconds(AArgs.WaitSeconds));
}

// Returns before the run has ended, as the step being built is finished first. With no run active
// the service refuses with "No build run is active."
TMcpToolResult Cancel()
{
    return CallAnvilor([](Anvilor::IAnvilorService& AService) { return AService.CancelBuild(); });
}

} // namespace

void RegisterBuildProfileRunTools(TToolRegistry& ARegistry)
{
    // The service\'s errors too: the tools hand its answers on.
    const TToolFamily family(ARegistry, Anvilor::BuildProfileErrorText);
    // Without annotations, since a repeated call starts a further run and may count version
    // numbers again.
    ARegistry.Add({.Name = "buildprofile_run", .Description = RunDescription, .ReturnType = mrtJson}, Run);
    ARegistry.Add({.Name = "buildprofile_status",
                   .Description = StatusDescription,
                   .Annotations = {.ReadOnly = true, .Idempotent = true},
                   .ReturnType = mrtJson},
                  Status);
    ARegistry.Add({.Name = "buildprofile_cancel", .Description = CancelDescription, .ReturnType = mrtJson}, Cancel);
}

} // namespace Kelm::Mcp
