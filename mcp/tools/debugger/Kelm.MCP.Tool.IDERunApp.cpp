// debug_run. The build can take minutes and can raise questions, so the work is posted to the main thread and may
// outlast the call; afterwards the call watches for the new process and its main window.
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/plugin/Kelm.Plugin.Services.h"
#include "mcp/core/ide/Kelm.MCP.Ide.FileGuards.h"
#include "mcp/core/server/Kelm.MCP.Main.Intf.h"
#include "mcp/core/windows/Kelm.MCP.App.ProcessWindows.h"
#include "mcp/core/windows/Kelm.MCP.Window.Observer.h"
#include "mcp/core/windows/Kelm.MCP.Window.Wait.h"
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"
#include "mcp/tools/debugger/Kelm.MCP.Debug.Answers.h"
#include "mcp/tools/debugger/Kelm.MCP.Debug.Start.h"
#include "mcp/tools/debugger/Kelm.MCP.Debug.Wordings.h"
#include "mcp/tools/project/Kelm.MCP.ProjectTools.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/TimeLimits.h"

namespace Kelm::Mcp {

namespace {

using namespace std::chrono_literals;

// Between two looks of `WatchStart`. A look takes a turn of the main thread, which is busy
// starting the program at that time.
constexpr auto StartPollInterval = 100ms;
// Caps the messages listed in a failed build's answer, not the count in its headline.
constexpr size_t MostReportedErrors = 50;

// These two tie the numbers written in the description to the defaults of the limits, so a change
// of either default fails to compile until the text follows.
static_assert(TimeLimits::Mcp::Build.Default() == std::chrono::seconds(240), "Description names this limit");
static_assert(TimeLimits::Mcp::SessionClose.Default() == std::chrono::seconds(10), "Description names this limit");
constexpr char Description[] =
    "Runs the project named in \"project\" in the Delphi IDE debugger (F9 / RunRunCommand); that project "
    "becomes the active one. If the build before the run fails, the call returns an error with the "
    "compiler's error messages (the build's progress dialog is acknowledged automatically). If no process "
    "starts for another reason, the call returns an error too - the Event Log (ide_get_event_log) and the "
    "Build tab (ide_list_messages) hold the details. If the IDE reports an error while starting (it can, "
    "e.g. right after a debug session ended), the call checks whether a process came up: if one did, the "
    "answer is a success with the IDE's message as \"startWarning\"; if not, it is an error saying the "
    "program was not started. Like project_compile, the answer comes within 240 s: a longer build is not "
    "cancelled - it keeps running and keeps the IDE reserved until it ends (calls that need the IDE answer "
    "busy), the program starts when it succeeds, and the answer says stillRunning. A debug session that is "
    "still open refuses the run (stop it with debug_stop) - unless its process has already ended and the IDE "
    "is merely closing the session; then the call waits up to 10 s for that. Returns the started process id "
    "(pid) and, when wait_for_window is true (default), the main window (hwnd/title/rect) once it appears - "
    "the anchor for the app_* GUI-automation tools. pid is only reported once it is confirmed as the started "
    "program's process; until then it is null with a pidNote. mainWindow is null for console apps or if no "
    "window shows within the timeout. If a dialog holds the IDE while the program starts - a message of the "
    "debugger about an exception in the program, or an error dialog of the IDE itself - the answer is an "
    "error with dialogOpen, the dialog (handle, texts, buttons) and the pid if confirmed; an error dialog of "
    "the IDE belongs to the user. Optional \"parameters\" sets the command line the application receives "
    "(the project's Run > Parameters value) before the start. The response always reports runParameters - "
    "the effective command line (Debugger_RunParams) the application was started with.";

struct TRunArgs
{
    TPathArg Project = OpenProjectArg();
    TArg<std::string> Parameters{
        "parameters",
        "Optional command-line parameters for the application. Written to the project's run parameters "
        "(Debugger_RunParams, active configuration + platform) before the start - persists like the IDE's Run > "
        "Parameters dialog, so it also applies to later runs until changed. Empty/omitted = run with the current "
        "run parameters; clear them via project_set_options (option=runParams, mode=replace, value=\"\")."};
    TArg<bool> WaitForWindow{"wait_for_window",
                             "Wait for the application main window to appear and return it (default: true)."};
};

// Formally an error, although the work goes on: `stillRunning` lets the caller tell this from a
// failed build. What becomes of the work is then logged by `ReportLateOutcome`.
TMcpToolResult StillBuildingResult(const std::string& AProject)
{
    return JsonErrorResultWith(Format(DebuggerErrors::StillBuilding.English, TimeLimits::Mcp::Build.SecondsText()),
                               TJson::Object({{"stillRunning", true}, {"project", AProject}}));
}

// `APid` is 0 as long as no process is confirmed. A dialog can come up before that point, so the
// answer has to work without a pid.
TMcpToolResult StartDialogResult(const TDialogInfo& ADialog, uint32_t APid, const std::string& AProject)
{
    return JsonErrorResultWith(Format(DebuggerErrors::DialogHoldsIde.English, ADialog.Label(), ADialog.Handle),
                               TJson::Object({{"dialogOpen", true},
                                              {"dialog", DialogQuestionJson(ADialog, true)},
                                              {"pid", PidJson(APid)},
                                              {"project", AProject}}));
}

TMcpToolResult BuildFailedResult()
{
    // May be null. The list then stays empty, and the answer is the one for a build that failed
    // without messages.
    const auto main = MainInstance();
    auto errors = main ? SyncOnMainThread([&] { return main->GetBuildMessages(); }) : TBuildMessages();
    // Warnings, hints and other kinds are dropped first, so the emptiness test, the cap and the
    // count in the headline all refer to errors.
    std::erase_if(errors, [](const TBuildMessage& AMessage) { return AMessage.MsgType != "error"; });
    if (errors.empty())
        return JsonErrorResult(DebuggerErrors::BuildFailedSilently.English);

    auto details = TJson::Object({{"messages", BuildMessagesToJson(errors, MostReportedErrors)}});
    // With 73 errors the headline says 73, the list is capped at 50, and this flag tells the
    // caller that the list is not complete.
    if (errors.size() > MostReportedErrors)
        details.Add("messagesTruncated", true);
    details.Add(
        "hint",
        "Fix the errors and start again; project_list_compiler_messages returns the full list including warnings and hints.");
    return JsonErrorResultWith(Format(DebuggerErrors::BuildFailed.English, errors.size()), details);
}

// Three wordings: without a message from the IDE, the time waited is all there is to report; a
// refusal quotes the message and names no time, because the watch ended early; otherwise both are
// given.
TMcpToolResult NoProcessResult(const std::string& AStartWarning, bool ARefused)
{
    if (AStartWarning.empty())
        return JsonErrorResult(Format(DebuggerErrors::NoProcess.English, TimeLimits::Mcp::RunStart.SecondsText()));
    if (ARefused)
        return JsonErrorResult(Format(DebuggerErrors::StartRefused.English, AStartWarning));
    return JsonErrorResult(
        Format(DebuggerErrors::StartFailed.English, AStartWarning, TimeLimits::Mcp::RunStart.SecondsText()));
}

// Runs when the posted work ends after the call has returned. No caller is left to answer, so the
// outcome goes to the plugin log.
void ReportLateOutcome(const TRunOutcome& AOutcome)
{
    // A process that came up has made the rule live already.
    DiscardPendingStandingRule();
    // The more specific causes come first, since a cancelled or failed build also leaves the run
    // counter unchanged and would otherwise be logged as a failed start. An unchanged counter
    // without an error text, say 3 before and 3 now, still means that no process came up.
    if (AOutcome.BuildCancelled)
        PluginLogWarning(Loc::FormatBoth("DebugLog.LateBuildCancelled",
                                         "debug_run: the build before the run was cancelled after the call had "
                                         "returned - no process was started."));
    else if (AOutcome.BuildFailed)
        PluginLogWarning(Loc::FormatBoth(
            "DebugLog.LateBuildFailed",
            "debug_run: the build before the run failed after the call had returned - no process was started."));
    else if (!AOutcome.Error.empty() || DebuggeeRunCount() == AOutcome.StartsBefore)
        PluginLogWarning(Loc::FormatBoth("DebugLog.LateStartFailed",
                                         "debug_run: the run could not be started after the call had returned: %s%s",
                                         AOutcome.Error, AOutcome.StartWarning));
    else
        PluginLogInfo(Loc::FormatBoth("DebugLog.LateStart",
                                      "debug_run: the build finished after the call had returned; the program is being "
                                      "started."));
}

// What `WatchStart` knows after its latest look. Except for `Pid`, the looks overwrite the fields,
// so they describe the end of the watch.
struct TStartWatch
{
    /// Stays once it is confirmed, also if the process ends.
    uint32_t Pid = 0;
    // Comes from the run counter and not from a live process, so a program that starts and ends
    // between two looks is noticed too.
    bool ProcessSeen = false;
    bool SessionOpen = false;
    std::optional<TDialogInfo> Dialog;
    std::optional<TAppWindowInfo> MainWindow;
    /// The IDE reported an error while starting, and no session or process is there: nothing more will come.
    bool Refused = false;

