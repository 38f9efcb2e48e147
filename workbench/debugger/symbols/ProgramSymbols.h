// The modules of a running process, and what their files say about an address or a name. A module is read when it is
// first asked about. One thread at a time.
#pragma once

#include "workbench/debugger/symbols/Symbols.h"

#include <memory>

namespace Kelm::Debug {

struct TSourcePosition
{
    std::string File;
    int Line = 0;

    explicit operator bool() const { return Line > 0; }
    bool operator==(const TSourcePosition&) const = default;
};

/// A routine as the linker knows it; there is one for code without debug information too.
struct TLinkerSymbol
{
    std::string Name;
    uint64_t Start = 0;
};

/// How to get from a frame to its caller's. The base is the stack pointer as it was before the call.
struct TFrameRule
{
    bool BaseFromFramePointer = false;
    int64_t BaseOffset = 8;
    /// Where the caller's frame pointer is kept, counted from the base; nothing while it is still in its register.
    std::optional<int64_t> SavedFramePointer;
};

class TProgramSymbols
{
public:
    explicit TProgramSymbols(int AProcessId);
    ~TProgramSymbols();

    /// The process has loaded or unloaded a library.
    void ModulesChanged();

    bool IsMapped(uint64_t AAddress);
    const TRoutine* RoutineAt(uint64_t AAddress);
    TSourcePosition PositionAt(uint64_t AAddress);
    std::optional<TLinkerSymbol> SymbolAt(uint64_t AAddress);
    /// From the module's unwind tables, which only code in other languages has.
    std::optional<TFrameRule> FrameRuleAt(uint64_t AAddress);

    // Names are looked up in the module that holds ANear.
    std::vector<const TUnit*> UnitsNear(uint64_t ANear);
    /// The start of the routine with that linker name, in any letter case; 0 without one.
    uint64_t FindSymbol(uint64_t ANear, std::string_view AName);

private:
    struct TModule;
    struct TState;

    TModule* ModuleAt(uint64_t AAddress);

    std::unique_ptr<TState> FState;
};

/// "CLASSES.TTHREAD.WAITFOR" for the linker's name of that method; a C++ name as it is written, with its parameters;
/// other languages' names stay as they are.
std::string ReadableSymbolName(std::string_view AName);

} // namespace Kelm::Debug
