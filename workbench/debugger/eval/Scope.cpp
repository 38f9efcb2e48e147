/*
 * Resolves a name, as seen from one stack frame, to a value, routines or a type. Find searches
 * from the frame outwards through enclosing routines and units to the built-in names, and the
 * first meaning found hides the later ones. ValueOf turns a variable's storage into an address or
 * constant bytes, while FindDeclared does the same for members relative to their instance. Values
 * found this way are mostly addresses, read later through the TValueReader.
 */
#include "workbench/debugger/eval/Scope.h"

#include "workbench/core/Texts.h"
#include "workbench/debugger/eval/Properties.h"

#include <fmt/format.h>

namespace Kelm::Debug {

namespace {

const TVariable* FindVariable(const TFrame& AFrame, std::string_view AName)
{
    if (AFrame.Routine)
        for (const auto& variable : AFrame.Routine->Variables)
            if (SameText(variable.Name, AName))
                return &variable;
    return nullptr;
}

const TVariable* FindSelf(const TFrame& AFrame)
{
    if (AFrame.Routine)
        for (const auto& variable : AFrame.Routine->Variables)
            if (IsSelf(variable))
                return &variable;
    return nullptr;
}

TValue ConstantValue(const TVariable& AConstant)
{
    // The first byte of a ShortString is its length and not part of the text: 3, a, b, c becomes
    // abc.
    if (AConstant.Type->Kind == tyShortString)
        return TextValue(AConstant.Bytes.substr(1));
    if (AConstant.Type->Kind == tyString)
        throw Workbench::TrError<EEvaluationError>("The value of '%s' is not in the debug information",
                                                   "Der Wert von '%s' steht nicht in den Debug-Informationen",
                                                   AConstant.Name);
    return {.Type = AConstant.Type, .Bytes = AConstant.Bytes};
}

TMeaning FindBuiltIn(const std::string& AName)
{
    if (MatchText(AName, {"True", "False"}))
        return {BooleanValue(SameText(AName, "True"))};
    if (SameText(AName, "nil"))
        return {OrdinalValue(BuiltInType("Pointer"), 0)};
    return {.Type = FindBuiltInType(AName)};
}

// AInstance must have an address. Types are walked from the class to its ancestors, whose fields
// all count from the same start. The nearest field wins, but once a method of that name is found,
// fields of ancestors are hidden and only further overloads are collected, nearest class first.
TMeaning FindDeclared(const TValue& AInstance, const std::string& AName)
{
    TMeaning meaning;
    for (const TType* type = AInstance.Type; type; type = type->Parent) {
        for (const auto& field : type->Fields)
            if (SameText(field.Name, AName) && meaning.Routines.empty())
                return {TValue{.Type = field.Type,
                               .Address = *AInstance.Address + field.Offset,
                               .Assignable = AInstance.Assignable}};
        for (const auto* method : type->Methods)
            if (SameText(method->Name, AName))
                meaning.Routines.push_back(method);
    }
    // Self alone does not make a meaning true, so a search without a result still counts as
    // failed.
    meaning.Self = AInstance;
    return meaning;
}

} // namespace

// AFrames must outlive the scope, which keeps references into it. An index outside the frames
// throws. FUnits is initialised from FFrame and has to stay declared after it.
TScope::TScope(TProgramSymbols& ASymbols, const TProcessMemory& AMemory, const TFrames& AFrames, size_t AFrame)
    : FReader(AMemory), FFrames(AFrames), FFrame(AFrames.at(AFrame)), FUnits(ASymbols.UnitsNear(FFrame.Pc))
{
    if (FFrame.Routine)
        FUnits.insert(FUnits.begin(), FFrame.Routine->Unit);
}

// A variable that is found but was optimised away throws and ends the search, so no outer variable
// of the same name is shown in its place.
TMeaning TScope::Find(const std::string& AName) const
{
    for (const TFrame* frame = &FFrame; frame; frame = EnclosingFrame(*frame))
        if (auto meaning = FindInFrame(*frame, AName))
            return meaning;
    if (auto meaning = FindGlobal(AName))
        return meaning;
    return FindBuiltIn(AName);
}

TMeaning TScope::FindInFrame(const TFrame& AFrame, const std::string& AName) const
{
    if (const auto* variable = SameText(AName, "Self") ? FindSelf(AFrame) : FindVariable(AFrame, AName)) {
        TMeaning meaning{ValueOf(*variable, AFrame)};
        // Inside a function its name stands for its result, unless arguments follow.
        if (SameText(AName, AFrame.Routine->Name) && !AFrame.Routine->Owner)
            meaning.Routines = {AFrame.Routine};
        return meaning;
    }
    const auto* variable = FindSelf(AFrame);
    // Here an inaccessible Self is passed over without an error, since the name may still mean
    // something global. The same goes for a Self that is nil, which InstanceOf would refuse.
    if (!variable || variable->Storage == stNone)
        return {};
    const auto self = ValueOf(*variable, AFrame);
    const bool hasMembers = self.Type->Kind == tyRecord || (self.Type->Kind == tyObject && FReader.Ordinal(self) != 0);
    return hasMembers ? FindMember(self, AName) : TMeaning();
}

// A nested routine has a hidden variable with the frame pointer of the routine around it. The
// stack grows downwards, so an enclosing frame has a higher Base; demanding that also keeps the
// loop in Find from running in circles.
const TFrame* TScope::EnclosingFrame(const TFrame& AFrame) const
{
    const auto* link = FindVariable(AFrame, OuterFrameName);
    if (!link || link->Storage == stNone)
        return nullptr;
    const auto framePointer = static_cast<uint64_t>(FReader.Ordinal(ValueOf(*link, AFrame)));
    for (const auto& frame : FFrames)
        if (frame.Base > AFrame.Base && frame.Routine && frame.FramePointer == framePointer)
            return &frame;
    return nullptr;
}

TMeaning TScope::FindGlobal(const std::string& AName) const
{
    // The first unit that knows the name decides, whether as a variable, a routine or a type.
    for (const auto* unit : FUnits) {
        if (const auto variable = unit->Variables.find(AName); variable != unit->Variables.end())
            return {ValueOf(variable->second, FFrame)};
        if (const auto routines = unit->Routines.find(AName); routines != unit->Routines.end())
            return {.Routines = routines->second};
        if (const auto type = unit->Types.find(AName); type != unit->Types.end())
            return {.Type = type->second};
    }
    return {};
}

TMeaning TScope::FindMember(const TValue& AOwner, const std::string& AName) const
{
    const TType& type = *AOwner.Type;
    // Pascal allows p.X for p^.X if p points to a record.
    if (type.Kind == tyPointer && type.Target && type.Target->Kind == tyRecord)
        return FindMember(VariableAt(*type.Target, FReader.Ordinal(AOwner)), AName);
    if (type.Kind != tyObject && (type.Kind != tyRecord || !AOwner.Address))
        throw Workbench::TrError<EEvaluationError>("A record or an object expected but %s found",
                                                   "Ein Record oder ein Objekt erwartet, aber %s gefunden",
                                                   TypeName(type));

    const auto instance = type.Kind == tyObject ? InstanceOf(AOwner) : AOwner;
    if (auto meaning = FindDeclared(instance, AName))
        return meaning;
    // The property comes second because looking up its getter reads source files. If the getter is
    // a method, the meaning carries the routine and its Self for the caller to run.
    if (auto meaning = FindDeclared(instance, PropertyGetterName(*instance.Type, AName)))
        return meaning;
    return type.Kind == tyObject ? FindClassVariable(*instance.Type, AName) : TMeaning();
}

// Takes an object type or the record behind it. Class variables are globals whose names contain
// the class, so the lookup is repeated for each ancestor; a routine or type of such a name is
// ignored.
TMeaning TScope::FindClassVariable(const TType& AClass, const std::string& AName) const
{
    const TType* type = AClass.Kind == tyObject ? AClass.Target : &AClass;
    for (; type; type = type->Parent)
        if (auto meaning = FindGlobal(ClassVariablePrefix + type->Name + "_" + AName); meaning.Value)
            return meaning;
    return {};
}

TValue TScope::InstanceOf(const TValue& AObject) const
{
    const auto address = FReader.Ordinal(AObject);
    if (address == 0)
        throw Workbench::TrError<EEvaluationError>("Inaccessible value: the object is nil",
                                                   "Kein Zugriff auf den Wert: Das Objekt ist nil");
    try {
        // The names run from the actual class to its ancestors. For a variable declared as
        // TControl with an instance of TMyButton, TButton, TControl, the record of TButton is used
        // if TMyButton has no debug information. Reaching the declared class ends the search.
        for (const auto& name : FReader.ClassNames(address)) {
            if (SameText(name, AObject.Type->Target->Name))
                break;
            // An ancestor of the declared class, as after a cast, would hide members.
            if (const auto* actual = FindGlobal(name).Type;
                actual && actual->Kind == tyObject && actual->Target->Size >= AObject.Type->Target->Size)
                return VariableAt(*actual->Target, address);
        }
    } catch (const EEvaluationError&) {
        // Freed, or not constructed yet; its fields may still tell something.
    }
    return VariableAt(*AObject.Type->Target, address);
}

TValue TScope::ValueOf(const TVariable& AVariable, const TFrame& AFrame) const
{
    if (AVariable.Storage == stNone || !AVariable.Type)
        throw Workbench::TrError<EEvaluationError>(
            "Variable '%s' inaccessible here due to optimization",
            "Auf die Variable '%s' kann hier wegen der Optimierung nicht zugegriffen werden", AVariable.Name);
    if (AVariable.Storage == stConstant)
        return ConstantValue(AVariable);

    // Other kinds of storage have a base of 0, which makes Offset the address itself. With a frame
    // pointer of $7000 and an offset of -16 the place is $6FF0; an indirect variable has its
    // address stored there, not its value.
    const uint64_t base = AVariable.Storage == stFramePointer   ? AFrame.FramePointer
                          : AVariable.Storage == stStackPointer ? AFrame.StackPointer
                                                                : 0;
    const uint64_t place = base + AVariable.Offset;
    auto value = VariableAt(*AVariable.Type, AVariable.Indirect ? FReader.PointerAt(place) : place);
    // An open array comes with a hidden variable for its last index: 4 means five elements and -1
    // none.
    if (const auto* high = FindVariable(AFrame, OpenArrayHighPrefix + AVariable.Name))
        value.Length = FReader.Ordinal(ValueOf(*high, AFrame)) + 1;
    return value;
}

} // namespace Kelm::Debug
