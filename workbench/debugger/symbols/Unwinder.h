// Walks a halted thread's stack. gdb loses its way in the run-time library, which has neither frame pointers nor
// unwind tables, and that is where a paused or deadlocked thread stands. Free Pascal's prologues are regular enough
// to be read instead.
#pragma once

#include "platform/os/ProcessFacts.h"
#include "workbench/debugger/symbols/ProgramSymbols.h"

namespace Kelm::Debug {

struct TFrame
{
    /// In a caller's frame, where the call returns to; in the frame that a signal interrupted, where it did.
    uint64_t Pc = 0;
    uint64_t StackPointer = 0;
    uint64_t FramePointer = 0;

    /// Identifies the frame for as long as it lives, and grows from callee to caller.
    uint64_t Base = 0;
    /// Both are empty in code without debug information.
    const TRoutine* Routine = nullptr;
    TSourcePosition Position{};
};

using TFrames = std::vector<TFrame>;

/// The innermost frame first, of which ATop holds the three registers. Never empty.
TFrames Unwind(TFrame ATop, TProgramSymbols& ASymbols, const TProcessMemory& AMemory);

/// 0 if none has source.
size_t FirstFrameWithSource(const TFrames& AFrames);

/// "TInvoice.Add"; without debug information the linker's name, or else the address.
std::string RoutineName(const TFrame& AFrame, TProgramSymbols& ASymbols);

} // namespace Kelm::Debug
