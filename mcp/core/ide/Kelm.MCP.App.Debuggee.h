// Which process the IDE is debugging. The noted id and the count are for any thread, the rest for the main thread.
#pragma once

#include "platform/ide/Debugger.h"

namespace Kelm::Mcp {

void NoteDebuggeeStarted(uint32_t APid);
/// Forgets the id only if it is the noted one.
void NoteDebuggeeEnded(uint32_t APid);
/// 0 when none is noted.
uint32_t DebuggeePid();
/// How many processes have started; a tool that starts one compares it before and after.
int DebuggeeRunCount();

struct TDebugProcessLookup
{
    TRef<IOTAProcess> Process;
    /// The IDE had no current process, so the only one of its list was taken.
    bool FromList = false;
    /// It was then made the current one again.
    bool Restored = false;
    /// The length of that list; counted only without a current process.
    int Candidates = 0;
};

/// An IDE may drop its current process when the active project changes. ADebugger may be null.
TDebugProcessLookup LookupDebugProcess(IOTADebuggerServices* ADebugger, bool ARestore);
TDebugProcessLookup LookupIdeDebugProcess(bool ARestore);

/// The process's id, or 0 if that id does not belong to its program at the moment.
uint32_t ValidatedOSProcessId(const IOTAProcess* AProcess);
/// The noted id, brought in line with the debugger first; 0 when there is none.
uint32_t GetDebuggeeOSProcessId();

} // namespace Kelm::Mcp
