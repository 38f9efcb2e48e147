// The session's breakpoints as gdb has them: the user's, and two in the run-time library. Conditions are not gdb's
// business; the engine evaluates them at each hit. For the session's worker thread.
#pragma once

#include "workbench/debugger/engine/SessionTypes.h"
#include "workbench/debugger/gdb/Gdb.h"

#include <map>
#include <set>

namespace Kelm::Debug {

class TBreakpointTable
{
public:
    explicit TBreakpointTable(TGdb& AGdb);

    /// Adds it, or replaces the one with its id.
    void Set(const TBreakpointSpec& ASpec);
    void Remove(int AId);
    /// gdb has changed a breakpoint, as it does when a library brings its code.
    void Update(const TJson& ABreakpoint);
    /// The ids of those that the process has code for.
    std::set<int> ValidIds() const;

    /// Every exception is raised through one routine, and every handler is reached through another.
    bool IsRaise(int ANumber) const { return ANumber == FRaise; }
    bool IsJumpToHandler(int ANumber) const { return ANumber == FJump; }
    /// The user's enabled ones at that address. gdb names only one of them when it stops.
    std::vector<TBreakpointSpec> At(uint64_t AAddress) const;

    /// While code runs for an evaluation, nothing may stop it.
    void Suspend() { Switch("-break-disable"); }
    void Resume() { Switch("-break-enable"); }

private:
    struct TEntry
    {
        TBreakpointSpec Spec;
        /// 0 if gdb refused it.
        int Number = 0;
        std::set<uint64_t> Addresses{};
    };

    TJson Insert(const std::string& ALocation);
    void Switch(const std::string& ACommand);
    /// Whether gdb put one of its places on that line.
    static bool PlacedOnLine(const TJson& ABreakpoint, int ALine);
    /// Whether the line of that source file has code, as the line table of its unit says.
    bool HasCode(const std::string& AFile, int ALine);

    TGdb& FGdb;
    const int FRaise;
    const int FJump;
    std::map<int, TEntry> FEntries;
    std::map<std::string, std::set<int>> FCodeLines;
};

} // namespace Kelm::Debug
