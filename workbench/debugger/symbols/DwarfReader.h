// Reads Free Pascal's DWARF 3. gdb reads it too, but loses what evaluating needs: which class a method belongs to,
// which parameters are passed by reference, and where a string variable itself lies. Private to this folder.
#pragma once

#include "workbench/debugger/symbols/Symbols.h"

#include <deque>
#include <string>

struct Dwarf; // the library's handle; its header stays with the reader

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
/// The same for a module's file as bytes. An image that is no ELF file, or has no debug information, adds nothing.
void ReadPascalDwarfImage(std::string AImage, uint64_t ABias, TModuleSymbols& ASymbols);

} // namespace Kelm::Debug
