/*
 * Turns the DWARF entries of Pascal units into a module's units, types, routines and variables.
 * `ReadPascalDwarfImage` opens an ELF image in memory and passes it to `ReadPascalDwarf`, which
 * runs one reader over the Pascal units in turn. A type gets its object when it is first referred
 * to and its contents later, from a queue. The results point at each other, so the containers in
 * `TModuleSymbols` must not move their elements as they grow.
 */
#include "workbench/debugger/symbols/DwarfReader.h"

#include "platform/os/Path.h"
#include "platform/runtime/Exceptions.h"

#include <dwarf.h>
#include <elfutils/libdw.h>
#include <libelf.h>

#include <memory>
#include <set>
#include <span>
#include <unordered_map>

namespace Kelm::Debug {

namespace {

constexpr size_t PointerSize = 8;

/// An entry of the debug information.
class TDie
{
public:
    explicit TDie(const Dwarf_Die& ADie) : FDie(ADie) {}

    int Tag() const { return dwarf_tag(&FDie); }
    Dwarf_Off Id() const { return dwarf_dieoffset(&FDie); }
    bool Has(unsigned AName) const { return dwarf_hasattr(&FDie, AName); }
    std::string Name() const { return Text(DW_AT_name); }

    std::string Text(unsigned AName) const
    {
        // For a missing attribute `Attribute` returns null, which libdw's form functions answer
        // with failure; so these getters need no check of their own.
        const char* text = dwarf_formstring(Attribute(AName));
        return text ? text : "";
    }

    std::optional<int64_t> Number(unsigned AName) const
    {
        Dwarf_Sword number;
        // None keeps a missing attribute apart from a zero, which `ReadBounds` relies on.
        return dwarf_formsdata(Attribute(AName), &number) == 0 ? std::optional(number) : std::nullopt;
    }

    /// For sizes, which `Number` would take for negative when their top bit is set.
    uint64_t Unsigned(unsigned AName) const
    {
        Dwarf_Word number;
        return dwarf_formudata(Attribute(AName), &number) == 0 ? number : 0;
    }

    uint64_t Address(unsigned AName) const
    {
        Dwarf_Addr address;
        return dwarf_formaddr(Attribute(AName), &address) == 0 ? address : 0;
    }

    std::string ConstantBytes() const
    {
        // A number gives eight bytes whatever the size of its type: 5 becomes 05 and seven zero
        // bytes in little-endian order. A block keeps its own length.
        if (const auto number = Number(DW_AT_const_value))
            return {reinterpret_cast<const char*>(&*number), sizeof *number};
        Dwarf_Block block;
        if (dwarf_formblock(Attribute(DW_AT_const_value), &block) == 0)
            return {reinterpret_cast<const char*>(block.data), block.length};
        return {};
    }

    std::span<const Dwarf_Op> Expression(unsigned AName) const
    {
        Dwarf_Op* operations;
        size_t count;
        auto* attribute = Attribute(AName);
        // A location list fails here too, so a variable that moves between places has an empty
        // expression. The span points into memory of the libdw handle and must not outlive it.
        if (!attribute || dwarf_getlocation(attribute, &operations, &count) != 0)
            return {};
        return {operations, count};
    }

    std::optional<TDie> Type() const
    {
        Dwarf_Die die;
        return dwarf_formref_die(Attribute(DW_AT_type), &die) ? std::optional(TDie(die)) : std::nullopt;
    }

    /// The type behind any aliases, and behind the subranges too if AlsoSubranges. None for a chain that comes back
    /// to where it has been, which only a damaged file has.
    std::optional<TDie> PlainType(bool AlsoSubranges = false) const
    {
        // With A an alias of B and B of A, the walk notes A and B, meets A again and gives up.
        std::set<Dwarf_Off> seen;
        auto type = Type();
        while (type && (type->Tag() == DW_TAG_typedef || (AlsoSubranges && type->Tag() == DW_TAG_subrange_type))) {
            if (!seen.insert(type->Id()).second)
                return std::nullopt;
            type = type->Type();
        }
        return type;
    }

