// What the debugger reads: a program's debug information, and gdb's records.
#include "fuzz/Targets.h"
#include "workbench/debugger/gdb/MiRecord.h"
#include "workbench/debugger/symbols/DwarfReader.h"
#include "workbench/debugger/symbols/ProgramSymbols.h"

#include <set>

namespace Kelm::Fuzz {
namespace {

using namespace Debug;

/// The types of a symbol table point only into it, and the ancestors of a class come to an end.
void CheckTypes(const TModuleSymbols& ASymbols)
{
    std::set<const TType*> own{nullptr};
    for (const auto& type : ASymbols.Types)
        own.insert(&type);
    const auto owned = [&](const TType* AType) { return own.contains(AType); };
    for (const auto& type : ASymbols.Types) {
        Require(owned(type.Target) && owned(type.Index) && owned(type.Parent), "a type points outside the table");
        // The evaluator follows a class's ancestors to the end.
        std::size_t ancestors = 0;
        for (const auto* parent = type.Parent; parent; parent = parent->Parent)
            Require(++ancestors <= ASymbols.Types.size(), "a class is its own ancestor");
    }
}

/// An ELF file whose sections hold DWARF, read as the debugger reads a module.
void Dwarf(std::string_view AInput)
{
    TModuleSymbols symbols;
    ReadPascalDwarfImage(std::string(AInput), 0x10000, symbols);
    CheckTypes(symbols);
    for (const auto& [start, routine] : symbols.RoutineAt)
        Require(routine->Start == start, "a routine is listed under another start");
    for (const auto& routine : symbols.Routines)
        ReadableSymbolName(routine.Name);
}

/// Lines of gdb's machine interface, and a text of the input quoted and read back.
void Mi(std::string_view AInput)
{
    for (const auto& line : Split(AInput, '\n')) {
        const auto record = ParseMiRecord(line);
        if (!record)
            continue;
        Require(record->Kind == line.front(), "a record of another kind");
        for (const auto& member : record->Results.Members())
            if (member.Value.IsString())
                MiNumber(member.Value);
    }
    const auto quoted = ParseMiRecord("^done,msg=" + QuoteMi(AInput));
    Require(quoted && quoted->Results["msg"].AsString() == AInput, "a quoted text reads back differently");
}

} // namespace

TTargets DebuggerTargets()
{
    return {{"dwarf", Dwarf}, {"mi", Mi}};
}

} // namespace Kelm::Fuzz
