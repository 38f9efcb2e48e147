// How the look-ups of the debugger that several tool families share word their errors. Agents read the English that
// `Format` makes of a wording; the Kelm tab reads it back in its own language through the family's table, which takes
// these in. Any thread.
#pragma once

#include "common/ide/Kelm.OTAHelper.Loc.h"

namespace Kelm::Mcp::DebugErrors {

inline constexpr Loc::TWording NoDebuggerServices{"DebugError.NoDebuggerServices",
                                                  "IOTADebuggerServices not available"};
/// The number of processes.
inline constexpr Loc::TWording NoneCurrent{
    "DebugError.NoneCurrent",
    "the debugger runs %s processes and none of them is the current one (the IDE drops the current process when the "
    "active project changes) - make one of them current in the IDE's Threads window (View > Debug Windows > Threads), "
    "then retry."};
inline constexpr Loc::TWording NoSessionToHalt{"DebugError.NoSessionToHalt",
                                               "No debug session active (run the app and stop at a breakpoint first)"};
inline constexpr Loc::TWording NoCurrentThread{"DebugError.NoCurrentThread", "No current thread"};
/// The state of the thread and the process ("thread runnable, process psRunning").
inline constexpr Loc::TWording RunningWhileStepping{
    "DebugError.RunningWhileStepping",
    "Process is running, not paused (%s) - stepping requires a halt at a breakpoint"};
inline constexpr Loc::TWording Running{
    "DebugError.Running",
    "Process is running, not paused (%s) - this requires a halt at a breakpoint (use debug_pause to halt it)"};
inline constexpr Loc::TWording HaltUnknownWhileStepping{
    "DebugError.HaltUnknownWhileStepping",
    "Whether the process is halted could not be determined (%s) - stepping requires a halt at a breakpoint; check "
    "debug_list_threads"};
inline constexpr Loc::TWording HaltUnknown{
    "DebugError.HaltUnknown",
    "Whether the process is halted could not be determined (%s) - this requires a halt at a breakpoint; check "
    "debug_list_threads"};
/// The program and its state, the seconds waited.
inline constexpr Loc::TWording SessionNotClosed{
    "DebugError.SessionNotClosed",
    "The debugged process (%s) has ended, but the IDE has not closed its debug session within %s s. debug_stop closes "
    "it; then retry."};
/// The program and its state.
inline constexpr Loc::TWording SessionActive{
    "DebugError.SessionActive", "Debugger is active (%s). Stop the debugger first (debug_stop), then retry."};

inline constexpr Loc::TWording All[] = {
    NoneCurrent,          SessionNotClosed, HaltUnknownWhileStepping, HaltUnknown,        Running,
    RunningWhileStepping, SessionActive,    NoSessionToHalt,          NoDebuggerServices, NoCurrentThread};

} // namespace Kelm::Mcp::DebugErrors
