/*
 * Answers what the modules of a running process know about an address or a name, with libdwfl
 * supplying mappings, line tables, linker symbols and unwind tables. Each query of the class goes
 * through `ModuleAt`, which lists the process's mappings anew after `ModulesChanged` and builds a
 * `TModule` at the first question about a module. Address lookups then take the last entry that
 * starts at or before the address and check its end where one is known. Pointers handed out lead
 * into modules that the state keeps until it is destroyed.
 */
#include "workbench/debugger/symbols/ProgramSymbols.h"

#include "platform/os/Path.h"
#include "platform/runtime/Demangle.h"
#include "workbench/debugger/symbols/DwarfReader.h"

#include <dwarf.h>
#include <elfutils/libdwfl.h>

namespace Kelm::Debug {

namespace {

// DWARF's numbers.
constexpr unsigned FramePointerRegister = 6;
constexpr unsigned StackPointerRegister = 7;

/// Only what is in a module's own file counts; the library's own search would also ask servers.
int FindNoDebugFile(Dwfl_Module*, void**, const char*, Dwarf_Addr, const char*, const char*, GElf_Word, char**)
{
    return -1;
}

constexpr Dwfl_Callbacks Callbacks{dwfl_linux_proc_find_elf, FindNoDebugFile, nullptr, nullptr};

// The first key above the address is one too far, so the entry before it is the candidate: with
// starts 0x100 and 0x200, 0x1FF finds 0x100 and 0xFF finds nothing. Where the entry ends is for
// the caller to check.
template <typename TValue>
const std::pair<const uint64_t, TValue>* LastAtOrBefore(const std::map<uint64_t, TValue>& AMap, uint64_t AAddress)
{
    const auto after = AMap.upper_bound(AAddress);
    return after == AMap.begin() ? nullptr : &*std::prev(after);
}

std::optional<int64_t> SavedFramePointerOf(Dwarf_Frame* AFrame)
{
    Dwarf_Op storage[3];
    Dwarf_Op* operations;
    size_t count;
    // A register saved in the frame is described by two operations: take the frame's base, then
    // add an offset. Other descriptions give nothing.
    if (dwarf_frame_register(AFrame, FramePointerRegister, storage, &operations, &count) != 0 || count != 2 ||
        operations[1].atom != DW_OP_plus_uconst)
        return std::nullopt;
    // The library's number is unsigned; an offset of -16 arrives as 2^64 - 16, and the cast turns
    // it back.
    return static_cast<int64_t>(operations[1].number);
}

} // namespace

struct TProgramSymbols::TModule
{
    explicit TModule(Dwfl_Module* AHandle) : Handle(AHandle)
    {
        Dwarf_Addr bias;
        if (Dwarf* dwarf = dwfl_module_getdwarf(Handle, &bias))
            ReadPascalDwarf(dwarf, bias, Pascal);
        // Symbol 0 is ELF's empty one. Without a symbol table the count is -1 and the loop does
        // not run. Where several symbols share an address or a name, `emplace` keeps the first.
        for (int index = 1, count = dwfl_module_getsymtab(Handle); index < count; ++index) {
            GElf_Sym symbol;
            GElf_Addr address;
            const char* name = dwfl_module_getsym_info(Handle, index, &symbol, &address, nullptr, nullptr, nullptr);
            if (name && GELF_ST_TYPE(symbol.st_info) == STT_FUNC && symbol.st_shndx != SHN_UNDEF) {
                SymbolAt.emplace(address, std::pair(name, symbol.st_size));
                SymbolByName.emplace(name, address);
            }
        }
    }

