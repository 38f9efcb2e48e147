// Declares a class's published members, each once. For .cpp files:
//
//   const TClassInfo& TGauge::StaticClass()
//   {
//       static const TClassInfo info = TClassBuilder<TGauge, TCustomControl>("TGauge")
//                                          .Property("Value", &TGauge::Value, &TGauge::SetValue, 0)
//                                          .Event("OnChange", &TGauge::OnChange);
//       return info;
//   }
//
// An enumeration or set type takes part through an overload `TTypeInfo TypeInfoOf(TType)` beside it.
#pragma once

#include "platform/runtime/Text.h"
#include "platform/ui/core/ClassInfo.h"
#include "platform/ui/core/Component.h"
#include "platform/ui/core/Errors.h"
#include "platform/ui/core/PropertyTypes.h"
#include "platform/ui/core/Strings.h"

#include <algorithm>
#include <type_traits>
#include <utility>

namespace Kelm {
namespace Published {

[[noreturn]] void RaiseInvalidValue();
[[noreturn]] void RaiseOutOfRange();
/// For a reference to an object of another class than the property's.
[[noreturn]] void RaiseWrongClass(const TPersistent& AObject, const TClassInfo& AExpected);
/// Adds the property, or replaces an inherited one of that name. Writing it calls PropertyWritten.
void AddProperty(TClassInfo& AClass, TPropertyInfo AProperty);
TClassInfo DeriveClass(std::string AName, const TClassInfo& AParent);

template <class T>
concept ObjectPointer = std::is_pointer_v<T> && std::is_base_of_v<TPersistent, std::remove_pointer_t<T>>;
template <class T>
concept EnumSet = requires(T set)
{
    set.Bits;
};

template <class T>
concept PublishedAlias = requires(T value)
{
    T::TypeName;
    value.Value;
};

template <class T>
constexpr TTypeKind KindOf()
{
    if constexpr (PublishedAlias<T>)
        return KindOf<typename T::TStorageType>();
    else
        return std::is_same_v<T, bool>                                  ? tkBoolean
               : std::is_same_v<T, char> || std::is_same_v<T, char16_t> ? tkChar
               : std::is_integral_v<T> && sizeof(T) == 8                ? tkInt64
               : std::is_integral_v<T>                                  ? tkInteger
               : std::is_floating_point_v<T>                            ? tkFloat
               : std::is_enum_v<T>                                      ? tkEnumeration
               : EnumSet<T>                                             ? tkSet
               : std::is_same_v<T, std::string>                         ? tkString
               : ObjectPointer<T>                                       ? tkClass
               : std::is_pointer_v<T>                                   ? tkPointer
                                                                        : tkRecord;
}

TTypeInfo SimpleType(TTypeKind AKind);

template <class T>
TTypeInfo TypeOf()
{
    if constexpr (std::is_enum_v<T> || EnumSet<T>) {
        return TypeInfoOf(T{});
    } else if constexpr (PublishedAlias<T>) {
        auto type = SimpleType(KindOf<T>());
        type.Name = T::TypeName;
        return type;
    } else
        return SimpleType(KindOf<T>());
}

template <class T>
TValue Pack(const T& AValue)
{
    if constexpr (PublishedAlias<T>)
        return Pack(AValue.Value);
    else if constexpr (std::is_same_v<T, bool>)
        return AValue;
    else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>)
        return static_cast<std::int64_t>(AValue);
    else if constexpr (EnumSet<T>)
        return static_cast<std::int64_t>(AValue.Bits);
    else if constexpr (ObjectPointer<T>)
        return static_cast<TPersistent*>(AValue);
    else if constexpr (std::is_pointer_v<T>)
        return static_cast<void*>(AValue);
    else
        return AValue;
}

template <class T>
T Expect(const TValue& AValue)
{
    if (const auto* value = std::get_if<T>(&AValue))
        return *value;
    if (!std::holds_alternative<std::monostate>(AValue))
        RaiseInvalidValue();
    return T{};
}

/// The number as the type's own integer. Stored files may hold a 32-bit value in either signedness, as colours are
/// kept negative, but no bits that the type has no room for.
template <class T>
auto Narrowed(std::int64_t AValue)
{
    using TInteger = std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>, std::type_identity<T>>::type;
    if (!std::in_range<std::make_signed_t<TInteger>>(AValue) && !std::in_range<std::make_unsigned_t<TInteger>>(AValue))
        RaiseOutOfRange();
    return static_cast<TInteger>(AValue);
}

template <class T>
T Unpack(const TValue& AValue)
{
    if constexpr (PublishedAlias<T>) {
        return T{Unpack<typename T::TStorageType>(AValue)};
    } else if constexpr (std::is_same_v<T, bool>) {
        return Expect<bool>(AValue);
    } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
        return static_cast<T>(Narrowed<T>(Expect<std::int64_t>(AValue)));
    } else if constexpr (EnumSet<T>) {
        T set;
        set.Bits = static_cast<std::uint32_t>(Expect<std::int64_t>(AValue));
        return set;
    } else if constexpr (ObjectPointer<T>) {
        auto* object = Expect<TPersistent*>(AValue);
        if (object && !dynamic_cast<T>(object))
            RaiseWrongClass(*object, std::remove_pointer_t<T>::StaticClass());
        return dynamic_cast<T>(object);
    } else if constexpr (std::is_pointer_v<T>) {
        return static_cast<T>(Expect<void*>(AValue));
    } else {
        return Expect<T>(AValue);
    }
}

