// Reads Free Pascal's DWARF 3. gdb reads it too, but loses what evaluating needs: which class a method belongs to,
// which parameters are passed by reference, and where a string variable itself lies. Private to this folder.
#pragma once

#include "workbench/debugger/symbols/Symbols.h"

#include <elfutils/libdw.h>

#include <deque>

namespace Kelm::Debug {

struct TModuleSymbols
{
    std::deque<TType> Types;
    std::deque<TRoutine> Routines;
    std::deque<TUnit> Units;
    /// Those with code, by their start.
    std::map<uint64_t, const TRoutine*> RoutineAt;
};

/// ABias is added to every address. Units in other languages are passed over.
void ReadPascalDwarf(Dwarf* ADwarf, uint64_t ABias, TModuleSymbols& ASymbols);

} // namespace Kelm::Debug