    Dwfl_Module* Handle;
    TModuleSymbols Pascal;
    /// The name and the size, which Free Pascal leaves at 0.
    std::map<uint64_t, std::pair<std::string, uint64_t>> SymbolAt;
    TByName<uint64_t> SymbolByName;
};

struct TProgramSymbols::TState
{
    int ProcessId;
    std::unique_ptr<Dwfl, decltype(&dwfl_end)> Session{dwfl_begin(&Callbacks), dwfl_end};
    bool Stale = true;
    /// Unloaded ones stay, because frames may still point to their symbols.
    std::deque<TModule> Modules{};
};

TProgramSymbols::TProgramSymbols(int AProcessId) : FState(new TState{AProcessId}) {}

TProgramSymbols::~TProgramSymbols() = default;

void TProgramSymbols::ModulesChanged()
{
    FState->Stale = true;
}

TProgramSymbols::TModule* TProgramSymbols::ModuleAt(uint64_t AAddress)
{
    Dwfl* session = FState->Session.get();
    // However many libraries came or went since the last query, one report covers them. Modules
    // that are not reported again are dropped by the library at the end of the report.
    if (std::exchange(FState->Stale, false)) {
        dwfl_report_begin(session);
        dwfl_linux_proc_report(session, FState->ProcessId);
        dwfl_report_end(session, nullptr, nullptr);
    }
    Dwfl_Module* handle = dwfl_addrmodule(session, AAddress);
    void** ours;
    Dwarf_Addr start, end;
    // The range is checked here too, with the end exclusive, so that an address outside the module
    // counts as unmapped.
    if (!dwfl_module_info(handle, &ours, &start, &end, nullptr, nullptr, nullptr, nullptr) || AAddress < start ||
        AAddress >= end)
        return nullptr;
    // The library keeps one pointer per module for its user, null until we set it. It may point
    // into the deque, because `emplace_back` there does not move the elements.
    if (!*ours)
        *ours = &FState->Modules.emplace_back(handle);
    return static_cast<TModule*>(*ours);
}

bool TProgramSymbols::IsMapped(uint64_t AAddress)
{
    return ModuleAt(AAddress) != nullptr;
}

const TRoutine* TProgramSymbols::RoutineAt(uint64_t AAddress)
{
    const auto* module = ModuleAt(AAddress);
    const auto* entry = module ? LastAtOrBefore(module->Pascal.RoutineAt, AAddress) : nullptr;
    // The entry found is only the nearest start; an address in a gap behind that routine belongs
    // to none.
    return entry && AAddress < entry->second->End ? entry->second : nullptr;
}

TSourcePosition TProgramSymbols::PositionAt(uint64_t AAddress)
{
    const auto* routine = RoutineAt(AAddress);
    // Code that the compiler adds has line 0; like gdb, we count it to the line before.
    for (uint64_t address = AAddress; routine && address >= routine->Start; --address) {
        auto* entry = dwfl_module_getsrc(ModuleAt(AAddress)->Handle, address);
        int line = 0;
        const char* file = dwfl_lineinfo(entry, &address, &line, nullptr, nullptr, nullptr);
        if (!file)
            break;
        const char* folder = dwfl_line_comp_dir(entry);
        if (line > 0)
            return {ExpandFileName(CombinePath(folder ? folder : "", file)), line};
    }
    return {};
}

std::optional<TLinkerSymbol> TProgramSymbols::SymbolAt(uint64_t AAddress)
{
    const auto* module = ModuleAt(AAddress);
    const auto* entry = module ? LastAtOrBefore(module->SymbolAt, AAddress) : nullptr;
    if (!entry)
        return std::nullopt;
    const auto& [name, size] = entry->second;
    // A size of 0 means that the end is unknown, and the symbol then reaches up to the next one.
    if (size != 0 && AAddress >= entry->first + size)
        return std::nullopt;
    return TLinkerSymbol{name, entry->first};
}

std::optional<TFrameRule> TProgramSymbols::FrameRuleAt(uint64_t AAddress)
{
    const auto* module = ModuleAt(AAddress);
    Dwarf_Addr bias;
    Dwarf_CFI* tables = module ? dwfl_module_eh_cfi(module->Handle, &bias) : nullptr;
    Dwarf_Frame* frame;
    // The tables count addresses without the load bias, which is set only if there are tables;
    // hence the order of the two tests.
    if (!tables || dwarf_cfi_addrframe(tables, AAddress - bias, &frame) != 0)
        return std::nullopt;
    const std::unique_ptr<Dwarf_Frame, decltype(&std::free)> owner(frame, std::free);

    Dwarf_Op* base;
    size_t count;
    // Only a base of the form "register plus offset" fits `TFrameRule`. Stack pointer + 16, for
    // example, becomes {false, 16}.
    if (dwarf_frame_cfa(frame, &base, &count) != 0 || count != 1 || base->atom != DW_OP_bregx ||
        (base->number != FramePointerRegister && base->number != StackPointerRegister))
        return std::nullopt;
    return TFrameRule{base->number == FramePointerRegister, static_cast<int64_t>(base->number2),
                      SavedFramePointerOf(frame)};
}

std::vector<const TUnit*> TProgramSymbols::UnitsNear(uint64_t ANear)
{
    std::vector<const TUnit*> units;
    if (const auto* module = ModuleAt(ANear))
        for (const auto& unit : module->Pascal.Units)
            units.push_back(&unit);
    return units;
}

uint64_t TProgramSymbols::FindSymbol(uint64_t ANear, std::string_view AName)
{
    const auto* module = ModuleAt(ANear);
    if (!module)
        return 0;
    const auto found = module->SymbolByName.find(AName);
    return found == module->SymbolByName.end() ? 0 : found->second;
}

std::string ReadableSymbolName(std::string_view AName)
{
    if (AName.starts_with("_Z"))
        return Demangled(std::string(AName).c_str());
    // [P$]UNIT[$_$CLASS_$_]_$$_ROUTINE[$PARAMETER...]
    constexpr std::string_view Separator = "_$$_";
    const auto split = AName.find(Separator);
    if (split == AName.npos)
        return std::string(AName);
    const auto routine = AName.substr(split + Separator.size());
    const auto skipped = AName.starts_with("P$") ? 2 : 0;
    // "CLASSES$_$TTHREAD_$__$$_WAITFOR$$LONGINT" is split into "CLASSES$_$TTHREAD_$_" and
    // "WAITFOR$$LONGINT"; the scope becomes "CLASSES.TTHREAD".
    const auto scope = ReplaceAll(ReplaceAll(AName.substr(skipped, split - skipped), "$_$", "."), "_$_", "");
    // The search for the parameters starts at 1, so that a routine name that itself begins with
    // "$" is not cut to nothing.
    return scope + "." + std::string(routine.substr(0, routine.find('$', 1)));
}

} // namespace Kelm::Debug
