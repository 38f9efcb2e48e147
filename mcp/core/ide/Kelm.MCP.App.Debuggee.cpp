/*
 * Notes the id of the debugged process and counts the starts in two atomics, and finds the process
 * through the debugger. GetDebuggeeOSProcessId joins the two: it corrects the noted id from a
 * lookup that leaves the IDE's current process alone.
 */
#include "mcp/core/ide/Kelm.MCP.App.Debuggee.h"

#include "platform/ide/IdeServices.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/os/ProcessFacts.h"
#include "platform/runtime/Text.h"

namespace Kelm::Mcp {

namespace {

std::atomic<uint32_t> NotedPid = 0;
std::atomic<int> RunCount = 0;

} // namespace

void NoteDebuggeeStarted(uint32_t APid)
{
    NotedPid = APid;
    ++RunCount;
}

void NoteDebuggeeEnded(uint32_t APid)
{
    // One atomic step: a late end of process 100 cannot erase 200, noted by a newer start.
    NotedPid.compare_exchange_strong(APid, 0);
}

uint32_t DebuggeePid()
{
    return NotedPid;
}

int DebuggeeRunCount()
{
    return RunCount;
}

TDebugProcessLookup LookupDebugProcess(IOTADebuggerServices* ADebugger, bool ARestore)
{
    TDebugProcessLookup lookup;
    if (!ADebugger)
        return lookup;
    lookup.Process = ADebugger->GetCurrentProcess();
    if (lookup.Process)
        return lookup;

    lookup.Candidates = ADebugger->GetProcessCount();
    // With several processes the choice would be a guess, so Process stays null and Candidates
    // tells why.
    if (lookup.Candidates == 1)
        lookup.Process = ADebugger->GetProcess(0);
    lookup.FromList = bool(lookup.Process);
    if (lookup.FromList && ARestore) {
        ADebugger->SetCurrentProcess(*lookup.Process);
        lookup.Restored = bool(ADebugger->GetCurrentProcess());
    }
    return lookup;
}

TDebugProcessLookup LookupIdeDebugProcess(bool ARestore)
{
    return LookupDebugProcess(IdeService<IOTADebuggerServices>().Get(), ARestore);
}

uint32_t ValidatedOSProcessId(const IOTAProcess* AProcess)
{
    if (!AProcess)
        return 0;
    const auto pid = AProcess->GetOSProcessId();
    const auto image = ProcessImagePath(static_cast<int>(pid));
    const auto exe = AProcess->GetExeName();
    // The system names the file behind a symbolic link.
    const bool matches = SameText(ExtractFileName(image), ExtractFileName(exe)) || SameFile(image, exe);
    // Without an image path there is nothing to compare the program with, so the id is not
    // confirmed.
    return !image.empty() && matches ? pid : 0;
}

uint32_t GetDebuggeeOSProcessId()
{
    if (const auto debugger = IdeService<IOTADebuggerServices>()) {
        const auto lookup = LookupDebugProcess(debugger.Get(), false);
        // A found process only fills an empty note, an empty list clears it, and several
        // candidates leave it as it is.
        if (lookup.Process ? NotedPid == 0 : lookup.Candidates == 0)
            NotedPid = ValidatedOSProcessId(lookup.Process.Get());
    }
    return NotedPid;
}

} // namespace Kelm::Mcp