/// A left-out argument is empty, which unpacks to the type's default.
template <class T>
T UnpackArgument(const std::vector<TValue>& AArguments, std::size_t AIndex)
{
    return AIndex < AArguments.size() ? Unpack<T>(AArguments[AIndex]) : Unpack<T>(TValue());
}

// The arguments are read where they are: add-ons call such methods once for each node of a tree.
template <class TClass, class TResult, class... TParams, std::size_t... Index>
TValue Call(auto AMethod, TPersistent& AObject, [[maybe_unused]] const std::vector<TValue>& AArguments,
            std::index_sequence<Index...>)
{
    auto& object = static_cast<TClass&>(AObject);
    if constexpr (std::is_void_v<TResult>) {
        AMethod(object, UnpackArgument<TParams>(AArguments, Index)...);
        return {};
    } else {
        return Pack(AMethod(object, UnpackArgument<TParams>(AArguments, Index)...));
    }
}

template <class TClass, class TResult, class... TParams>
TMethodInfo Describe(std::string AName, TResult (*AMethod)(TClass&, TParams...))
{
    return {std::move(AName),
            {KindOf<TParams>()...},
            !std::is_void_v<TResult>,
            [AMethod](TPersistent& object, const std::vector<TValue>& arguments) {
                return Call<TClass, TResult, TParams...>(AMethod, object, arguments,
                                                         std::index_sequence_for<TParams...>());
            },
            std::is_void_v<TResult> ? mkProcedure : mkFunction};
}

} // namespace Published

template <class TClass, class TParent>
class TClassBuilder
{
    template <class TGetter>
    using TResultOf = std::remove_cvref_t<std::invoke_result_t<TGetter, TClass&>>;

public:
    explicit TClassBuilder(std::string AName) : FInfo(Published::DeriveClass(std::move(AName), TParent::StaticClass()))
    {
        if constexpr (std::is_base_of_v<TComponent, TClass> && std::is_constructible_v<TClass, TComponent*>)
            FInfo.Create = [](TComponent* owner) -> TComponent* { return new TClass(owner); };
    }

    /// Getter and setter are members or callables that take the object first. The default is optional.
    template <class TGetter, class TSetter, class... TDefault>
    TClassBuilder& Property(const char* AName, TGetter AGet, TSetter ASet, TDefault... ADefault)
    {
        using T = TResultOf<TGetter>;
        TPropertyInfo property{AName,
                               {},
                               TValue(Published::Pack(T(ADefault))...),
                               Published::ObjectPointer<T>,
                               Reader(AGet),
                               [ASet](TPersistent& object, const TValue& value) {
                                   std::invoke(ASet, static_cast<TClass&>(object), Published::Unpack<T>(value));
                               }};
        if constexpr (Published::ObjectPointer<T>)
            property.Type = {tkClass, {}, {}, &std::remove_pointer_t<T>::StaticClass};
        else
            property.Type = Published::TypeOf<T>();
        return Add(std::move(property));
    }

    /// A property that code reads and that neither a stored form nor a tool sets.
    template <class TGetter>
    TClassBuilder& ReadOnly(const char* AName, TGetter AGet)
    {
        return Add({AName, Published::TypeOf<TResultOf<TGetter>>(), {}, false, Reader(AGet), {}});
    }

    template <class T, class TOwner, class... TDefault>
    TClassBuilder& Field(const char* AName, T TOwner::*AField, TDefault... ADefault)
    {
        return Property(
            AName, AField, [AField](TClass& object, T value) { object.*AField = value; }, ADefault...);
    }