    std::vector<TDie> Children() const
    {
        std::vector<TDie> children;
        Dwarf_Die child;
        // libdw returns 1 after the last entry and -1 on an error. Either ends the loop, so a
        // damaged list yields the children before the damage.
        for (int status = dwarf_child(&FDie, &child); status == 0; status = dwarf_siblingof(&child, &child))
            children.emplace_back(child);
        return children;
    }

    TDie Unit() const
    {
        Dwarf_Die unit;
        return TDie(*dwarf_diecu(&FDie, &unit, nullptr, nullptr));
    }

private:
    // Each call overwrites FAttribute, so a result is good only until the next call on the same
    // entry. Both fields are mutable because libdw takes pointers to non-const.
    Dwarf_Attribute* Attribute(unsigned AName) const { return dwarf_attr(&FDie, AName, &FAttribute); }

    mutable Dwarf_Die FDie;
    mutable Dwarf_Attribute FAttribute{};
};

void ReadBaseType(const TDie& ADie, TType& AType)
{
    const auto encoding = ADie.Unsigned(DW_AT_encoding);
    AType.Signed = encoding == DW_ATE_signed;
    // The name is tested before the encoding, so Currency is recognised however it is stored. An
    // encoding not listed here counts as an integer.
    AType.Kind = SameText(ADie.Name(), "Currency")  ? tyCurrency
                 : encoding == DW_ATE_boolean       ? tyBoolean
                 : encoding == DW_ATE_float         ? tyFloat
                 : encoding == DW_ATE_unsigned_char ? tyChar
                                                    : tyInteger;
}

std::optional<std::pair<int64_t, int64_t>> ReadBounds(const TDie& ARange)
{
    const auto low = ARange.Number(DW_AT_lower_bound);
    const auto high = ARange.Number(DW_AT_upper_bound);
    // Both bounds must be constants. One that is missing or computed at run time leaves none,
    // which `ReadArray` takes for an open array.
    return low && high ? std::optional(std::pair(*low, *high)) : std::nullopt;
}

void ReadEnumeration(const TDie& ADie, TType& AType)
{
    AType.Kind = tyEnum;
    // The cast brings back negative values: 0xFFFFFFFF becomes -1. The bounds are the first and
    // last keys, so Enumerators has to be ordered by value; values 0, 1 and 4 give 0..4.
    for (const auto& value : ADie.Children())
        AType.Enumerators.emplace(static_cast<int32_t>(value.Unsigned(DW_AT_const_value)), value.Name());
    if (!AType.Enumerators.empty())
        AType.Bounds = {AType.Enumerators.begin()->first, AType.Enumerators.rbegin()->first};
    AType.Signed = AType.Bounds && AType.Bounds->first < 0;
}

class TDwarfReader
{
public:
    TDwarfReader(uint64_t ABias, TModuleSymbols& ASymbols) : FBias(ABias), FSymbols(ASymbols) {}

    // Walks the top level of a unit. Types without a name there are still found, through whatever
    // refers to them. Routines of the same name share a list, which keeps overloads together.
    void ReadUnit(const TDie& ADie)
    {
        TUnit& unit = UnitOf(ADie);
        for (const auto& child : ADie.Children()) {
            if (child.Tag() == DW_TAG_variable)
                unit.Variables.emplace(child.Name(), ReadVariable(child));
            else if (child.Tag() == DW_TAG_subprogram)
                unit.Routines[child.Name()].push_back(&ReadRoutine(child, nullptr));
            else if (child.Tag() == DW_TAG_typedef)
                ReadTypeName(child, unit);
            else if (child.Tag() == DW_TAG_enumeration_type)
                DeclareEnumerators(child, unit);
        }
        // Types refer to each other without limit, so they are filled in from a list, not by recursion.
        for (; !FUnread.empty(); FUnread.pop_front())
            ReadType(FUnread.front().first, *FUnread.front().second);
    }

private:
    TUnit& UnitOf(const TDie& ADie)
    {
        const auto die = ADie.Unit();
        // Null at the first request. A type can belong to a unit whose turn has not come; that
        // unit is created here, and `ReadUnit` finds it later.
        auto& unit = FUnits[die.Id()];
        if (!unit) {
            unit = &FSymbols.Units.emplace_back();
            unit->SourceFile = ExpandFileName(CombinePath(die.Text(DW_AT_comp_dir), die.Name()));
        }
        return *unit;
    }