    // Needs both parts: a closed session alone is also the state before the process has come up.
    bool ProcessEnded() const { return ProcessSeen && !SessionOpen; }
};

// Keeps a fresh exception dialog of the debugger out of the watch, because the rule armed by
// `RunApplication` may be about to answer it. Other dialogs are reported at once.
std::optional<TDialogInfo> DialogThatStays(uint64_t ACallStartTick)
{
    auto dialog = DialogOpenedDuringCall(ACallStartTick);
    // Hides the dialog for this look only. The next look asks again, and once the dialog has been
    // open for the whole grace time it is reported.
    if (dialog && SameText(dialog->WindowClass, DebuggerExceptionClass) &&
        dialog->OpenMs < TimeLimits::Mcp::ExceptionGrace.Value().count())
        return std::nullopt;
    return dialog;
}

// A run command that raised has returned: a process that it started has a session by now. So an error with no
// session and no process is a refusal, such as of a program for another system, and waiting would not change it.
TStartWatch WatchStart(const TRunOutcome& AOutcome, bool AWaitForWindow, uint64_t ACallStartTick)
{
    TStartWatch watch;
    // Running out of time is not treated as a failure here: the result is ignored, and
    // `AnswerAfterStart` judges by the fields.
    PollUntil(TimeLimits::Mcp::RunStart.Value(), StartPollInterval, [&] {
        // All three are read in one turn of the main thread, so they fit together; read in
        // separate turns, the session could end in between.
        SyncOnMainThread([&] {
            // A 0 does not overwrite an earlier pid, so a confirmed process keeps its number after
            // it has ended.
            if (const auto pid = GetDebuggeeOSProcessId())
                watch.Pid = pid;
            watch.SessionOpen = IsDebuggerActive();
            watch.ProcessSeen = DebuggeeRunCount() != AOutcome.StartsBefore;
        });
        // Uses the values read just above, so it must follow them. One sign of life, be it pid,
        // session or counter, is enough to keep waiting.
        watch.Refused = !AOutcome.StartWarning.empty() && watch.Pid == 0 && !watch.SessionOpen && !watch.ProcessSeen;
        watch.Dialog = DialogThatStays(ACallStartTick);
        // Without the wish to wait, the window is not looked for and stays empty, which the answer
        // shows as null.
        if (AWaitForWindow)
            watch.MainWindow = FindMainWindow(watch.Pid);
        // A confirmed pid ends the watch only if no window is wanted. Otherwise the watch goes on
        // until a window, a dialog, the end of the process, a refusal or the time limit.
        return watch.Refused || watch.Dialog || watch.MainWindow || watch.ProcessEnded() ||
               (watch.Pid != 0 && !AWaitForWindow);
    });
    return watch;
}

TJson MainWindowJson(const TAppWindowInfo& AWindow)
{
    return TJson::Object({{"hwnd", AWindow.Handle}, {"title", AWindow.Title}, {"rect", RectJson(AWindow.Rect)}});
}

// Also serves a process that has come and gone already: the start counts as a success, and
// `pidNote` tells the two reasons for a missing pid apart.
TMcpToolResult StartedResult(const TRunOutcome& AOutcome, const TStartWatch& AWatch, bool AWaitForWindow)
{
    auto answer = TJson::Object({{"success", true}, {"action", "run"}});
    // A message of the IDE alone does not make the start fail. It is passed on as a warning,
    // because this function is reached only when a process or session was seen.
    if (!AOutcome.StartWarning.empty())
        answer.Add(
            "startWarning",
            fmt::format("The IDE reported \"{}\" while starting the program; a process was started nevertheless.{}",
                        AOutcome.StartWarning, KnownIdeIssueHint(AOutcome.StartWarning)));
    answer.Add("pid", PidJson(AWatch.Pid));
    if (AWatch.Pid == 0)
        answer.Add(
            "pidNote",
            AWatch.ProcessEnded()
                ? "The process ended before its OS process id could be confirmed. The Event Log (ide_get_event_log) names it."
                : "The debugger runs a process, but its OS process id could not be confirmed as the started program's yet. The debugger-status resource and debug_list_threads report it once it is.");
    answer.Add("runParameters", AOutcome.EffectiveParameters);
    // Always present, as null when there is no window, so callers can rely on the key. The note
    // below is added only if a window was waited for.
    answer.Add("mainWindow", AWatch.MainWindow ? MainWindowJson(*AWatch.MainWindow) : TJson());
    if (!AWatch.MainWindow && AWaitForWindow)
        answer.Add("note",
                   "No main window detected within timeout (console app, or still starting) - retry via app_capture.");
    return JsonResult(answer);
}

// Turns the finished work into the answer. Results that rule out a process come first, so the
// watch does not spend its time limit on a program that was never started.
TMcpToolResult AnswerAfterStart(const TRunRequest& ARequest, const TRunOutcome& AOutcome, bool AWaitForWindow,
                                uint64_t ACallStartTick)
{
    // The text may carry the prefix already; the test avoids "Error: Error: ".
    if (!AOutcome.Error.empty())
        return JsonErrorResult(AOutcome.Error.starts_with("Error:") ? AOutcome.Error : "Error: " + AOutcome.Error);
    if (AOutcome.BuildCancelled)
        return JsonErrorResult(DebuggerErrors::BuildCancelled.English);
    if (AOutcome.BuildFailed)
        return BuildFailedResult();
    // The run command has been given by now, so an exception in here says something about the
    // watching, not about the start. It gets a wording of its own.
    try {
        const auto watch = WatchStart(AOutcome, AWaitForWindow, ACallStartTick);
        // Comes before the test for a started process: a program can be up while a dialog holds
        // the IDE, and a plain success would hide that.
        if (watch.Dialog)
            return StartDialogResult(*watch.Dialog, watch.Pid, ARequest.Project);
        // One sign is enough. A program that ended at once may have left nothing but the changed
        // counter.
        if (watch.Pid != 0 || watch.ProcessSeen || watch.SessionOpen)
            return StartedResult(AOutcome, watch, AWaitForWindow);
        return NoProcessResult(AOutcome.StartWarning, watch.Refused);
    } catch (const std::exception& error) {
        return JsonErrorResult(Format(DebuggerErrors::DetectionFailed.English, error.what()));
    }
}

// Checks on the calling thread, posts build and start to the main thread, waits for them up to the
// build limit, and then watches for the process. If the wait ends early, the posted work carries
// on without this call.
TMcpToolResult RunApplication(const TRunArgs& AArgs)
{
    const TIdeLock lock;
    // Taken before the checks and the build, so that the watch can later tell dialogs opened
    // during this call from older ones.
    const auto start = TickCount();
    const bool waitForWindow = ArgBool(AArgs.WaitForWindow, true);
    const TRunRequest request{ArgString(AArgs.Project), Trim(ArgString(AArgs.Parameters))};
    // Both refusals come before the rule is armed and the work is posted, so they leave nothing to
    // undo.
    if (const auto session = WaitForNoDebugSession(); session.State != dssNone)
        return JsonErrorResult("Error: " + DebugSessionRefusal(session));
    if (auto refusal = SyncOnMainThread(UnsavedSettingsRefusal); !refusal.empty())
        return JsonErrorResult(refusal);

    // Armed before the work is posted, since the program may raise an exception as soon as it
    // runs. From then on each way out has to see to the rule: the end of this function, or
    // `ReportLateOutcome` if the work outlasts the call.
    ArmStandingRule(CurrentToolName(), ModalHandlers::ContinueDebuggerException());
    // Shared because the work may end after this function has returned. Both lambdas hold their
    // own share, and `request` is copied into the work for the same reason; references to locals
    // would dangle.
    const auto outcome = std::make_shared<TRunOutcome>();
    const auto waiter = PostToolWork(
        [request, outcome] {
            *outcome = StartProgram(request);
            // The empty result is a formality; what happened travels through `outcome`.
            return TMcpToolResult();
        },
        {.OnLateResult = [outcome](const TMcpToolResult&) { ReportLateOutcome(*outcome); }});
    const auto wait = WaitForToolWork(*waiter, TimeLimits::Mcp::Build.Value());
    // On these two ways out the rule stays armed, because the program may still start. `outcome`
    // must not be read here, as the work may still be writing to it.
    if (wait.Outcome == woDialog)
        return DialogWaitResult(wait.Dialog, request.Project);
    if (wait.Outcome == woTimedOut)
        return StillBuildingResult(request.Project);

    // The work has ended, so `outcome` is complete and can be read without a lock.
    const auto result = AnswerAfterStart(request, *outcome, waitForWindow, start);
    // Clears a rule that no process has taken up. If one came up, the rule is live by now and this
    // leaves it alone.
    DiscardPendingStandingRule();
    return result;
}

} // namespace

void RegisterRunTool(TToolRegistry& ARegistry)
{
    const TToolFamily family(ARegistry, DebuggerErrorText);
    // `RunApplication` is registered without a thread switch: it waits for work that itself needs
    // the main thread, so running it there would block that work.
    ARegistry.Add({.Name = "debug_run", .Description = Description, .ReturnType = mrtJson}, RunApplication,
                  BuildingToolDispatch());
}

} // namespace Kelm::Mcp
