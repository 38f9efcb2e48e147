// Published properties and methods by name, and the registry of classes that can be made by name. Main thread only.
// All names are compared without regard to case.
#pragma once

#include "platform/runtime/Geometry.h"
#include "platform/ui/core/Persistent.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

namespace Kelm {

class TComponent;

enum TTypeKind {
    tkInteger,
    tkBoolean,
    tkEnumeration,
    tkSet,
    tkFloat,
    tkChar,
    tkString,
    tkClass,
    tkMethod,
    tkPointer,
    tkRecord,
    /// 64-bit integers; tkInteger holds 32 bits.
    tkInt64
};

struct TNamedOrdinal
{
    std::string Name;
    std::int64_t Value = 0;
};

struct TTypeInfo
{
    TTypeKind Kind = tkInteger;
    std::string Name;
    /// The enumerators; the members of a set with their bit numbers; the named values of an integer type (colours).
    std::vector<TNamedOrdinal> Names = {};
    /// Of tkClass, which has no Name of its own. A function, because classes refer to each other.
    const TClassInfo& (*Class)() = nullptr;

    /// Numbers the names from 0.
    static TTypeInfo Ordinals(TTypeKind AKind, std::string AName, std::initializer_list<const char*> ANames);
    std::optional<std::int64_t> ValueOf(std::string_view AName) const;
    std::optional<std::string> NameOf(std::int64_t AValue) const;
};

/// A number of a tkInteger property as the class library's 32-bit Integer holds it, which stored forms and tools
/// show: clWindow is -16777211, not 4278190085.
std::int64_t AsInteger32(std::int64_t AValue);

/// Integers, characters and enumerators travel as int64, sets as their bits, an event as its handler's address.
using TValue = std::variant<std::monostate, bool, std::int64_t, double, std::string, TPersistent*, void*, TRect>;

struct TPropertyInfo
{
    std::string Name;
    TTypeInfo Type;
    /// The value that need not be stored; empty when there is none.
    TValue Default;
    /// Of tkClass: the value is another component, not a part of this object (a font, a string list, a collection).
    bool IsReference = false;
    std::function<TValue(TPersistent&)> Get;
    /// Empty for parts, events and read-only properties. Raises EPropertyError for a value of another kind.
    std::function<void(TPersistent&, const TValue&)> Set;
    /// False when a stored form leaves the property out, because it follows from what is stored.
    bool Stored = true;
    /// Without a Default: the value of a new object of the class counts as the default.
    bool DefaultOfNew = false;
    /// When set, a stored form holds the property only where it answers true.
    std::function<bool(const TPersistent&)> IsStored = {};
};

enum TMethodKind { mkProcedure, mkFunction, mkConstructor, mkDestructor, mkClassProcedure, mkClassFunction };
enum TMemberVisibility { mvPrivate, mvProtected, mvPublic, mvPublished };
TTypeInfo TypeInfoOf(TMethodKind);
TTypeInfo TypeInfoOf(TMemberVisibility);

struct TMethodInfo
{
    std::string Name;
    std::vector<TTypeKind> Parameters;
    bool HasResult = false;
    /// Missing trailing arguments are zero.
    std::function<TValue(TPersistent&, const std::vector<TValue>&)> Invoke;
    TMethodKind Kind = mkProcedure;
    /// Tools may call a method by name only from outside the class, so a table holds public ones unless said.
    TMemberVisibility Visibility = mvPublic;
};

struct TIndexedPropertyInfo
{
    std::string Name;
    TMethodInfo Read;
    /// Takes the indexes, then the value.
    std::optional<TMethodInfo> Write;
};

/// The two class libraries whose classes share names: a form is read with the group of its library active. Classes
/// of neither, such as TComponent, belong to both.
enum TClassGroup { cgCommon, cgVcl, cgFmx };

/// By the unit's scope: "Vcl.StdCtrls" is the VCL's, "FMX.Edit" the FMX's, "System.Classes" common.
TClassGroup ClassGroupOfUnit(std::string_view AUnitName);

struct TClassInfo
{
    std::string Name;
    const TClassInfo* Parent = nullptr;
    /// Empty unless the class is a component that can be made from its owner alone. The owner owns the result.
    std::function<TComponent*(TComponent* AOwner)> Create;
    /// Each list holds the inherited members first.
    std::vector<TPropertyInfo> Properties;
    std::vector<TMethodInfo> Methods;
    std::vector<TIndexedPropertyInfo> IndexedProperties;
    /// The unit that declares the class, "Vcl.StdCtrls"; empty for classes that only the user's source declares.
    std::string UnitName = {};
    TClassGroup Group = cgCommon;
    /// Of a control whose class library gives it a size of its own: a form's is its client size.
    std::optional<TSize> DefaultSize = {};