    // Gives one object per entry and records it before its contents are read, so a record with a
    // pointer to itself finds its own object instead of starting another.
    TType* Intern(const std::optional<TDie>& ADie)
    {
        if (!ADie)
            return nullptr;
        auto& type = FTypes[ADie->Id()];
        if (!type) {
            type = &FSymbols.Types.emplace_back();
            type->Name = ADie->Name();
            FUnread.emplace_back(*ADie, type);
        }
        return type;
    }

    // Aliases are skipped, so an alias and its type share one object. Null for an entry without a
    // type, such as a procedure's result.
    TType* TypeOf(const TDie& ADie) { return Intern(ADie.PlainType()); }

    void ReadTypeName(const TDie& ADie, TUnit& AUnit)
    {
        // The first fitting alias names the type: for a record TPOINT, TPoint replaces the name,
        // while a further alias TSpot just adds an entry to the unit.
        TType* type = TypeOf(ADie);
        if (!type)
            return;
        // A record's own name is in capitals.
        if (type->Name.empty() || SameText(type->Name, ADie.Name()))
            type->Name = ADie.Name();
        AUnit.Types.emplace(ADie.Name(), type);
    }

    void DeclareEnumerators(const TDie& ADie, TUnit& AUnit)
    {
        // Enumerators become constants of the unit, so they can be looked up by name like its
        // variables.
        for (const auto& value : ADie.Children())
            AUnit.Variables.emplace(value.Name(), TVariable{.Name = value.Name(),
                                                            .Type = Intern(ADie),
                                                            .Storage = stConstant,
                                                            .Bytes = value.ConstantBytes()});
    }

    void ReadType(const TDie& ADie, TType& AType)
    {
        // Zero when the entry gives no size. It is set first because the pointer-like kinds below
        // replace it.
        AType.Size = ADie.Unsigned(DW_AT_byte_size);
        switch (ADie.Tag()) {
        case DW_TAG_base_type:
            return ReadBaseType(ADie, AType);
        case DW_TAG_enumeration_type:
            return ReadEnumeration(ADie, AType);
        case DW_TAG_subrange_type:
            return ReadSubrange(ADie, AType);
        case DW_TAG_array_type:
            return ReadArray(ADie, AType);
        case DW_TAG_pointer_type:
            return ReadPointer(ADie, AType);
        case DW_TAG_structure_type:
        case DW_TAG_class_type:
            // A class is a record here as well; it is the pointer to it that `ReadPointer` marks
            // as tyObject.
            AType.Kind = tyRecord;
            AType.SourceFile = UnitOf(ADie).SourceFile;
            return ReadMembers(ADie, AType);
        case DW_TAG_set_type:
            AType.Kind = tySet;
            AType.Target = TypeOf(ADie);
            return;
        case DW_TAG_interface_type:
        case DW_TAG_subroutine_type:
            AType.Kind = tyPointer;
            AType.Size = PointerSize;
        }
    }

    /// A subrange has the kind of the type at the end of its chain of subranges, and its own bounds.
    void ReadSubrange(const TDie& ADie, TType& AType)
    {
        // This recursion is one level deep, as `PlainType(true)` has passed the whole chain. The
        // bounds come afterwards because an enumeration sets its own: 1..2 of an enumeration 0..4
        // must end as 1..2.
        if (const auto base = ADie.PlainType(true))
            ReadType(*base, AType);
        AType.Bounds = ReadBounds(ADie);
    }

    void ReadPointer(const TDie& ADie, TType& AType)
    {
        // An untyped pointer has no target and stays a tyPointer with a null Target.
        const auto target = ADie.PlainType();
        AType.Kind = target && target->Tag() == DW_TAG_class_type ? tyObject : tyPointer;
        AType.Size = PointerSize;
        AType.Target = Intern(target);
    }

