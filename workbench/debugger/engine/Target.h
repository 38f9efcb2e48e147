// The debugged process as the engine's parts see it: gdb controls it, its memory and symbols are read directly.
// Threads go by gdb's numbers here. For the session's worker thread.
#pragma once

#include "platform/os/ProcessFacts.h"
#include "workbench/debugger/gdb/Gdb.h"
#include "workbench/debugger/symbols/Unwinder.h"

namespace Kelm::Debug {

// gdb's numbers for x86-64.
enum TRegister { rgSecondArgument = 4, rgFirstArgument = 5, rgFramePointer = 6, rgStackPointer = 7, rgPc = 16 };

// The buffer through which the run-time library jumps to an exception's handler.
inline constexpr size_t JumpBufferSize = 64;
inline constexpr uint64_t JumpBufferStackPointer = 48;
inline constexpr uint64_t JumpBufferPc = 56;

/// The signal of a stop that `TTarget::Interrupt` asked for.
bool IsInterrupt(std::string_view ASignal);

class TTarget
{
public:
    TTarget(TGdb& AGdb, int AProcessId)
        : Gdb(AGdb), ProcessId(AProcessId), Process(AProcessId), Memory(AProcessId), Symbols(AProcessId)
    {}

    // These two need a halted process.
    uint64_t Register(int AThread, TRegister ARegister);
    /// Read once for each halt.
    const TFrames& Frames(int AThread);
    /// For a halt that is to be shown from another place than where the thread stands.
    void ReplaceFrames(int AThread, TFrames AFrames) { FFrames[AThread] = std::move(AFrames); }
    void ForgetFrames() { FFrames.clear(); }

    /// The number of a new breakpoint. ALocation is in gdb's syntax, with anything from outside quoted.
    int InsertBreakpoint(const std::string& ALocation);
    void DeleteBreakpoint(int ANumber);
    void Continue() { Gdb.Execute("-exec-continue"); }
    /// Halts the running process with a SIGINT to one of its threads, AThread if given (by the system's id), also one
    /// that blocks SIGINT, as a program that must not be disturbed may do: SIGSTOP cannot be blocked, and the debugger
    /// keeps it from the program. Any thread.
    void Interrupt(std::optional<int> AThread = {}) const;

    TGdb& Gdb;
    const int ProcessId;
    /// Signals go through this, never through the id: gdb collects the process, and its id is free from then on.
    const TProcessHandle Process;
    TProcessMemory Memory;
    TProgramSymbols Symbols;

private:
    std::map<int, TFrames> FFrames;
};

} // namespace Kelm::Debug