    /// "Vcl.StdCtrls.TButton", or the bare name without a unit.
    std::string QualifiedName() const;
    bool InheritsFrom(std::string_view AClassName) const;
    /// By the class itself, where two libraries name a class alike ("TControl" of the VCL and of FMX).
    bool InheritsFrom(const TClassInfo& AClass) const;
    const TPropertyInfo* FindProperty(std::string_view AName) const;
    const TMethodInfo* FindMethod(std::string_view AName) const;
    const TIndexedPropertyInfo* FindIndexedProperty(std::string_view AName) const;
};

/// The properties in the order that the class library publishes them, which stored forms follow. A component's
/// begin with what its base classes publish, its Tag, a control's AlignWithMargins, place and size, cursor, hint and
/// margins; the others follow by name, the events last, except where the IDE's forms show a class of the palette in
/// an order of its own (WrittenOrder.h). A part's or a collection item's are in the order of its table.
std::vector<const TPropertyInfo*> PublishedOrder(const TClassInfo& AClass);

/// APath may lead through parts: "Font.Size". Both raise EPropertyError when there is no such property.
TValue GetPropValue(TPersistent& AObject, std::string_view APath);
void SetPropValue(TPersistent& AObject, std::string_view APath, const TValue& AValue);
/// The property's text or object; nothing when the object publishes no such property of that kind.
std::optional<std::string> GetStrProp(TPersistent& AObject, std::string_view AName);
TPersistent* GetObjectProp(TPersistent& AObject, std::string_view AName);
/// A Char property holds one UTF-16 code unit. Its text; nothing for a lone surrogate or a number that no unit is.
std::optional<std::string> CharText(std::int64_t ACode);
/// The code of a text of exactly one UTF-16 code unit; nothing for any other text.
std::optional<std::int64_t> CharCode(std::string_view AText);
/// The method that an event of a component in the designer is bound to, by the event's declared name; empty when
/// none. Both raise EPropertyError for a name that is not an event of the component's class.
std::string GetMethodProp(const TComponent& AComponent, std::string_view AEvent);
void SetMethodProp(TComponent& AComponent, std::string_view AEvent, const std::string& AMethod);

/// A module unregisters its classes before it is unloaded. Raises EComponentError for a name that a class of the
/// same group, or of the common one, has already.
void RegisterClass(const TClassInfo& AClass);
void UnregisterClass(const TClassInfo& AClass);
/// By qualified name in any group; by bare name among the common classes and those of the active group.
const TClassInfo* FindClass(std::string_view AName);
/// The VCL group is active until another is chosen.
TClassGroup ActiveClassGroup();
void ActivateClassGroup(TClassGroup AGroup);
std::vector<const TClassInfo*> RegisteredClasses();

/// Keeps a group active until the scope is left, however it is left; then the one before it is active again.
class [[nodiscard]] TScopedClassGroup
{
public:
    explicit TScopedClassGroup(TClassGroup AGroup) : FPrevious(ActiveClassGroup()) { ActivateClassGroup(AGroup); }
    ~TScopedClassGroup() { ActivateClassGroup(FPrevious); }
    TScopedClassGroup(const TScopedClassGroup&) = delete;
    TScopedClassGroup& operator=(const TScopedClassGroup&) = delete;

private:
    TClassGroup FPrevious;
};

} // namespace Kelm