    void ReadArray(const TDie& ADie, TType& AType)
    {
        const auto ranges = ADie.Children();
        AType.Target = TypeOf(ADie);
        // Without an index range or an element type the kind is left as it was.
        if (ranges.empty() || !AType.Target)
            return;
        const auto& range = ranges.front();
        AType.Stride = range.Unsigned(DW_AT_byte_stride);
        // The data location tells the kinds apart. Without one, the elements lie in the variable
        // itself; one that ends in a dereference means that the variable holds a pointer to them.
        // A stride of 4 and bounds 1..10, with no data location, give a tyArray.
        const auto data = ADie.Expression(DW_AT_data_location);
        if (data.empty()) {
            AType.Bounds = ReadBounds(range);
            AType.Index = TypeOf(range);
            // The elements of a bit-packed array have no addresses.
            AType.Kind = AType.Stride == 0 ? tyUnknown : AType.Bounds ? tyArray : tyOpenArray;
        } else if (data.back().atom == DW_OP_deref) {
            // Strings count from 1. Any other lower bound, or none, makes a dynamic array.
            AType.Kind = range.Number(DW_AT_lower_bound) == 1 ? tyString : tyDynArray;
            AType.Size = PointerSize;
        } else {
            // The capacity is not told, so the size stays unknown.
            AType.Kind = tyShortString;
        }
    }

    void ReadMembers(const TDie& ADie, TType& AType)
    {
        for (const auto& child : ADie.Children()) {
            // libdw turns a plain constant offset into a single operation too, so either form has
            // the offset in the first operation's number. Bit fields and members without a place
            // are left out.
            const auto place = child.Expression(DW_AT_data_member_location);
            const int tag = child.Tag();
            if (tag == DW_TAG_inheritance)
                AType.Parent = TypeOf(child);
            else if (tag == DW_TAG_member && !place.empty() && child.Type() && !child.Has(DW_AT_bit_size))
                AType.Fields.push_back({child.Name(), TypeOf(child), place.front().number});
            else if (tag == DW_TAG_subprogram)
                AType.Methods.push_back(&ReadRoutine(child, &AType));
            else if (tag == DW_TAG_variant_part || tag == DW_TAG_variant)
                ReadMembers(child, AType);
        }
    }

    const TRoutine& ReadRoutine(const TDie& ADie, const TType* AOwner)
    {
        TRoutine& routine = FSymbols.Routines.emplace_back(
            TRoutine{.Name = ADie.Name(), .Unit = &UnitOf(ADie), .Owner = AOwner, .Result = TypeOf(ADie)});
        // A routine without a start address, such as a mere declaration, keeps its signature but
        // is not entered in RoutineAt. With a bias of 0x400000, a start of 0x1000 becomes
        // 0x401000.
        if (const auto start = ADie.Address(DW_AT_low_pc)) {
            routine.Start = start + FBias;
            routine.End = ADie.Address(DW_AT_high_pc) + FBias;
            FSymbols.RoutineAt.emplace(routine.Start, &routine);
        }
        for (const auto& operation : ADie.Expression(DW_AT_vtable_elem_location))
            if (operation.atom == DW_OP_constu)
                routine.VirtualOffset = operation.number;
        // Parameters and locals share this list in file order, told apart by IsParameter.
        // Variables in nested blocks are not direct children and do not appear.
        for (const auto& child : ADie.Children())
            if (child.Tag() == DW_TAG_formal_parameter || child.Tag() == DW_TAG_variable)
                routine.Variables.push_back(ReadVariable(child));
        return routine;
    }

