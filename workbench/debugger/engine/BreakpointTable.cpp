#include "workbench/debugger/engine/BreakpointTable.h"

#include <fmt/format.h>

#include <algorithm>

namespace Kelm::Debug {

namespace {

int NumberOf(const TJson& ABreakpoint)
{
    return static_cast<int>(MiNumber(ABreakpoint["number"]));
}

} // namespace

TBreakpointTable::TBreakpointTable(TGdb& AGdb)
    : FGdb(AGdb), FRaise(NumberOf(Insert("--function fpc_raiseexception"))),
      FJump(NumberOf(Insert("--function fpc_longjmp")))
{}

TJson TBreakpointTable::Insert(const std::string& ALocation)
{
    try {
        // -f keeps it pending while no loaded module has the place.
        return FGdb.Execute("-break-insert -f " + ALocation)["bkpt"];
    } catch (const EGdbError&) {
        return {};
    }
}

void TBreakpointTable::Set(const TBreakpointSpec& ASpec)
{
    Remove(ASpec.Id);
    const auto inserted =
        Insert(fmt::format("{}--source {} --line {}", ASpec.Enabled ? "" : "-d ", QuoteMi(ASpec.File), ASpec.Line));
    FEntries[ASpec.Id] = {ASpec, NumberOf(inserted)};
    Update(inserted);
}

void TBreakpointTable::Remove(int AId)
{
    if (const auto entry = FEntries.extract(AId); entry && entry.mapped().Number != 0)
        FGdb.Execute(fmt::format("-break-delete {}", entry.mapped().Number));
}

void TBreakpointTable::Update(const TJson& ABreakpoint)
{
    for (auto& [id, entry] : FEntries) {
        if (entry.Number != NumberOf(ABreakpoint))
            continue;
        entry.Addresses = {MiNumber(ABreakpoint["addr"])};
        for (const auto& location : ABreakpoint["locations"].Items())
            entry.Addresses.insert(MiNumber(location["addr"]));
        // What "<PENDING>" and "<MULTIPLE>" read as.
        entry.Addresses.erase(0);
        // gdb moves a breakpoint from a line without code to the next one with code, even into another routine. The
        // breakpoint stays where it was set, where nothing can reach it. A move past a routine's entry code is no
        // such move: the line of its "begin" has code.
        if (!entry.Addresses.empty() && !PlacedOnLine(ABreakpoint, entry.Spec.Line) &&
            !HasCode(entry.Spec.File, entry.Spec.Line)) {
            FGdb.Execute(fmt::format("-break-delete {}", entry.Number));
            entry = {entry.Spec};
        }
    }
}

bool TBreakpointTable::PlacedOnLine(const TJson& ABreakpoint, int ALine)
{
    const auto onLine = [ALine](const TJson& ALocation) { return MiNumber(ALocation["line"]) == uint64_t(ALine); };
    return onLine(ABreakpoint) || std::ranges::any_of(ABreakpoint["locations"].Items(), onLine);
}

bool TBreakpointTable::HasCode(const std::string& AFile, int ALine)
{
    auto known = FCodeLines.find(AFile);
    if (known == FCodeLines.end()) {
        std::set<int> lines;
        try {
            const auto reply = FGdb.Execute("-symbol-list-lines " + QuoteMi(AFile));
            for (const auto& line : reply["lines"].Items())
                lines.insert(static_cast<int>(MiNumber(line["line"])));
        } catch (const EGdbError&) {
            // Where gdb cannot list them, the lines are taken as it placed the breakpoint.
            return true;
        }
        known = FCodeLines.emplace(AFile, std::move(lines)).first;
    }
    return known->second.contains(ALine);
}

std::set<int> TBreakpointTable::ValidIds() const
{
    std::set<int> ids;
    for (const auto& [id, entry] : FEntries)
        if (!entry.Addresses.empty())
            ids.insert(id);
    return ids;
}

std::vector<TBreakpointSpec> TBreakpointTable::At(uint64_t AAddress) const
{
    std::vector<TBreakpointSpec> found;
    for (const auto& [id, entry] : FEntries)
        if (entry.Spec.Enabled && entry.Addresses.contains(AAddress))
            found.push_back(entry.Spec);
    return found;
}

void TBreakpointTable::Switch(const std::string& ACommand)
{
    std::set<int> numbers{FRaise, FJump};
    for (const auto& [id, entry] : FEntries)
        if (entry.Spec.Enabled)
            numbers.insert(entry.Number);
    numbers.erase(0);
    if (!numbers.empty())
        FGdb.Execute(fmt::format("{} {}", ACommand, fmt::join(numbers, " ")));
}

} // namespace Kelm::Debug
