// How the debugger tools word their errors. Agents read the English that `Format` makes of a wording; the Kelm tab
// reads it back in its own language (`DebuggerErrorText`). Any thread.
#pragma once

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "mcp/core/dispatch/Kelm.MCP.Refusals.Wordings.h"
#include "mcp/core/ide/Kelm.MCP.Ide.BuildGuardWordings.h"
#include "mcp/core/ide/Kelm.MCP.Ide.DebugWordings.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Wordings.h"
#include "mcp/core/windows/Kelm.MCP.Window.Wordings.h"

namespace Kelm::Mcp {

namespace DebuggerErrors {

// The start of a program hands out `English` of this wording and the next four as it stands,
// without `Format`. They must therefore stay free of placeholders: a %s added to one of them would
// reach the agent unfilled.
inline constexpr Loc::TWording AlreadyActive{"Debugger.AlreadyActive",
                                             "Debugger is already active. Stop the debugger first (debug_stop), then "
                                             "retry."};
// Thrown once the project is known but before it is made the active one, so the refusal leaves the
// active project as it was.
inline constexpr Loc::TWording HostPackage{
    "Debugger.HostPackage",
    "Refusing to build and run the host base package Kelm_IdeHost: it carries this server, and replacing it can end "
    "the IDE. A person builds it by hand."};
// Set when the IDE has no such action, not when the action throws: that ends up in `StartWarning`.
inline constexpr Loc::TWording NoRunAction{"Debugger.NoRunAction", "Error: RunRunCommand action not found"};
// The option name is spelled out here and again where ApplyRunParameters looks it up, so the two
// have to be changed together.
inline constexpr Loc::TWording NoRunParams{"Debugger.NoRunParams",
                                           "Error: option \"runParams\" is missing from ProjectOptionList."};
// Only a request that brings parameters gets this. An empty one goes on without a configuration,
// since it has nothing to store.
inline constexpr Loc::TWording NoActiveConfiguration{
    "Debugger.NoActiveConfiguration", "Error: project has no active build configuration - cannot set run parameters."};
// A fixed text that begins with "Error: ", as the server's "Error: %s" frame does. It stays
// recognisable because `Own` is searched before the server's wordings.
inline constexpr Loc::TWording FileNameRequired{"Debugger.FileNameRequired", "Error: fileName is required"};
inline constexpr Loc::TWording NoBreakpointCreated{"Debugger.NoBreakpointCreated",
                                                   "Error: Failed to create breakpoint"};
/// File and line.
inline constexpr Loc::TWording NoBreakpointAt{"Debugger.NoBreakpointAt", "No breakpoint found at %s:%s"};

// This and the next wording lack the "Error: " that FileNameRequired has. The prefix is part of
// the text that is matched, so adding or dropping it changes which texts fit.
inline constexpr Loc::TWording ExpressionRequired{"Debugger.ExpressionRequired", "expression is required"};
inline constexpr Loc::TWording NewValueRequired{"Debugger.NewValueRequired", "newValue is required"};
/// The expression.
inline constexpr Loc::TWording ReadingRunsCode{
    "Debugger.ReadingRunsCode",
    "Reading %s needs code to run in the debuggee (a function call or a property with an access method), so the "
    "evaluator delivers it asynchronously. This tool does not assign such an expression: Modify targets the last "
    "evaluated expression, and until the value arrives, another evaluation could move that target. For a property, "
    "call its setter with debug_evaluate and allowSideEffects=true (e.g. Self.SetLeft(100)), or assign the backing "
    "field (e.g. Self.FLeft) - that bypasses the setter."};
inline constexpr Loc::TWording NotAssignable{
    "Debugger.NotAssignable", "The expression is not assignable - the evaluator reports canModify=false: %s"};
/// The step (StepEvaluation and the two after it), then the evaluator's message.
inline constexpr Loc::TWording StepFailedEmpty{"Debugger.StepFailedEmpty",
                                               "%s failed (the expression could not be processed)"};
// With StepEvaluation and the message "type mismatch" this gives "Evaluation failed: type
// mismatch". Without a message it would end in a bare colon, which is the case StepFailedEmpty
// words.
inline constexpr Loc::TWording StepFailed{"Debugger.StepFailed", "%s failed: %s"};
/// The step, seconds.
inline constexpr Loc::TWording StepDeferred{
    "Debugger.StepDeferred",
    "%s has not completed within %s s. The evaluator had to run code in the debuggee for it (a function call, a "
    "property with an access method, a string assignment), and its result has not arrived. It may still arrive - "
    "until then the evaluator may report busy. If the code stopped at a breakpoint or an exception, see "
    "debug_get_call_stack and ide_list_dialogs."};
// The expression is not at fault: the same call can succeed once the earlier operation is done,
// for example one that StepDeferred reported as unfinished.
inline constexpr Loc::TWording EvaluatorBusy{"Debugger.EvaluatorBusy",
                                             "The evaluator is busy with another operation - try again shortly"};
inline constexpr Loc::TWording UnknownOutcome{"Debugger.UnknownOutcome", "Unknown evaluator result"};
// The three step names fill the first placeholder of StepFailed, StepFailedEmpty and StepDeferred.
// Being wordings themselves, they are listed in `Own` too, so that a bare "Modification" can be
// read back as well as the sentence around it.
inline constexpr Loc::TWording StepEvaluation{"Debugger.StepEvaluation", "Evaluation"};
inline constexpr Loc::TWording StepModification{"Debugger.StepModification", "Modification"};
inline constexpr Loc::TWording StepReadBack{"Debugger.StepReadBack", "Read-back"};

// The dash in this text is a long one, unlike the hyphens of the other wordings. A copy typed with
// a hyphen is a different text and would not fit.
inline constexpr Loc::TWording NoEventLogWindow{
    "Debugger.NoEventLogWindow",
    "TDebugLogView not found (IDE has no Event Log window — start a debug session at least once)"};
// Applies one step later than NoEventLogWindow: the window is there, but its tree was not found.
inline constexpr Loc::TWording NoLogTree{"Debugger.NoLogTree", "LogTree component not found on TDebugLogView"};
inline constexpr Loc::TWording LogTreeUnread{"Debugger.LogTreeUnread", "TDebugLogView.LogTree: %s"};

/// Seconds.
inline constexpr Loc::TWording StillBuilding{
    "Debugger.StillBuilding",
    "The build before the run is still running after %s s - nothing was cancelled. It continues in the IDE and keeps "
    "it reserved until it ends: calls that need the IDE answer busy meanwhile, and its progress dialog is acknowledged "
    "automatically. When the build succeeds, the program starts; the outcome is written to the Kelm tab of the IDE "
    "message window. Check the run with debug_list_threads or app_capture."};
/// The dialog, its handle.
inline constexpr Loc::TWording DialogHoldsIde{
    "Debugger.DialogHoldsIde",
    "The program was started, but a dialog holds the IDE: %s. Nothing was answered. If it is an error dialog of the "
    "IDE itself (an access violation, an internal error), it belongs to the user - report its text and do not click "
    "it. A message of the debugger about the program (an exception) can be answered with ide_click_dialog(handle %s, "
    "button)."};
// For a failed build that has no error count to show. BuildFailed needs a number, and "failed with
// 0 error(s)" would send the reader looking for errors that do not exist.
inline constexpr Loc::TWording BuildFailedSilently{
    "Debugger.BuildFailedSilently",
    "Error: the build before the run failed - no process was started. The IDE reported no compiler error; read the "
    "Build tab with ide_list_messages for the reason."};
// `TRunOutcome` marks a cancelled build as failed as well, so its `BuildCancelled` has to be
// looked at before its `BuildFailed` to choose this text.
inline constexpr Loc::TWording BuildCancelled{
    "Debugger.BuildCancelled", "Error: the build before the run was cancelled - no process was started."};
/// The number of errors.
inline constexpr Loc::TWording BuildFailed{
    "Debugger.BuildFailed", "Error: the build before the run failed with %s error(s) - no process was started."};
/// Seconds.
inline constexpr Loc::TWording NoProcess{
    "Debugger.NoProcess",
    "Error: no process was started within %s s - the program could not be started, or a build that ran in the "
    "background failed. The Event Log (ide_get_event_log) and the Build tab (ide_list_messages) hold the reason."};
/// What the IDE reported.
inline constexpr Loc::TWording StartRefused{
    "Debugger.StartRefused",
    "Error: the program was not started - the IDE reported \"%s\" while starting it, and no debug session or process "
    "came up. The Event Log (ide_get_event_log) holds the details."};
/// What the IDE reported, seconds.
inline constexpr Loc::TWording StartFailed{
    "Debugger.StartFailed",
    "Error: the program was not started - the IDE reported \"%s\" while starting it, and no process came up within "
    "%s s. A debug session that had just ended may still have been closing; start again once debug_list_threads "
    "shows no process. The Event Log (ide_get_event_log) holds the details."};
// Says that the application is up, so it is no failed start: running it again would meet
// AlreadyActive while the debugger is active.
inline constexpr Loc::TWording DetectionFailed{"Debugger.DetectionFailed",
                                               "Error: application started but result/window detection failed: %s"};

inline constexpr Loc::TWording NothingRunning{"Debugger.NothingRunning", "No application is currently running"};
// Shares its opening with NothingToPause and NoSessionForThreads. None of the three has a
// placeholder, so each fits just its own full text and their order among themselves does not
// matter.
inline constexpr Loc::TWording NothingToContinue{
    "Debugger.NothingToContinue",
    "No debug session active - nothing to continue (this tool does not start applications; use debug_run)"};
inline constexpr Loc::TWording NothingToPause{"Debugger.NothingToPause",
                                              "No debug session active - nothing to pause (start the app with "
                                              "debug_run first)"};
/// The state of the thread and the process.
inline constexpr Loc::TWording ContinueUnknown{
    "Debugger.ContinueUnknown",
    "Whether the process is halted could not be determined (%s) - nothing was done; check debug_list_threads"};
// Tells a session that ended during the wait from NothingToPause, where there was none to begin
// with.
inline constexpr Loc::TWording EndedWhilePausing{"Debugger.EndedWhilePausing",
                                                 "The debug process ended while waiting for the pause to take effect"};
// Names the missing action through its placeholder. A missing Run command has the fixed text of
// NoRunAction instead.
inline constexpr Loc::TWording NoAction{"Debugger.NoAction", "IDE action not available: %s"};

inline constexpr Loc::TWording NoProcessRunning{"Debugger.NoProcessRunning",
                                                "No process running (start debugging first)"};
inline constexpr Loc::TWording NoSessionForThreads{"Debugger.NoSessionForThreads",
                                                   "No debug session active (start the app with debug_run first)"};
inline constexpr Loc::TWording NoThread{"Debugger.NoThread", "Error: No current thread"};
// A thread may exist and still have no stack to show, as while the process runs; hence a wording
// apart from NoThread.
inline constexpr Loc::TWording NoCallStack{"Debugger.NoCallStack",
                                           "Error: No call stack available (process may be running)"};
/// The id asked for, the ids known.
inline constexpr Loc::TWording NoSuchThread{"Debugger.NoSuchThread",
                                            "No thread with id %s in the debugged process. Known thread ids: %s"};
inline constexpr Loc::TWording NoThreadAfterSwitch{"Debugger.NoThreadAfterSwitch",
                                                   "The IDE reports no current thread after the switch"};
/// The thread current, the one asked for.
inline constexpr Loc::TWording SwitchIgnored{
    "Debugger.SwitchIgnored", "The IDE did not accept the switch - current thread is still %s (requested %s)"};
inline constexpr Loc::TWording ThreadIdRequired{"Debugger.ThreadIdRequired",
                                                "threadId parameter is required (take it from debug_list_threads)"};
// The value stands in quotes, so an empty one remains visible as got "" and a negative one as got
// "-3".
inline constexpr Loc::TWording ThreadIdNotANumber{"Debugger.ThreadIdNotANumber",
                                                  "threadId must be a positive whole number, got \"%s\""};

/// Each text is read by the first wording that fits: the frames around other texts first, then the longer before the
/// shorter, which a longer text could also fit.
inline constexpr Loc::TWording Own[] = {
    StepDeferred,       StepFailedEmpty,     ReadingRunsCode,       StillBuilding,       DialogHoldsIde,
    StartFailed,        NoProcess,           StartRefused,          BuildFailedSilently, BuildCancelled,
    HostPackage,        ContinueUnknown,     NothingToContinue,     NoEventLogWindow,    BuildFailed,
    NothingToPause,     AlreadyActive,       NoActiveConfiguration, SwitchIgnored,       NotAssignable,
    EndedWhilePausing,  NoSuchThread,        DetectionFailed,       EvaluatorBusy,       ThreadIdRequired,
    NoRunParams,        NoSessionForThreads, NoCallStack,           ThreadIdNotANumber,  NoThreadAfterSwitch,
    NoLogTree,          NoProcessRunning,    NothingRunning,        NoBreakpointCreated, NoBreakpointAt,
    NoAction,           FileNameRequired,    LogTreeUnread,         UnknownOutcome,      NoThread,
    ExpressionRequired, NewValueRequired,    StepModification,      StepEvaluation,      StepReadBack,
    NoRunAction};
/// With the debugger look-ups that the tools share, the guard of the build before a run, and the server's wordings,
/// whose "Error: %s" frames many of them. The evaluator's "%s failed: %s" comes after all but the server's, since it
/// would also fit the other texts that say what failed ("Capture failed: ...").
inline constexpr Loc::TWording EvaluatorFailed[] = {StepFailed};
// The order decides which wording reads a text. "Error: No current thread" is found in `Own` as
// NoThread before the server's frame "Error: %s" could take it, and "Evaluation failed: x" reaches
// StepFailed only after `Own` and the shared lists had their turn. A new wording can be read back
// only once it is entered in `Own` or in another of the joined lists.
inline constexpr auto All = Loc::Joined(Own, DebugErrors::All, BuildGuardErrors::All, IdeErrors::All, WindowErrors::All,
                                        EvaluatorFailed, RefusalWordings::All);

} // namespace DebuggerErrors

/// An error of a debugger tool, as agents read it, in the Kelm tab's language beside the English.
Loc::TBilingual DebuggerErrorText(std::string_view AEnglish);

} // namespace Kelm::Mcp