    TVariable ReadVariable(const TDie& ADie)
    {
        TVariable variable{.Name = ADie.Name(), .Type = TypeOf(ADie)};
        variable.IsParameter = ADie.Tag() == DW_TAG_formal_parameter;
        variable.Bytes = ADie.ConstantBytes();
        if (!variable.Bytes.empty())
            variable.Storage = stConstant;

        const auto place = ADie.Expression(DW_AT_location);
        // Two operations that end in a dereference mean that the place holds the variable's
        // address, not its value. Other longer expressions, and empty ones, leave here without an
        // offset; a constant keeps its bytes.
        variable.Indirect = place.size() == 2 && place.back().atom == DW_OP_deref;
        if (place.size() != 1 && !variable.Indirect)
            return variable;
        const auto base = place.front().atom;
        // DWARF numbers rbp as 6 and rsp as 7 on x86-64.
        variable.Storage = base == DW_OP_addr    ? stAbsolute
                           : base == DW_OP_breg6 ? stFramePointer
                           : base == DW_OP_breg7 ? stStackPointer
                                                 : stNone;
        // libdw keeps a register's signed offset in an unsigned word, and the cast restores it:
        // 0xFFFFFFFFFFFFFFF0 is -16. The bias applies to absolute addresses, not to offsets from a
        // register.
        variable.Offset = static_cast<int64_t>(place.front().number + (base == DW_OP_addr ? FBias : 0));
        return variable;
    }

    const uint64_t FBias;
    TModuleSymbols& FSymbols;
    std::unordered_map<Dwarf_Off, TUnit*> FUnits;
    // Shared by all the units read, so a type used from several of them is still one object.
    std::unordered_map<Dwarf_Off, TType*> FTypes;
    // `ReadType` appends to this through `Intern` while `ReadUnit` still refers to the front
    // entry. A deque keeps such references valid; a vector would not.
    std::deque<std::pair<TDie, TType*>> FUnread;
};

/// A damaged file can make a class its own ancestor, and the evaluator follows the ancestors to the end. A circle is
/// broken at the first of its classes.
void BreakAncestorCircles(std::deque<TType>& ATypes)
{
    for (auto& type : ATypes) {
        // Stops the walk for a class that leads into a circle without being part of it. With A
        // under B, B under C and C under B, A keeps its parent and B loses its own, which frees C
        // as well.
        std::set<const TType*> seen;
        const TType* ancestor = type.Parent;
        while (ancestor && ancestor != &type && seen.insert(ancestor).second)
            ancestor = ancestor->Parent;
        if (ancestor == &type)
            type.Parent = nullptr;
    }
}

} // namespace

void ReadPascalDwarf(Dwarf* ADwarf, uint64_t ABias, TModuleSymbols& ASymbols)
{
    TDwarfReader reader(ABias, ASymbols);
    Dwarf_Die die;
    // A null unit starts the walk; the end and an error both stop it, and what was read before an
    // error is kept.
    for (Dwarf_CU* unit = nullptr; dwarf_get_units(ADwarf, unit, &unit, nullptr, nullptr, &die, nullptr) == 0;)
        if (dwarf_srclang(&die) == DW_LANG_Pascal83)
            reader.ReadUnit(TDie(die));
    // Must wait for the last unit, since a parent may be declared in a different unit from its
    // class.
    BreakAncestorCircles(ASymbols.Types);
}

void ReadPascalDwarfImage(std::string AImage, uint64_t ABias, TModuleSymbols& ASymbols)
{
    // libelf requires this call before its other functions; being static, it is made once.
    static const bool ready = elf_version(EV_CURRENT) != EV_NONE;
    if (!ready)
        throw Exception("The ELF library is older than the debugger needs");
    // The library may write to the image, and reads it for as long as the handles live.
    const std::unique_ptr<Elf, decltype(&elf_end)> elf(elf_memory(AImage.data(), AImage.size()), elf_end);
    // An image that cannot be opened, or has no debug information, adds no symbols and raises no
    // error.
    if (!elf)
        return;
    // Declared after `elf` so that it is destroyed first: the DWARF handle reads through the ELF
    // handle.
    const std::unique_ptr<Dwarf, decltype(&dwarf_end)> dwarf(dwarf_begin_elf(elf.get(), DWARF_C_READ, nullptr),
                                                             dwarf_end);
    if (dwarf)
        ReadPascalDwarf(dwarf.get(), ABias, ASymbols);
}

} // namespace Kelm::Debug
