/*
 * Finds published members, classes and enumerators by name, and reads and writes property values
 * through the records found. A path is resolved one part at a time to an object and its property
 * record, whose Get and Set closures do the work. AddProperty wraps those closures while a class
 * table is built, so enumeration checks, design notices and values held by a designer apply to
 * whoever calls them later. The registry and the active class group are shared by the whole
 * process and have no lock; a lookup by bare name depends on the group active at that moment.
 */
#include "platform/runtime/Text.h"
#include "platform/runtime/Unicode.h"
#include "platform/ui/core/ClassBuilder.h"
#include "platform/ui/core/Component.h"
#include "platform/ui/core/Errors.h"
#include "platform/ui/core/WrittenOrder.h"

#include <algorithm>
#include <fmt/format.h>
#include <span>
#include <utility>

namespace Kelm {
namespace {

// Gives a pointer into the list itself, null when nothing matches, so it stays good until that
// list grows or is destroyed. The front() in the return type is not evaluated, which makes an
// empty list fine, and a const list yields a const pointer.
auto FindNamed(auto& AItems, std::string_view AName) -> decltype(&AItems.front())
{
    const auto found = std::ranges::find_if(AItems, [&](const auto& item) { return SameText(item.Name, AName); });
    return found == AItems.end() ? nullptr : &*found;
}

std::vector<const TClassInfo*>& Registry()
{
    // Built at the first call, so a class may be registered even while another unit's static
    // objects are still being constructed.
    static std::vector<const TClassInfo*> classes;
    return classes;
}

TClassGroup& ActiveGroup()
{
    static TClassGroup group = cgVcl;
    return group;
}

// The VCL and FMX groups are the one pair that does not match. That lets each library have its own
// TButton in the registry, while a common class is visible to both.
bool SharesGroup(const TClassInfo& AClass, TClassGroup AGroup)
{
    return AClass.Group == cgCommon || AGroup == cgCommon || AClass.Group == AGroup;
}

// The first registered match wins, and AVisible decides which classes take part at all. A name may
// be bare or qualified.
const TClassInfo* FindRegistered(std::string_view AName, auto AVisible)
{
    const auto found = std::ranges::find_if(Registry(), [&](const TClassInfo* AClass) {
        return AVisible(*AClass) && (SameText(AClass->Name, AName) ||
                                     (!AClass->UnitName.empty() && SameText(AClass->QualifiedName(), AName)));
    });
    return found == Registry().end() ? nullptr : *found;
}

// Two references and no copy: use it while both the object and its class's table exist.
struct TBoundProperty
{
    TPersistent& Object;
    const TPropertyInfo& Info;
};

// For "Font.Size" the point is at 4, so "Font" is read as an object and the call repeats on that
// object with "Size". A step that is missing, is not an object or holds null falls through to the
// exception, which names that step and not the whole path.
TBoundProperty Resolve(TPersistent& AObject, std::string_view APath)
{
    const auto point = APath.find('.');
    const auto name = APath.substr(0, point);
    if (point == APath.npos) {
        if (const auto* property = AObject.ClassInfo().FindProperty(name))
            return {AObject, *property};
    } else if (auto* part = GetObjectProp(AObject, name)) {
        return Resolve(*part, APath.substr(point + 1));
    }
    throw EPropertyError(fmt::format("Property {} does not exist", name));
}

template <class T>
std::optional<T> TryGet(TPersistent& AObject, std::string_view AName)
{
    const auto* property = AObject.ClassInfo().FindProperty(AName);
    // A missing property becomes an empty TValue, so it ends in the same nullopt as a property of
    // another kind.
    const auto value = property ? property->Get(AObject) : TValue();
    const auto* typed = std::get_if<T>(&value);
    return typed ? std::optional(*typed) : std::nullopt;
}

} // namespace

namespace {

/// The properties that the IDE's forms show in an order of the class's own take the places of those same
/// properties, in that order; the others keep theirs.
void FollowWrittenOrder(std::vector<const TPropertyInfo*>& AOrder, const TClassInfo& AClass)
{
    const TClassInfo* listed = &AClass;
    // The nearest ancestor with a written order decides. FMX classes are passed over because the
    // orders are found by bare name, which a class of the other library may share.
    while (listed && !(listed->Group != cgFmx && WrittenOrderOf(listed->Name)))
        listed = listed->Parent;
    if (!listed)
        return;
    const auto& written = *WrittenOrderOf(listed->Name);
    // The position in the written order, or its length for a property that it does not list.
    const auto place = [&](const TPropertyInfo* AProperty) {
        return std::ranges::find_if(written, [&](std::string_view AName) { return SameText(AName, AProperty->Name); }) -
               written.begin();
    };
    const auto end = std::ssize(written);
    // With A, B, C, D in AOrder and a written order of D, B, the slots are 1 and 3 and known is B,
    // D. Sorting makes known D, B, and the result is A, D, C, B.
    std::vector<std::size_t> slots;
    std::vector<const TPropertyInfo*> known;
    for (std::size_t i = 0; i < AOrder.size(); ++i)
        if (place(AOrder[i]) != end) {
            slots.push_back(i);
            known.push_back(AOrder[i]);
        }
    std::ranges::stable_sort(known, {}, place);
    for (std::size_t i = 0; i < slots.size(); ++i)
        AOrder[slots[i]] = known[i];
}

} // namespace

std::vector<const TPropertyInfo*> PublishedOrder(const TClassInfo& AClass)
{
    std::vector<const TPropertyInfo*> order;
    for (const auto& property : AClass.Properties)
        order.push_back(&property);
    if (!AClass.InheritsFrom("TComponent"))
        return order;
    // The component's own Tag comes first; a control's place, size and hint follow, as its class publishes them. A
    // menu entry or an action publishes its hint among the others.
    static constexpr std::string_view controls[] = {"Tag",    "AlignWithMargins", "Left", "Top",    "Width",
                                                    "Height", "Cursor",           "Hint", "Margins"};
    // Any other component puts just its Tag in front, so its Hint is sorted by name with the rest.
    const auto first = AClass.InheritsFrom("TControl") ? std::span(controls) : std::span(controls).first(1);
    // For a control, Width ranks (0, 4), Caption (1, 0) and OnClick (2, 0). The second number
    // stays 0 outside the leading group, which leaves the order there to the names.
    const auto rank = [&](const TPropertyInfo* AProperty) {
        const auto at =
            std::ranges::find_if(first, [&](std::string_view AName) { return SameText(AName, AProperty->Name); });
        const int group = at != first.end() ? 0 : AProperty->Type.Kind == tkMethod ? 2 : 1;
        return std::pair(group, group == 0 ? at - first.begin() : 0);
    };
    std::ranges::stable_sort(order, [&](const TPropertyInfo* A, const TPropertyInfo* B) {
        const auto rankA = rank(A);
        const auto rankB = rank(B);
        if (rankA != rankB)
            return rankA < rankB;
        // Equal ranks in the leading group mean the same name, so neither goes before the other,
        // as a sort's comparison requires.
        return rankA.first != 0 && CompareText(A->Name, B->Name) < 0;
    });
    // Has to follow the sort: it only exchanges properties among the places they already hold, so
    // the unlisted ones keep their sorted places.
    FollowWrittenOrder(order, AClass);
    return order;
}

TTypeInfo TTypeInfo::Ordinals(TTypeKind AKind, std::string AName, std::initializer_list<const char*> ANames)
{
    TTypeInfo type{AKind, std::move(AName)};
    // The size is taken before the name is added, so the first name gets 0 and the third 2.
    for (const char* name : ANames)
        type.Names.push_back({name, std::ssize(type.Names)});
    return type;
}

// The numbers come from the position in this list, so it must keep the order of the enum:
// mkConstructor is 2 in both.
TTypeInfo TypeInfoOf(TMethodKind)
{
    return TTypeInfo::Ordinals(
        tkEnumeration, "TMethodKind",
        {"mkProcedure", "mkFunction", "mkConstructor", "mkDestructor", "mkClassProcedure", "mkClassFunction"});
}

TTypeInfo TypeInfoOf(TMemberVisibility)
{
    return TTypeInfo::Ordinals(tkEnumeration, "TMemberVisibility",
                               {"mvPrivate", "mvProtected", "mvPublic", "mvPublished"});
}

std::optional<std::int64_t> TTypeInfo::ValueOf(std::string_view AName) const
{
    const auto* found = FindNamed(Names, AName);
    return found ? std::optional(found->Value) : std::nullopt;
}

// Where several names share a value, the first one in the list is given.
std::optional<std::string> TTypeInfo::NameOf(std::int64_t AValue) const
{
    const auto found = std::ranges::find(Names, AValue, &TNamedOrdinal::Value);
    return found == Names.end() ? std::nullopt : std::optional(found->Name);
}

// 4294967295 becomes -1 and 5 stays 5. A negative number or one above 32 bits is outside the
// unsigned range and comes back unchanged.
std::int64_t AsInteger32(std::int64_t AValue)
{
    return std::in_range<std::uint32_t>(AValue) ? static_cast<std::int32_t>(static_cast<std::uint32_t>(AValue))
                                                : AValue;
}

std::string TClassInfo::QualifiedName() const
{
    return UnitName.empty() ? Name : UnitName + '.' + Name;
}

bool TClassInfo::InheritsFrom(std::string_view AClassName) const
{
    return SameText(Name, AClassName) || (Parent && Parent->InheritsFrom(AClassName));
}

// Compares addresses, so a copy of a class's record does not count as that class.
bool TClassInfo::InheritsFrom(const TClassInfo& AClass) const
{
    return this == &AClass || (Parent && Parent->InheritsFrom(AClass));
}

const TPropertyInfo* TClassInfo::FindProperty(std::string_view AName) const
{
    return FindNamed(Properties, AName);
}

const TMethodInfo* TClassInfo::FindMethod(std::string_view AName) const
{
    return FindNamed(Methods, AName);
}

const TIndexedPropertyInfo* TClassInfo::FindIndexedProperty(std::string_view AName) const
{
    return FindNamed(IndexedProperties, AName);
}

TValue GetPropValue(TPersistent& AObject, std::string_view APath)
{
    const auto property = Resolve(AObject, APath);
    return property.Info.Get(property.Object);
}

void SetPropValue(TPersistent& AObject, std::string_view APath, const TValue& AValue)
{
    const auto property = Resolve(AObject, APath);
    // Tested here because calling an empty std::function would raise std::bad_function_call, which
    // tells the caller nothing about the property.
    if (!property.Info.Set)
        throw EPropertyError(fmt::format("Property {} is read-only", APath));
    property.Info.Set(property.Object, AValue);
}

const TPropertyInfo& FindEventProperty(const TComponent& AComponent, std::string_view AEvent)
{
    const auto* property = AComponent.ClassInfo().FindProperty(AEvent);
    if (!property || property->Type.Kind != tkMethod)
        throw EPropertyError(fmt::format("{} has no event {}", AComponent.ClassName(), AEvent));
    return *property;
}

std::string GetMethodProp(const TComponent& AComponent, std::string_view AEvent)
{
    return AComponent.EventMethod(FindEventProperty(AComponent, AEvent).Name);
}

void SetMethodProp(TComponent& AComponent, std::string_view AEvent, const std::string& AMethod)
{
    // The declared name is passed on instead of the caller's spelling, so "onclick" is bound and
    // reported as "OnClick".
    AComponent.SetEventMethod(FindEventProperty(AComponent, AEvent).Name, AMethod);
}

std::optional<std::string> GetStrProp(TPersistent& AObject, std::string_view AName)
{
    return TryGet<std::string>(AObject, AName);
}

// Null stands for a missing property, one of another kind and one that holds no object; a caller
// cannot tell these apart.
TPersistent* GetObjectProp(TPersistent& AObject, std::string_view AName)
{
    return TryGet<TPersistent*>(AObject, AName).value_or(nullptr);
}

std::optional<std::string> CharText(std::int64_t ACode)
{
    // The range is checked before the cast, which would otherwise wrap 0x10041 to 0x41, the letter
    // A.
    if (ACode < 0 || ACode > 0xFFFF || (ACode >= 0xD800 && ACode < 0xE000))
        return std::nullopt;
    return ToUtf8(std::u16string(1, static_cast<char16_t>(ACode)));
}

std::optional<std::int64_t> CharCode(std::string_view AText)
{
    const auto units = ToUtf16(AText);
    return units.size() == 1 ? std::optional<std::int64_t>(units[0]) : std::nullopt;
}

// The registry keeps the address, so the record must live until UnregisterClass. Registering the
// same record again changes nothing; a different record of that name raises, and a common class
// collides with either library's.
void RegisterClass(const TClassInfo& AClass)
{
    const auto* known =
        FindRegistered(AClass.Name, [&AClass](const TClassInfo& AOther) { return SharesGroup(AOther, AClass.Group); });
    if (known && known != &AClass)
        throw EComponentError(fmt::format("A class named {} already exists", AClass.Name));
    if (!known)
        Registry().push_back(&AClass);
}

void UnregisterClass(const TClassInfo& AClass)
{
    std::erase(Registry(), &AClass);
}

// While the FMX group is active, "TButton" cannot find the VCL's class but "Vcl.StdCtrls.TButton"
// still does, because a point in the name lifts the group filter.
const TClassInfo* FindClass(std::string_view AName)
{
    const auto qualified = AName.find('.') != AName.npos;
    return FindRegistered(
        AName, [qualified](const TClassInfo& AClass) { return qualified || SharesGroup(AClass, ActiveGroup()); });
}

TClassGroup ClassGroupOfUnit(std::string_view AUnitName)
{
    // The point belongs to the prefix, so a unit called "VclExtras" counts as common.
    return StartsWithText(AUnitName, "Vcl.") ? cgVcl : StartsWithText(AUnitName, "FMX.") ? cgFmx : cgCommon;
}

TClassGroup ActiveClassGroup()
{
    return ActiveGroup();
}

void ActivateClassGroup(TClassGroup AGroup)
{
    ActiveGroup() = AGroup;
}

std::vector<const TClassInfo*> RegisteredClasses()
{
    // The result is a copy, so a caller may register or unregister classes while walking through
    // it.
    return Registry();
}

namespace Published {

void RaiseInvalidValue()
{
    throw EPropertyError("Invalid property value");
}

void RaiseOutOfRange()
{
    throw EPropertyError("a number out of range");
}

void RaiseWrongClass(const TPersistent& AObject, const TClassInfo& AExpected)
{
    throw EPropertyError(fmt::format("{} is not a {}", AObject.ClassName(), AExpected.Name));
}

TTypeInfo SimpleType(TTypeKind AKind)
{
    switch (AKind) {
    case tkBoolean:
        return TTypeInfo::Ordinals(tkBoolean, "Boolean", {"False", "True"});
    case tkChar:
        return {AKind, "Char"};
    case tkFloat:
        return {AKind, "Double"};
    case tkString:
        return {AKind, "string"};
    case tkInt64:
        return {AKind, "Int64"};
    default:
        return {AKind, "Integer"};
    }
}

// Copies the parent's members into the new record, which is why the lookups by name need not climb
// to the parent. Complete the parent's table first: what is added to it later does not reach the
// copy. Create, the unit and the group are not inherited, and AParent must outlive the result.
TClassInfo DeriveClass(std::string AName, const TClassInfo& AParent)
{
    auto derived =
        TClassInfo{std::move(AName), &AParent, {}, AParent.Properties, AParent.Methods, AParent.IndexedProperties};
    derived.DefaultSize = AParent.DefaultSize;
    return derived;
}

namespace {

/// A property of a component on a form in a designer written while the form is not being read: a change of a person
/// or a tool, which may move other controls too.
std::optional<TDesignChange> ChangeOf(const TPersistent& AObject)
{
    const auto* component = dynamic_cast<const TComponent*>(&AObject);
    if (!component || !component->ComponentState().Has(csDesigning) || component->ComponentState().Has(csLoading) ||
        !component->DesignHook())
        return std::nullopt;
    // Constructed in place, so one object reports the beginning and the end of the change, once
    // each.
    return std::optional<TDesignChange>(std::in_place, *component);
}

/// A designed root's Left, Top and Visible go to what its designer keeps of its form file.
void LetTheDesignerHold(TPropertyInfo& AProperty)
{
    // The record is looked up by name at each call because AProperty is moved into a table
    // afterwards and copied into derived classes; a pointer to it kept here would dangle.
    AProperty.Get = [get = std::move(AProperty.Get), name = AProperty.Name](TPersistent& object) {
        if (const auto* hook = DesignedRootHook(object))
            if (const auto* property = object.ClassInfo().FindProperty(name))
                if (auto held = hook->HeldValue(*property))
                    return *held;
        return get(object);
    };
    if (AProperty.Set)
        AProperty.Set = [set = std::move(AProperty.Set), name = AProperty.Name](TPersistent& object,
                                                                                const TValue& value) {
            auto* hook = DesignedRootHook(object);
            const auto* property = hook ? object.ClassInfo().FindProperty(name) : nullptr;
            // When the designer takes the value, the object's own setter is not run and the object
            // keeps its former state.
            if (!property || !hook->Hold(*property, value))
                set(object, value);
        };
}

} // namespace

// Wraps the setter first and lets the designer's wrapper go around it. A value that the designer
// holds therefore reaches neither the setter nor PropertyWritten.
void AddProperty(TClassInfo& AClass, TPropertyInfo AProperty)
{
    if (AProperty.Set) {
        AProperty.Set = [set = std::move(AProperty.Set), type = AProperty.Type](TPersistent& object,
                                                                                const TValue& value) {
            // Setters index tables with enumerators.
            if (type.Kind == tkEnumeration && !type.NameOf(Expect<std::int64_t>(value)))
                RaiseInvalidValue();
            // Must exist before the setter runs. Its destructor ends the change after
            // PropertyWritten, and also when the setter throws, in which case PropertyWritten is
            // skipped.
            const auto change = ChangeOf(object);
            set(object, value);
            object.PropertyWritten();
        };
    }
    if (IsHeldBack(AProperty.Name) && AProperty.Get)
        LetTheDesignerHold(AProperty);
    // A redeclared property takes over the inherited one's place in this class's own copy of the
    // table; the parent's table is untouched.
    if (auto* inherited = FindNamed(AClass.Properties, AProperty.Name))
        *inherited = std::move(AProperty);
    else
        AClass.Properties.push_back(std::move(AProperty));
}

} // namespace Published
} // namespace Kelm