    /// A part of the object: the getter returns a reference to it. A string list is written as a whole, by
    /// assigning another one's lines.
    template <class TGetter>
    TClassBuilder& Part(const char* AName, TGetter AGet)
    {
        using TPart = TResultOf<TGetter>;
        TPropertyInfo property{AName,
                               {tkClass, {}, {}, &TPart::StaticClass},
                               {},
                               false,
                               [AGet](TPersistent& object) -> TValue {
                                   const TPersistent& part = std::invoke(AGet, static_cast<TClass&>(object));
                                   return const_cast<TPersistent*>(&part);
                               },
                               {}};
        if constexpr (std::is_base_of_v<TStrings, TPart>)
            property.Set = [AGet](TPersistent& object, const TValue& value) {
                const auto* lines = Published::Unpack<TStrings*>(value);
                std::invoke(AGet, static_cast<TClass&>(object))
                    .Assign(lines ? lines->ToVector() : std::vector<std::string>());
            };
        return Add(std::move(property));
    }

    /// The type name gives the handler's Pascal signature (EventTypes.h). At design time the event holds a method
    /// name instead of a handler: see GetMethodProp.
    template <class TEvent>
    TClassBuilder& Event(const char* AName, TEvent AEvent, const char* ATypeName = "TNotifyEvent")
    {
        return Add({AName,
                    {tkMethod, ATypeName},
                    {},
                    false,
                    [AEvent](TPersistent& object) -> TValue {
                        return const_cast<void*>(HandlerAddress(static_cast<TClass&>(object).*AEvent));
                    },
                    {}});
    }

    /// The unit's scope gives the class group: see ClassGroupOfUnit.
    TClassBuilder& InUnit(const char* AUnitName)
    {
        FInfo.UnitName = AUnitName;
        FInfo.Group = ClassGroupOfUnit(AUnitName);
        return *this;
    }

    /// The size that the class library gives a new control of the class (a form's client size), which a stored
    /// form that says nothing of it and a new one in the designer take.
    TClassBuilder& DefaultSize(int AWidth, int AHeight)
    {
        FInfo.DefaultSize = TSize{AWidth, AHeight};
        return *this;
    }

    /// Leaves out properties that the base classes publish and this class, as the class library's, does not: a
    /// tab order and keys of a control that takes no focus, which derives from a window here.
    template <class... TNames>
    TClassBuilder& Unpublished(const char* AName, TNames... AOthers)
    {
        for (const char* name : {AName, AOthers...})
            std::erase_if(FInfo.Properties, [name](const auto& AProperty) { return SameText(AProperty.Name, name); });
        return *this;
    }

    /// A control that the class library draws on its parent's window (an image, a splitter, a tool button), where
    /// it derives from a window here: it publishes no tab order, focus or key events and no padding.
    TClassBuilder& AsGraphicControl()
    {
        return Unpublished("Padding", "TabOrder", "TabStop", "OnEnter", "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp");
    }

    /// Marks properties added before as ones that a stored form leaves out.
    template <class... TNames>
    TClassBuilder& NotStored(const char* AName, TNames... AOthers)
    {
        for (const char* name : {AName, AOthers...})
            Find(name).Stored = false;
        return *this;
    }

    /// Marks a property added before as one whose default is the value that a new object of the class has.
    TClassBuilder& DefaultOfNew(const char* AName)
    {
        Find(AName).DefaultOfNew = true;
        return *this;
    }

    /// A stored form holds the property only where the predicate, which takes the object, answers true.
    template <class TPredicate>
    TClassBuilder& StoredIf(const char* AName, TPredicate AIsStored)
    {
        Find(AName).IsStored = [AIsStored](const TPersistent& object) {
            return AIsStored(static_cast<const TClass&>(object));
        };
        return *this;
    }

    /// Methods and the accessors of indexed properties are closures without captures that take the object first.
    TClassBuilder& Method(const char* AName, auto AMethod, TMemberVisibility AVisibility = mvPublic)
    {
        FInfo.Methods.push_back(Published::Describe(AName, +AMethod));
        FInfo.Methods.back().Visibility = AVisibility;
        return *this;
    }

    TClassBuilder& Indexed(const char* AName, auto ARead, auto... AWrite)
    {
        FInfo.IndexedProperties.push_back(
            {AName, Published::Describe(AName, +ARead), {Published::Describe(AName, +AWrite)...}});
        return *this;
    }

    operator TClassInfo() { return std::move(FInfo); }

private:
    TPropertyInfo& Find(const char* AName)
    {
        auto found = std::ranges::find_if(FInfo.Properties,
                                          [AName](const auto& AProperty) { return SameText(AProperty.Name, AName); });
        if (found == FInfo.Properties.end())
            throw EPropertyError(std::string("Property ") + AName + " does not exist");
        return *found;
    }

    static auto Reader(auto AGet)
    {
        return [AGet](TPersistent& object) { return Published::Pack(std::invoke(AGet, static_cast<TClass&>(object))); };
    }

    TClassBuilder& Add(TPropertyInfo AProperty)
    {
        Published::AddProperty(FInfo, std::move(AProperty));
        return *this;
    }

    TClassInfo FInfo;
};

} // namespace Kelm
