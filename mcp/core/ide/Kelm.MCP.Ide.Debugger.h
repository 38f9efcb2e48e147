// What state the IDE's debugger is in, with the texts that tell an agent what to do about it. Main thread only unless
// noted.
#pragma once

#include "mcp/core/ide/Kelm.MCP.App.Debuggee.h"
#include "platform/runtime/Json.h"

namespace Kelm::Mcp {

std::string ThreadStateName(TOTAThreadState AState);
/// The enumerator's own name, such as "psStopped".
std::string ProcessStateIdentifier(TOTAProcessState AState);

enum THaltState { hsHalted, hsRunning, hsUnknown };

struct THaltVerdict
{
    THaltState State = hsUnknown;
    std::string Description;
};

/// AThread may be null.
THaltVerdict DebugHaltState(const IOTAProcess& AProcess, const IOTAThread* AThread);

std::string NoCurrentProcessText(const TDebugProcessLookup& ALookup, std::string_view ADefault);
/// Empty unless the process was taken from the debugger's list.
std::string ProcessLookupNote(const TDebugProcessLookup& ALookup);
/// Adds the note as "debugProcessNote", unless it is empty.
void AddLookupNote(TJson& AAnswer, const std::string& ANote);

// These throw `EInvalidOpException` with the reason, which the dispatcher answers with "Error: " in front.
TRef<IOTADebuggerServices> RequireDebugger();
TDebugProcessLookup RequireDebugProcess(std::string_view AWithoutSession, bool ARestore = false);

struct THaltedThread
{
    TDebugProcessLookup Lookup;
    TRef<IOTAThread> Thread;
};

enum THaltPurpose { hpInspect, hpStep };

/// The current thread of a halted process. A step also makes a dropped process the current one again.
THaltedThread RequireHaltedThread(THaltPurpose APurpose = hpInspect);

bool IsDebuggerActive();
/// Any thread.
bool IsDebuggerActiveSync();

enum TDebugSessionState { dssNone, dssActive, dssEnded };

struct TDebugSession
{
    /// `dssEnded`: the process is gone, but the IDE still has its session.
    TDebugSessionState State = dssNone;
    std::string Detail;
};

TDebugSession DebugSessionOf(const IOTAProcess& AProcess);
TDebugSession DebugSessionStateNow();
/// Worker thread. Gives an ended session time to close, and returns the state after that.
TDebugSession WaitForNoDebugSession();
/// Why a tool that builds, cleans or starts the program does not run during that session.
std::string DebugSessionRefusal(const TDebugSession& ASession);

} // namespace Kelm::Mcp
