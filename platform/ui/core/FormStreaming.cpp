#include "platform/ui/core/FormStreaming.h"

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/ScopeGuard.h"
#include "platform/runtime/Text.h"
#include "platform/ui/core/ClassBuilder.h"
#include "platform/ui/core/Collection.h"
#include "platform/ui/core/Errors.h"
#include "platform/ui/core/UnknownClasses.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <limits>
#include <set>

namespace Kelm {
namespace {

constexpr int MaxClassDepth = 32;

/// The properties that say where a control lies and how large it is, which layouts set as well as people and tools.
constexpr std::string_view PlaceNames[] = {"Left", "Top", "Width", "Height", "ClientWidth", "ClientHeight"};

/// A place or size that the component publishes, apart from the designed root's own place, which its designer holds
/// back.
const TPropertyInfo* PlaceProperty(const TComponent& AComponent, std::string_view AName, const TLoadedForm& AForm)
{
    if (AForm.Designing && &AComponent == AForm.Root.get() && IsHeldBack(AName))
        return nullptr;
    const auto* property = AComponent.ClassInfo().FindProperty(AName);
    return property && property->Get ? property : nullptr;
}

/// Each component that the root owns, and what those own in turn, the root first.
void ForEachOwned(TComponent& AComponent, const std::function<void(TComponent&)>& AProc)
{
    AProc(AComponent);
    for (auto* owned : AComponent.Components())
        ForEachOwned(*owned, AProc);
}

auto FindNamed(auto& AProperties, std::string_view AName)
{
    return std::ranges::find_if(AProperties, [&](const TFormProperty& AOne) { return SameText(AOne.Name, AName); });
}

bool SameFormValue(const TFormValue& A, const TFormValue& B);

bool SameProperties(const std::vector<TFormProperty>& A, const std::vector<TFormProperty>& B)
{
    return std::ranges::equal(A, B, [](const TFormProperty& AOne, const TFormProperty& AOther) {
        return AOne.Name == AOther.Name && SameFormValue(AOne.Value, AOther.Value);
    });
}

/// Of one kind apart from the size or the encoding that a format gives the value.
bool SameKind(const TFormValue& A, const TFormValue& B)
{
    return (A.IsInteger() && B.IsInteger()) || (A.IsFloat() && B.IsFloat()) || (A.IsString() && B.IsString()) ||
           A.Type == B.Type;
}

/// Whether the text's value can spell one that the writer gives as AWritten: of its kind, or a whole number that a
/// float property reads ("Time = 1").
bool SpellsKindOf(const TFormValue& AStored, const TFormValue& AWritten)
{
    return SameKind(AStored, AWritten) || (AWritten.IsFloat() && AStored.IsInteger());
}

bool SameFormValue(const TFormValue& A, const TFormValue& B)
{
    if (!SameKind(A, B))
        return false;
    return A.Integer == B.Integer && A.Float == B.Float && A.Text == B.Text && A.Names == B.Names &&
           std::ranges::equal(A.Values, B.Values, SameFormValue) &&
           std::ranges::equal(A.Items, B.Items, [](const TFormItem& AOne, const TFormItem& AOther) {
               return AOne.Index.has_value() == AOther.Index.has_value() &&
                      (!AOne.Index || SameFormValue(*AOne.Index, *AOther.Index)) &&
                      SameProperties(AOne.Properties, AOther.Properties);
           });
}

[[noreturn]] void RaiseBadValue(std::string_view AProperty, std::string_view AReason)
{
    throw EConvertError(fmt::format("Invalid value of property {}: {}", AProperty, AReason));
}

std::int64_t OrdinalOf(const TTypeInfo& AType, const TFormValue& AValue, std::string_view AProperty)
{
    if (AValue.IsInteger())
        return AValue.Integer;
    if (AValue.Type == TFormValueType::Ident)
        if (const auto value = AType.ValueOf(AValue.Text))
            return *value;
    RaiseBadValue(AProperty, fmt::format("{} expects {}", AProperty, AType.Name.empty() ? "a number" : AType.Name));
}

/// Simple values only: references, events and parts take other roads.
TValue ToValue(const TPropertyInfo& AProperty, const TFormValue& AValue)
{
    using enum TFormValueType;
    const auto& type = AProperty.Type;
    switch (type.Kind) {
    case tkInteger:
    case tkInt64:
        return OrdinalOf(type, AValue, AProperty.Name);
    case tkBoolean:
        if (AValue.Type == True || AValue.Type == False)
            return AValue.Type == True;
        RaiseBadValue(AProperty.Name, "expected True or False");
    case tkEnumeration:
        if (AValue.Type == Ident)
            if (const auto value = type.ValueOf(AValue.Text))
                return *value;
        RaiseBadValue(AProperty.Name, fmt::format("not an identifier of {}", type.Name));
    case tkSet: {
        if (AValue.Type != Set)
            RaiseBadValue(AProperty.Name, "expected a set");
        std::int64_t bits = 0;
        for (const auto& name : AValue.Names) {
            const auto bit = type.ValueOf(name);
            if (!bit)
                RaiseBadValue(AProperty.Name, fmt::format("{} is no member of {}", name, type.Name));
            bits |= std::int64_t{1} << *bit;
        }
        return bits;
    }
    case tkFloat:
        if (AValue.IsFloat())
            return static_cast<double>(AValue.Float);
        if (AValue.IsInteger())
            return static_cast<double>(AValue.Integer);
        RaiseBadValue(AProperty.Name, "expected a number");
    case tkChar:
        if (AValue.IsInteger())
            return AValue.Integer;
        if (const auto code = AValue.IsString() ? CharCode(AValue.Text) : std::nullopt)
            return *code;
        RaiseBadValue(AProperty.Name, "expected a character");
    case tkString:
        if (AValue.IsString())
            return AValue.Text;
        RaiseBadValue(AProperty.Name, "expected a string");
    default:
        RaiseBadValue(AProperty.Name, fmt::format("{} cannot be stored", type.Name));
    }
}

/// A name, or a set's member, that the property's type does not have: a value of the class library that is not
/// published here, or of a newer one. It is kept as the text gives it.
bool IsUnknownIdentifier(const TPropertyInfo& AProperty, const TFormValue& AValue)
{
    const auto& type = AProperty.Type;
    if (AValue.Type == TFormValueType::Set && type.Kind == tkSet)
        return std::ranges::any_of(AValue.Names, [&](const std::string& AName) { return !type.ValueOf(AName); });
    return AValue.Type == TFormValueType::Ident && !type.ValueOf(AValue.Text) &&
           (type.Kind == tkEnumeration || type.Kind == tkSet || type.Kind == tkInteger || type.Kind == tkInt64);
}

std::string IdentifierText(const TFormValue& AValue)
{
    if (AValue.Type != TFormValueType::Set)
        return AValue.Text;
    std::string text = "[";
    for (const auto& name : AValue.Names)
        text += (text.size() > 1 ? ", " : "") + name;
    return text + "]";
}

std::optional<TFormValue> FromValue(const TPropertyInfo& AProperty, const TValue& AValue)
{
    const auto& type = AProperty.Type;
    switch (type.Kind) {
    case tkInteger:
    case tkInt64: {
        const auto number = std::get<std::int64_t>(AValue);
        if (type.Kind == tkInt64)
            return TFormValue::OfInteger(number);
        if (const auto name = type.NameOf(number))
            return TFormValue::OfIdent(*name);
        return TFormValue::OfInteger(AsInteger32(number));
    }
    case tkBoolean:
        return TFormValue::OfBoolean(std::get<bool>(AValue));
    case tkEnumeration:
        if (const auto name = type.NameOf(std::get<std::int64_t>(AValue)))
            return TFormValue::OfIdent(*name);
        return TFormValue::OfInteger(std::get<std::int64_t>(AValue));
    case tkSet: {
        TFormValue value;
        value.Type = TFormValueType::Set;
        const auto bits = std::get<std::int64_t>(AValue);
        for (const auto& member : type.Names)
            if ((bits >> member.Value & 1) != 0)
                value.Names.push_back(member.Name);
        return value;
    }
    case tkFloat: {
        TFormValue value;
        value.Type = TFormValueType::Extended;
        value.Float = std::get<double>(AValue);
        return value;
    }
    case tkChar: {
        // Form files hold a character as a string of one code unit ('*', #9679); a reader of them takes no number
        // for it. Only a lone surrogate, which no text can hold, keeps its number, which reads back here.
        const auto code = std::get<std::int64_t>(AValue);
        if (const auto text = CharText(code))
            return TFormValue::OfString(*text);
        return TFormValue::OfInteger(code);
    }
    case tkString:
        return TFormValue::OfString(std::get<std::string>(AValue));
    default:
        return std::nullopt;
    }
}

bool IsDefault(const TPropertyInfo& AProperty, const TValue& AValue)
{
    return !std::holds_alternative<std::monostate>(AProperty.Default) && AProperty.Default == AValue;
}

std::vector<std::string_view> SplitPath(std::string_view APath)
{
    std::vector<std::string_view> steps;
    for (std::size_t start = 0;;) {
        const auto point = APath.find('.', start);
        steps.push_back(APath.substr(start, point - start));
        if (point == APath.npos)
            return steps;
        start = point + 1;
    }
}

/// The size that the class library gives the class, where it gives one.
void TakeDefaultSize(TComponent& AComponent)
{
    const auto& info = AComponent.ClassInfo();
    if (!info.DefaultSize)
        return;
    const bool client = info.FindProperty("ClientWidth") != nullptr;
    const auto* width = info.FindProperty(client ? "ClientWidth" : "Width");
    const auto* height = info.FindProperty(client ? "ClientHeight" : "Height");
    if (width && width->Set && height && height->Set) {
        width->Set(AComponent, std::int64_t{info.DefaultSize->Width});
        height->Set(AComponent, std::int64_t{info.DefaultSize->Height});
    }
}

} // namespace

void StartFromDefaults(TComponent& AComponent)
{
    TakeDefaultSize(AComponent);
    for (const auto& property : AComponent.ClassInfo().Properties)
        if (property.Stored && !property.DefaultOfNew && property.Get && property.Set &&
            !std::holds_alternative<std::monostate>(property.Default) && property.Type.Kind != tkClass &&
            property.Type.Kind != tkMethod && property.Get(AComponent) != property.Default)
            property.Set(AComponent, property.Default);
}

namespace {

class TReader
{
public:
    TReader(TLoadedForm& AForm, TComponent& ARoot) : FForm(AForm), FRoot(ARoot) {}

    void ReadRoot(const TFormObject& AObject)
    {
        FRoot.SetLoading(true);
        if (AObject.Kind == okInherited)
            LoadAncestors(FRoot, AObject.ClassName, 0);
        // The root's own place is what its own text says; the ancestor's stays with the ancestor.
        FForm.InheritedHeldBack = std::exchange(FForm.HeldBack, {});
        FRoot.SetName(AObject.Name);
        Apply(FRoot, AObject, FRoot, false);
        Finish();
    }

    /// The stored forms of the class's ancestors, the farthest first, into ATarget, marked as inherited.
    void LoadAncestors(TComponent& ATarget, std::string_view AClassName, int ADepth)
    {
        if (ADepth > MaxClassDepth || !FForm.Sources.ParentClassOf)
            return;
        const auto parent = FForm.Sources.ParentClassOf(AClassName);
        const auto stored = parent.empty() || !FForm.Sources.FormOf ? std::nullopt : FForm.Sources.FormOf(parent);
        if (!stored)
            return;
        if (stored->Root.Kind == okInherited)
            LoadAncestors(ATarget, parent, ADepth + 1);
        Apply(ATarget, stored->Root, ATarget, true);
    }

    void ReadFrame(TComponent& AFrame, std::string_view AClassName) { LoadFrame(AFrame, AClassName); }

    void Finish()
    {
        for (const auto& fixup : FFixups)
            ResolveFixup(fixup);
        FFixups.clear();
        FRoot.Loaded();
        for (auto* loaded : FLoaded)
            loaded->Loaded();
        FRoot.SetLoading(false);
        for (auto* loaded : FLoaded)
            loaded->SetLoading(false);
    }

private:
    struct TFixup
    {
        TPersistent& Object;
        const TPropertyInfo& Property;
        TComponent& Holder;
        TCollectionItem* Item;
        TFormProperty Stored;
        bool Ancestor = false;
    };

    /// AAncestor: the text is an ancestor's or an embedded frame's own, whose unknown parts stay in its own file.
    void Apply(TComponent& AComponent, const TFormObject& AObject, TComponent& AOwner, bool AAncestor)
    {
        const bool outer = std::exchange(FAncestor, AAncestor);
        const TScopeGuard restore([&] { FAncestor = outer; });
        if (!AAncestor) {
            auto& kept = FForm.Residue.Of(AComponent);
            kept.Stored = AObject.Properties;
            kept.ChildPosition = AObject.ChildPosition;
            kept.HeaderTrailing = AObject.HeaderTrailing;
            kept.Trailing = AObject.Trailing;
            kept.Keyword = AObject.Keyword;
            kept.EndKeyword = AObject.EndKeyword;
            kept.Kind = AObject.Kind;
        }
        const auto applied = std::exchange(FApplied, {});
        const TScopeGuard restoreApplied([&] { FApplied = applied; });
        if (auto* unknown = AsUnknown(AComponent))
            unknown->AddStoredText(AObject.Properties);
        for (const auto& property : AObject.Properties)
            ReadProperty(AComponent, property, AComponent);
        std::vector<TComponentRef<TComponent>> before;
        for (const auto& child : AObject.Children) {
            auto& read = ReadChild(AComponent, child, AOwner, AAncestor);
            if (auto* unknown = dynamic_cast<TUnknownComponent*>(&read); unknown && unknown->HasParent())
                unknown->Before.assign(before.rbegin(), before.rend());
            before.emplace_back(&read);
        }
        ApplyAgainWhatDidNotHold();
    }

    /// A value may depend on another that the text gives after it (an index into items, a text beside its hint):
    /// once the whole object is read, what did not hold is set again.
    void ApplyAgainWhatDidNotHold()
    {
        for (const auto& [object, property, value] : FApplied)
            if (property->Get(*object) != value)
                try {
                    property->Set(*object, value);
                } catch (const Exception&) {
                }
    }

    TComponent& ReadChild(TComponent& AParent, const TFormObject& AObject, TComponent& AOwner, bool AAncestor)
    {
        if (auto* existing = FromAncestor(AObject, AOwner, AAncestor)) {
            MoveIntoParent(*existing, AParent);
            PlaceAmongSiblings(AParent, *existing, AObject);
            // An embedded frame owns what its own form declares.
            Apply(*existing, AObject, existing->ComponentState().Has(csInline) ? *existing : AOwner, AAncestor);
            return *existing;
        }
        auto& component = *ClassToMake(AParent, AObject, AOwner, AAncestor).Create(&AOwner);
        if (auto* unknown = dynamic_cast<TUnknownComponent*>(&component); unknown && &AParent != &AOwner)
            unknown->SetParentComponent(&AParent);
        StartFromDefaults(component);
        FLoaded.push_back(&component);
        component.SetLoading(true);
        try {
            component.SetName(AObject.Name);
        } catch (const EComponentError& error) {
            throw EConvertError(error.what());
        }
        // An inherited object that no stored form at hand declares is what its text holds, of the ancestor still.
        if (AAncestor || IsInherited(AObject.Kind))
            component.SetAncestor(true);
        if (IsInherited(AObject.Kind) && !AAncestor)
            FForm.MissingFromAncestors.push_back(AObject.Name);
        Attach(component, AParent, AOwner);
        PlaceAmongSiblings(AParent, component, AObject);
        if (IsInline(AObject.Kind)) {
            component.SetInline(true);
            LoadFrame(component, AObject.ClassName);
            Apply(component, AObject, component, AAncestor);
        } else {
            Apply(component, AObject, AOwner, AAncestor);
        }
        return component;
    }

    /// An inherited control that the text nests in another parent than its ancestor's moved there, as the class
    /// library's loading gives each control the parent that it is read in.
    static void MoveIntoParent(TComponent& AControl, TComponent& AParent)
    {
        if (AControl.GetParentComponent() == &AParent || !AControl.ClassInfo().InheritsFrom("TControl") ||
            !IsWindowed(AParent))
            return;
        try {
            AControl.SetParentComponent(&AParent);
        } catch (const EComponentError& error) {
            throw EConvertError(error.what());
        }
    }

    /// "[1]": the place among the children that the ancestor's stored form gives the parent.
    static void PlaceAmongSiblings(TComponent& AParent, TComponent& AChild, const TFormObject& AObject)
    {
        if (AObject.ChildPosition && AChild.GetParentComponent() == &AParent)
            AParent.SetChildOrder(AChild, static_cast<int>(std::clamp<std::int64_t>(AObject.ChildPosition->Integer, 0,
                                                                                    std::numeric_limits<int>::max())));
    }

    /// The component of an ancestor's or an embedded frame's stored form that the object stands for: the one that an
    /// inherited object names, or one that the text declares again as an object of its own, as older versions of the
    /// IDE wrote an embedded frame's components. Null where the object is new, or where no stored form at hand
    /// declares what an inherited object names.
    TComponent* FromAncestor(const TFormObject& AObject, TComponent& AOwner, bool AAncestor)
    {
        if (AObject.Kind == okInline)
            return nullptr;
        auto* existing = AOwner.FindComponent(AObject.Name);
        if (!existing || (AObject.Kind == okObject && !existing->ComponentState().Has(csAncestor)))
            return nullptr;
        if (AObject.Kind == okObject && !AAncestor)
            FForm.DeclaredAgain.push_back(AObject.Name);
        return existing;
    }

    /// The class of the object, or a placeholder's where it is not installed, or where it is nested in a
    /// placeholder that cannot be its parent.
    const TClassInfo& ClassToMake(const TComponent& AParent, const TFormObject& AObject, const TComponent& AOwner,
                                  bool AAncestor)
    {
        const auto* info = ResolveFormClass(FForm, AObject.ClassName);
        const bool known = info && info->Create;
        if (known && (!AsUnknown(AParent) || (IsControlClass(*info) && IsWindowed(AParent))))
            return *info;
        if (!known && !AAncestor && std::ranges::none_of(FForm.UnknownClasses, [&](const std::string& AName) {
                return SameText(AName, AObject.ClassName);
            }))
            FForm.UnknownClasses.push_back(AObject.ClassName);
        const bool control =
            known ? IsControlClass(*info) && IsWindowed(AParent) : StandsForControl(AParent, AObject, AOwner);
        const auto* placeholder = control ? UnknownControlClass() : nullptr;
        return FForm.Placeholders.Define(AObject.ClassName,
                                         placeholder ? *placeholder : TUnknownComponent::StaticClass());
    }

    static bool IsControlClass(const TClassInfo& AClass) { return AClass.InheritsFrom("TControl"); }

    static bool IsWindowed(const TComponent& AComponent)
    {
        return AComponent.ClassInfo().InheritsFrom("TWinControl") ||
               AComponent.ClassInfo().InheritsFrom("TFmxObject") ||
               (AsUnknown(AComponent) && !dynamic_cast<const TUnknownComponent*>(&AComponent));
    }

    /// An object of a class not installed is a control where its text gives it what a control has and a component
    /// that shows nothing has not, or an embedded frame. Nested in a control other than the form, also where it
    /// has a place or holds a control, as a page does: what else a control holds there is a part of it that shows
    /// nothing of its own, such as a grid's views, levels and columns. An inherited object, which holds only what
    /// differs from a stored form that is not at hand, stands for a control wherever a control holds it.
    bool StandsForControl(const TComponent& AParent, const TFormObject& AObject, const TComponent& AOwner) const
    {
        if (!IsWindowed(AParent))
            return false;
        if (IsInline(AObject.Kind) || (&AParent != &AOwner && IsInherited(AObject.Kind)))
            return true;
        return GivesControlPlace(AObject, &AParent != &AOwner);
    }

    bool GivesControlPlace(const TFormObject& AObject, bool ANested) const
    {
        // On the form a component that shows nothing has a Left and Top too, for its icon; inside a control a
        // column has a width, while a control always stores its Left and Top.
        const auto named = [](const TFormProperty& AProperty, std::initializer_list<const char*> ANames) {
            return std::ranges::any_of(ANames, [&](const char* AName) { return SameText(AProperty.Name, AName); });
        };
        const auto controlProperty = [&](const TFormProperty& AProperty) {
            return named(AProperty, {"Align", "TabOrder", "Anchors", "ClientWidth", "ClientHeight", "Position.X",
                                     "Position.Y", "Size.Width", "Size.Height"}) ||
                   (ANested ? named(AProperty, {"Left", "Top"}) : named(AProperty, {"Width", "Height"}));
        };
        if (std::ranges::any_of(AObject.Properties, controlProperty))
            return true;
        return ANested && std::ranges::any_of(AObject.Children, [&](const TFormObject& AChild) {
                   const auto* info = ResolveFormClass(FForm, AChild.ClassName);
                   return info && info->Create ? IsControlClass(*info) : GivesControlPlace(AChild, true);
               });
    }

    void Attach(TComponent& AComponent, TComponent& AParent, const TComponent& AOwner)
    {
        if (!AComponent.HasParent())
            return;
        try {
            AComponent.SetParentComponent(&AParent);
        } catch (const EComponentError& error) {
            // What a form owns without a parent is stored below it, as is a menu without items.
            if (&AParent != &AOwner)
                throw EConvertError(error.what());
        }
    }

    void LoadFrame(TComponent& AFrame, std::string_view AClassName)
    {
        const auto stored = FForm.Sources.FormOf ? FForm.Sources.FormOf(AClassName) : std::nullopt;
        if (!stored)
            return;
        const std::string name = AFrame.Name();
        if (stored->Root.Kind == okInherited)
            LoadAncestors(AFrame, AClassName, 1);
        Apply(AFrame, stored->Root, AFrame, true);
        AFrame.SetName(name);
    }

    /// AHolder is the component that AObject belongs to, AItem the collection item when AObject is one: a
    /// property that nothing here knows is kept with the item, else with the component.
    void ReadProperty(TPersistent& AObject, const TFormProperty& AStored, TComponent& AHolder,
                      TCollectionItem* AItem = nullptr)
    {
        if (&AObject == &FRoot && FForm.Designing && IsHeldBack(AStored.Name)) {
            if (const auto held = FindNamed(FForm.HeldBack, AStored.Name); held != FForm.HeldBack.end())
                FForm.HeldBack.erase(held);
            FForm.HeldBack.push_back(AStored);
            return;
        }
        const auto steps = SplitPath(AStored.Name);
        TPersistent* object = &AObject;
        for (std::size_t i = 0; i + 1 < steps.size(); ++i) {
            const auto* part = object->ClassInfo().FindProperty(steps[i]);
            object =
                part && part->Type.Kind == tkClass && !part->IsReference ? GetObjectProp(*object, part->Name) : nullptr;
            if (!object)
                return Keep(AHolder, AItem, AStored);
        }
        if (auto* lines = dynamic_cast<TStrings*>(object); lines && SameText(steps.back(), "Strings"))
            return ReadLines(*lines, AStored);
        const auto* property = object->ClassInfo().FindProperty(steps.back());
        if (!property && steps.size() == 1 && &AObject != &FRoot && ReadDesignPlace(AObject, AStored))
            return;
        // A component's name is given by its header; a font's name is read as the rest.
        if (!property || (SameText(property->Name, "Name") && dynamic_cast<TComponent*>(object)))
            return Keep(AHolder, AItem, AStored);
        try {
            ReadValue(*object, *property, AStored, AHolder, AItem);
        } catch (const EPropertyError& error) {
            RaiseBadValue(AStored.Name, error.what());
        }
    }

    /// Left and Top of a component without a place of its own are where the designer shows its icon. The root's
    /// own are its window's place, which a form without such properties keeps as it found them.
    static bool ReadDesignPlace(TPersistent& AObject, const TFormProperty& AStored)
    {
        auto* component = dynamic_cast<TComponent*>(&AObject);
        if (!component || !AStored.Value.IsInteger())
            return false;
        const auto value = static_cast<int>(AStored.Value.Integer);
        if (SameText(AStored.Name, "Left"))
            component->SetDesignLeft(value);
        else if (SameText(AStored.Name, "Top"))
            component->SetDesignTop(value);
        else
            return false;
        return true;
    }

    void ReadValue(TPersistent& AObject, const TPropertyInfo& AProperty, const TFormProperty& AStored,
                   TComponent& AHolder, TCollectionItem* AItem)
    {
        const auto& value = AStored.Value;
        if (AProperty.Type.Kind == tkMethod) {
            auto* component = dynamic_cast<TComponent*>(&AObject);
            // nil unbinds what an ancestor or the frame's own form binds.
            if (component && value.Type == TFormValueType::Nil)
                return component->SetEventMethod(AProperty.Name, "");
            if (value.Type != TFormValueType::Ident || !component)
                RaiseBadValue(AStored.Name, "expected the name of a method");
            component->SetEventMethod(AProperty.Name, value.Text,
                                      FAncestor || BoundSoByAncestor(*component, AProperty.Name, value.Text));
        } else if (AProperty.Type.Kind == tkClass && AProperty.IsReference) {
            if (value.Type == TFormValueType::Nil)
                AProperty.Set(AObject, static_cast<TPersistent*>(nullptr));
            else if (value.Type == TFormValueType::Ident)
                FFixups.push_back({AObject, AProperty, AHolder, AItem, AStored, FAncestor});
            else
                RaiseBadValue(AStored.Name, "expected the name of a component");
        } else if (AProperty.Type.Kind == tkClass) {
            auto* collection = dynamic_cast<TCollection*>(GetObjectProp(AObject, AProperty.Name));
            if (!collection || value.Type != TFormValueType::Collection)
                return Keep(AHolder, AItem, AStored);
            ReadCollection(*collection, value, AHolder);
        } else {
            if (!AProperty.Set)
                return Keep(AHolder, AItem, AStored);
            if (IsUnknownIdentifier(AProperty, value)) {
                if (!FAncestor)
                    FForm.UnknownValues.push_back({AHolder.Name(), AStored.Name, IdentifierText(value)});
                return Keep(AHolder, AItem, AStored);
            }
            auto converted = ToValue(AProperty, value);
            AProperty.Set(AObject, converted);
            if (AProperty.Get)
                FApplied.push_back({&AObject, &AProperty, std::move(converted)});
        }
    }

    /// A text that repeats what an ancestor or an embedded frame binds names a method of theirs, not of the form.
    static bool BoundSoByAncestor(const TComponent& AComponent, std::string_view AEvent, std::string_view AMethod)
    {
        return std::ranges::any_of(AComponent.EventBindings(), [&](const TEventBinding& ABinding) {
            return ABinding.Inherited && SameText(ABinding.Event, AEvent) && SameText(ABinding.Method, AMethod);
        });
    }

    void ReadLines(TStrings& ALines, const TFormProperty& AStored)
    {
        if (AStored.Value.Type != TFormValueType::List)
            RaiseBadValue(AStored.Name, "expected a list of strings");
        std::vector<std::string> lines;
        for (const auto& line : AStored.Value.Values) {
            if (!line.IsString())
                RaiseBadValue(AStored.Name, "expected a list of strings");
            lines.push_back(line.Text);
        }
        ALines.Assign(std::move(lines));
    }

    void ReadCollection(TCollection& ACollection, const TFormValue& AValue, TComponent& AHolder)
    {
        ACollection.Clear();
        for (const auto& stored : AValue.Items) {
            auto& item = ACollection.AddItem();
            if (!FAncestor)
                FForm.Residue.StoredOf(item, AHolder) = stored;
            for (const auto& property : stored.Properties)
                ReadProperty(item, property, AHolder, &item);
        }
    }

    void Keep(TComponent& AHolder, const TCollectionItem* AItem, const TFormProperty& AStored)
    {
        Keep(AHolder, AItem, AStored, FAncestor);
    }

    void Keep(TComponent& AHolder, const TCollectionItem* AItem, const TFormProperty& AStored, bool AAncestor)
    {
        if (AItem)
            FForm.Residue.Of(*AItem, AHolder).push_back(AStored);
        else if (!AAncestor)
            FForm.Residue.Of(AHolder).Properties.push_back(AStored);
    }

    /// A plain name is looked up among the holder's owners first: inside an embedded frame it names the frame's own.
    TComponent* FindReferenced(std::string_view AName, const TComponent& AHolder) const
    {
        if (AName.find('.') == AName.npos)
            for (const auto* owner = AHolder.Owner(); owner; owner = owner->Owner())
                if (auto* found = owner->FindComponent(AName))
                    return found;
        return FindReference(FRoot, AName);
    }

    void ResolveFixup(const TFixup& AFixup)
    {
        auto* target = FindReferenced(AFixup.Stored.Value.Text, AFixup.Holder);
        if (!target)
            return Keep(AFixup.Holder, AFixup.Item, AFixup.Stored, AFixup.Ancestor);
        try {
            AFixup.Property.Set(AFixup.Object, static_cast<TPersistent*>(target));
        } catch (const EPropertyError& error) {
            // A component of a class that is not installed may well be of the class that the property takes, as
            // an action of a package's own class is an action: the reference stays as its text gives it.
            if (AsUnknown(*target))
                return Keep(AFixup.Holder, AFixup.Item, AFixup.Stored, AFixup.Ancestor);
            RaiseBadValue(AFixup.Stored.Name, error.what());
        }
    }

    TLoadedForm& FForm;
    TComponent& FRoot;
    std::vector<TFixup> FFixups;
    std::vector<TComponent*> FLoaded;
    struct TApplied
    {
        TPersistent* Object;
        const TPropertyInfo* Property;
        TValue Value;
    };
    /// The simple values set on the object being read and on its parts and items.
    std::vector<TApplied> FApplied;
    bool FAncestor = false;
};

/// A form made from the stored forms of a class's ancestors alone, or for a frame from its own: what an inherited
/// form or an embedded frame is compared with. Its root is of the live component's own class, which outlives it: a
/// chain of ancestors that ends at a class that is not installed resolves only in the form that holds the component.
std::unique_ptr<TLoadedForm> LoadReference(const TFormSources& ASources, const TClassInfo& AClass, bool AFrame)
{
    if (!AClass.Create)
        return nullptr;
    auto form = std::make_unique<TLoadedForm>();
    form->Sources = ASources;
    form->Root.reset(AClass.Create(nullptr));
    StartFromDefaults(*form->Root);
    TReader reader(*form, *form->Root);
    if (AFrame)
        reader.ReadFrame(*form->Root, AClass.Name);
    else
        reader.LoadAncestors(*form->Root, AClass.Name, 0);
    reader.Finish();
    return form;
}

class TWriter
{
public:
    explicit TWriter(const TLoadedForm& AForm) : FForm(AForm) {}

    /// What a save right after reading writes of each component's own properties, before the text's values are put
    /// back where they still stand.
    std::map<const TComponent*, std::vector<TFormProperty>> AsLoaded()
    {
        std::map<const TComponent*, std::vector<TFormProperty>> written;
        FAsLoaded = &written;
        WriteRoot();
        FAsLoaded = nullptr;
        return written;
    }

    TFormObject WriteRoot()
    {
        const auto& root = *FForm.Root;
        FChildren.emplace(root);
        std::unique_ptr<TLoadedForm> reference;
        if (FForm.Ancestor)
            reference = LoadReference(FForm.Sources, root.ClassInfo(), false);
        const auto* referenceRoot = reference ? reference->Root.get() : nullptr;
        auto object = WriteObject(root, root, referenceRoot, referenceRoot);
        object.Kind = KindOf(root, reference ? okInherited : okObject);
        return object;
    }

    /// The component's own object as WriteRoot writes it, without the objects inside it: the root or a component
    /// that the root owns.
    TFormObject WriteOwnObject(const TComponent& AComponent)
    {
        FWithChildren = false;
        const auto& root = *FForm.Root;
        std::unique_ptr<TLoadedForm> reference;
        if (FForm.Ancestor)
            reference = LoadReference(FForm.Sources, root.ClassInfo(), false);
        const auto* referenceRoot = reference ? reference->Root.get() : nullptr;
        if (&AComponent != &root)
            return WriteChild(AComponent, root, referenceRoot);
        auto object = WriteObject(root, root, referenceRoot, referenceRoot);
        object.Kind = KindOf(root, reference ? okInherited : okObject);
        return object;
    }

    /// AStored: the names that the object's own text held, which are written also where they hold the default.
    std::vector<TFormProperty> Properties(const TPersistent& AObject, const TComponent& ARoot, bool AWithDefaults,
                                          const std::vector<TFormProperty>* AStored = nullptr)
    {
        std::vector<TFormProperty> properties;
        AddProperties(properties, const_cast<TPersistent&>(AObject), "", ARoot, AWithDefaults, 0, AStored);
        return properties;
    }

private:
    /// AReference is the component's counterpart in the ancestor's or the frame's own stored form, AReferenceRoot
    /// the counterpart of ARoot, which owns the children.
    TFormObject WriteObject(const TComponent& AComponent, const TComponent& ARoot, const TComponent* AReference,
                            const TComponent* AReferenceRoot)
    {
        TFormObject object;
        object.Name = AComponent.Name();
        object.ClassName = AComponent.ClassName();
        const auto* kept = FForm.Residue.Find(AComponent);
        const auto* stored = kept ? &kept->Stored : nullptr;
        object.Properties = AReference ? Differences(AComponent, ARoot, *AReference, *AReferenceRoot, stored)
                                       : Properties(AComponent, ARoot, false, stored);
        if (&AComponent == FForm.Root.get() && FForm.Designing)
            PutHeldBack(object.Properties);
        if (kept) {
            LeaveOutLaid(object.Properties, *kept);
            if (FAsLoaded)
                FAsLoaded->emplace(&AComponent, object.Properties);
            else {
                KeepWhatStayedAsLoaded(object.Properties, *kept);
                KeepPlaces(object.Properties, AComponent, *kept);
            }
            PutBack(object.Properties, kept->Properties);
            Arrange(object.Properties, kept->Stored, kept->Properties, AComponent.ClassInfo());
            KeepLinesAfter(object.Properties, kept->Stored);
            object.ChildPosition = kept->ChildPosition;
            object.HeaderTrailing = kept->HeaderTrailing;
            object.Trailing = kept->Trailing;
            object.Keyword = kept->Keyword;
            object.EndKeyword = kept->EndKeyword;
        }
        if (!FWithChildren)
            return object;
        for (auto* child : FChildren->Of(AComponent, ARoot)) {
            auto written = WriteChild(*child, ARoot, AReferenceRoot);
            // What an ancestor holds unchanged is not repeated.
            if (!IsInherited(written.Kind) || !written.Properties.empty() || !written.Children.empty())
                object.Children.push_back(std::move(written));
        }
        return object;
    }

    TFormObject WriteChild(const TComponent& AChild, const TComponent& ARoot, const TComponent* AReferenceRoot)
    {
        const auto* counterpart = AReferenceRoot && AChild.ComponentState().Has(csAncestor)
                                      ? AReferenceRoot->FindComponent(AChild.Name())
                                      : nullptr;
        if (AChild.ComponentState().Has(csInline)) {
            std::unique_ptr<TLoadedForm> frame;
            if (!counterpart)
                frame = LoadReference(FForm.Sources, AChild.ClassInfo(), true);
            const auto* reference = counterpart ? counterpart : frame ? frame->Root.get() : nullptr;
            auto object = WriteObject(AChild, AChild, reference, reference);
            object.Kind = KindOf(AChild, counterpart ? okInheritedInline : okInline);
            return object;
        }
        auto object = WriteObject(AChild, ARoot, counterpart, AReferenceRoot);
        object.Kind = KindOf(AChild, counterpart ? okInherited : okObject);
        return object;
    }

    /// As the text wrote the component, where it did; else what the stored forms that it builds on make it.
    TFormObjectKind KindOf(const TComponent& AComponent, TFormObjectKind AOtherwise) const
    {
        const auto* kept = FForm.Residue.Find(AComponent);
        return kept && kept->Kind ? *kept->Kind : AOtherwise;
    }

    std::vector<TFormProperty> Differences(const TComponent& AComponent, const TComponent& ARoot,
                                           const TComponent& AReference, const TComponent& AReferenceRoot,
                                           const std::vector<TFormProperty>* AStored)
    {
        const auto mine = Properties(AComponent, ARoot, true, AStored);
        const auto theirs = Properties(AReference, AReferenceRoot, true);
        std::vector<TFormProperty> changed;
        for (const auto& property : mine) {
            if (!IsStoredPart(AComponent, property.Name) ||
                (!AComponent.StoresProperty(property.Name) && !Holds(AStored, property)))
                continue;
            const auto other = std::ranges::find(theirs, property.Name, &TFormProperty::Name);
            if (other == theirs.end() || !SameFormValue(other->Value, property.Value) || Holds(AStored, property))
                changed.push_back(property);
        }
        // An event that the stored form binds and the component does not is written as nil, which unbinds it.
        for (const auto& other : theirs)
            if (IsEvent(AComponent, other.Name) && FindNamed(mine, other.Name) == mine.end()) {
                TFormValue unbound;
                unbound.Type = TFormValueType::Nil;
                changed.push_back({other.Name, std::move(unbound)});
            }
        return changed;
    }

    static bool IsEvent(const TComponent& AComponent, std::string_view AName)
    {
        const auto* property = AComponent.ClassInfo().FindProperty(AName);
        return property && property->Type.Kind == tkMethod;
    }

    /// Whether the component stores the property, or the part that a dotted name leads through ("Font.Size").
    static bool IsStoredPart(const TComponent& AComponent, std::string_view AName)
    {
        const auto* property = AComponent.ClassInfo().FindProperty(AName.substr(0, AName.find('.')));
        return !property || !property->IsStored || property->IsStored(AComponent);
    }

    /// The text held the property with that value, which nobody has changed since.
    static bool Holds(const std::vector<TFormProperty>* AStored, const TFormProperty& AProperty)
    {
        if (!AStored)
            return false;
        const auto stored = FindNamed(*AStored, AProperty.Name);
        return stored != AStored->end() && SameFormValue(stored->Value, AProperty.Value);
    }

    /// What the text held of the property where it still stands for the property's value and is of the kind of
    /// AWritten, the value written anew. The value is compared as the property holds it: a float read as 300.1
    /// is kept as a double, which is not the number that the text spells.
    static const TFormValue* HeldValue(const std::vector<TFormProperty>* AStored, std::string_view AName,
                                       const TPropertyInfo& AProperty, const TValue& AValue, const TFormValue& AWritten)
    {
        if (!AStored)
            return nullptr;
        const auto stored = FindNamed(*AStored, AName);
        if (stored == AStored->end())
            return nullptr;
        try {
            // A number given for a character is written as its text.
            return SpellsKindOf(stored->Value, AWritten) && ToValue(AProperty, stored->Value) == AValue ? &stored->Value
                                                                                                        : nullptr;
        } catch (const EConvertError&) {
            return nullptr;
        }
    }

    static const TFormValue* HeldLines(const std::vector<TFormProperty>* AStored, std::string_view AName,
                                       const TFormValue& ALines)
    {
        if (!AStored)
            return nullptr;
        const auto stored = FindNamed(*AStored, AName);
        const auto same = [](const TFormValue& AHeld, const TFormValue& ALine) {
            return AHeld.IsString() && AHeld.Text == ALine.Text;
        };
        return stored != AStored->end() && stored->Value.Type == TFormValueType::List &&
                       std::ranges::equal(stored->Value.Values, ALines.Values, same)
                   ? &stored->Value
                   : nullptr;
    }

    static const TFormValue* HeldCollection(const std::vector<TFormProperty>* AStored, std::string_view AName)
    {
        if (!AStored)
            return nullptr;
        const auto stored = FindNamed(*AStored, AName);
        return stored != AStored->end() && stored->Value.Type == TFormValueType::Collection ? &stored->Value : nullptr;
    }

    static bool HeldNoItems(const std::vector<TFormProperty>* AStored, std::string_view AName)
    {
        const auto* held = HeldCollection(AStored, AName);
        return held && held->Items.empty();
    }

    /// What a save would add to the text, as it was when the form was read: a size that follows from the class or
    /// the layout, a tab order that follows from the order of the siblings.
    static void LeaveOutLaid(std::vector<TFormProperty>& AList, const TFormResidue::TKept& AKept)
    {
        std::erase_if(AList, [&](const TFormProperty& AProperty) {
            const auto laid = FindNamed(AKept.Laid, AProperty.Name);
            return laid != AKept.Laid.end() && SameFormValue(laid->Value, AProperty.Value);
        });
    }

    /// A value that the text held and that reading gave otherwise (a place that the widget or the layout chose, a
    /// tab order that the siblings' numbers could not give) is written as the text held it while nobody changes
    /// it: what the component writes of it is as it was right after reading.
    static void KeepWhatStayedAsLoaded(std::vector<TFormProperty>& AList, const TFormResidue::TKept& AKept)
    {
        for (const auto& stored : AKept.Stored) {
            if (FindNamed(AKept.Properties, stored.Name) != AKept.Properties.end())
                continue;
            const auto now = FindNamed(AList, stored.Name);
            const auto then = FindNamed(AKept.AsLoaded, stored.Name);
            const bool present = now != AList.end();
            // A value of another kind is one that the writer mends, such as a number given for a character.
            if (present != (then != AKept.AsLoaded.end()) ||
                (present && (!SameFormValue(now->Value, then->Value) || !SpellsKindOf(stored.Value, now->Value))))
                continue;
            if (present)
                *now = stored;
            else
                AList.push_back(stored);
        }
    }

    /// A place or size of a component read from the form is written as its text held it, or not at all where the
    /// text held none, unless a change of a person or a tool moved it: the designer lays controls out as the class
    /// library does when the program runs, but what that gives them is not theirs to keep.
    void KeepPlaces(std::vector<TFormProperty>& AList, const TComponent& AComponent,
                    const TFormResidue::TKept& AKept) const
    {
        // Only a designer tells the changes of people and tools from those of the layout.
        if (!AKept.Read || !FForm.Root->DesignHook())
            return;
        for (const auto name : PlaceNames) {
            if (!PlaceProperty(AComponent, name, FForm) || AKept.Moved.contains(name))
                continue;
            const auto stored = FindNamed(AKept.Stored, name);
            const auto now = FindNamed(AList, name);
            if (stored == AKept.Stored.end()) {
                if (now != AList.end())
                    AList.erase(now);
            } else if (now != AList.end()) {
                *now = *stored;
            } else {
                AList.push_back(*stored);
            }
        }
    }

    /// What no class here knows is written with the rest.
    static void PutBack(std::vector<TFormProperty>& AList, const std::vector<TFormProperty>& AKept)
    {
        for (const auto& kept : AKept)
            if (FindNamed(AList, kept.Name) == AList.end())
                AList.push_back(kept);
    }

    /// The properties that the text held come in its order; one that it did not hold follows the one before it in
    /// the class's order, or leads where none of those is written. A property that is not an event also passes the
    /// lines behind that one that no class here knows (AUnknown) and whose names lie between the two, as the class
    /// library publishes most of its properties by name: a grid's ParentShowHint goes after its Options, which
    /// follow ColCount, and before TabOrder.
    static void Arrange(std::vector<TFormProperty>& AList, const std::vector<TFormProperty>& AStored,
                        const std::vector<TFormProperty>& AUnknown, const TClassInfo& AClass)
    {
        const auto isUnknown = [&](const TFormProperty& AProperty) {
            return FindNamed(AUnknown, AProperty.Name) != AUnknown.end();
        };
        const auto isEvent = [&](const TFormProperty& AProperty) {
            const auto* info = AClass.FindProperty(AProperty.Name.substr(0, AProperty.Name.find('.')));
            return info && info->Type.Kind == tkMethod;
        };
        const auto isStored = [&](const TFormProperty& AProperty) {
            return FindNamed(AStored, AProperty.Name) != AStored.end();
        };
        std::vector<TFormProperty> arranged;
        for (const auto& stored : AStored)
            if (const auto written = FindNamed(AList, stored.Name); written != AList.end())
                arranged.push_back(*written);
        for (auto added = AList.begin(); added != AList.end(); ++added) {
            if (isStored(*added))
                continue;
            auto place = arranged.begin();
            for (auto before = std::make_reverse_iterator(added); before != AList.rend(); ++before)
                if (const auto at = FindNamed(arranged, before->Name); at != arranged.end()) {
                    place = std::next(at);
                    break;
                }
            if (place != arranged.begin() && !isEvent(*added)) {
                const auto anchor = std::prev(place)->Name;
                for (auto next = place; next != arranged.end() && isUnknown(*next); ++next)
                    if (CompareText(next->Name, anchor) > 0 && CompareText(next->Name, added->Name) < 0)
                        place = std::next(next);
            }
            arranged.insert(place, *added);
        }
        AList = std::move(arranged);
    }

    /// A value written afresh keeps the lines of blanks that followed it in the text, so that a changed value
    /// changes its own line alone; the blanks at the end of that line go with the old value.
    static void KeepLinesAfter(std::vector<TFormProperty>& AList, const std::vector<TFormProperty>& AStored)
    {
        for (auto& property : AList) {
            const auto stored = FindNamed(AStored, property.Name);
            if (stored == AStored.end() || !property.Value.Trailing.empty())
                continue;
            const auto& trailing = stored->Value.Trailing;
            if (const auto lineBreak = trailing.find('\n'); lineBreak != trailing.npos)
                property.Value.Trailing = trailing.substr(lineBreak);
        }
    }

    void AddProperties(std::vector<TFormProperty>& AList, TPersistent& AObject, const std::string& APrefix,
                       const TComponent& ARoot, bool AWithDefaults, int ADepth,
                       const std::vector<TFormProperty>* AStored)
    {
        if (ADepth > MaxClassDepth)
            return;
        auto* component = dynamic_cast<TComponent*>(&AObject);
        for (const auto* published : PublishedOrder(AObject.ClassInfo())) {
            const auto& property = *published;
            // A component's name is its object's header; a font's name is a property like the others.
            if (!property.Get || (component && SameText(property.Name, "Name")) ||
                (property.IsStored && !AWithDefaults && !property.IsStored(AObject)))
                continue;
            if (component && &AObject == &ARoot && FForm.Designing && component == FForm.Root.get() &&
                IsHeldBack(property.Name))
                continue;
            const auto name = APrefix + property.Name;
            if (property.Type.Kind == tkMethod) {
                if (const auto method = component ? component->EventMethod(property.Name) : ""; !method.empty())
                    AList.push_back({name, TFormValue::OfIdent(method)});
                continue;
            }
            const auto value = property.Get(AObject);
            if (property.Type.Kind == tkClass) {
                AddObjectProperty(AList, property, name, value, ARoot, AWithDefaults, ADepth, AStored);
                continue;
            }
            if (!property.Set)
                continue;
            // The text's own spelling and type of a value that nobody changed are written again ("8.0" stays).
            auto stored = FromValue(property, value);
            const auto* held = stored ? HeldValue(AStored, name, property, value, *stored) : nullptr;
            if (held)
                stored = *held;
            // What follows from what is stored is written only where the text held it so.
            if (!stored || (!property.Stored && !held) ||
                (!AWithDefaults && !held &&
                 (IsDefault(property, value) || IsNewValue(AObject, property, value) ||
                  (component && !component->StoresProperty(property.Name)))))
                continue;
            AList.push_back({name, std::move(*stored)});
        }
        if (component && ADepth == 0 && component != &ARoot)
            AddDesignPlace(AList, *component, AWithDefaults);
    }

    /// After the published properties, as the reader expects them; a control keeps its own Left and Top.
    static void AddDesignPlace(std::vector<TFormProperty>& AList, const TComponent& AComponent, bool AWithDefaults)
    {
        if (AComponent.ClassInfo().FindProperty("Left"))
            return;
        if (AWithDefaults || AComponent.DesignLeft() != 0)
            AList.push_back({"Left", TFormValue::OfInteger(AComponent.DesignLeft())});
        if (AWithDefaults || AComponent.DesignTop() != 0)
            AList.push_back({"Top", TFormValue::OfInteger(AComponent.DesignTop())});
    }

    /// Whether a property whose default is that of a new object holds that value.
    bool IsNewValue(const TPersistent& AObject, const TPropertyInfo& AProperty, const TValue& AValue)
    {
        if (!AProperty.DefaultOfNew)
            return false;
        const auto& info = AObject.ClassInfo();
        auto& prototype = FPrototypes[&info];
        if (!prototype && info.Create)
            prototype.reset(info.Create(nullptr));
        return prototype && AProperty.Get(*prototype) == AValue;
    }

    void AddObjectProperty(std::vector<TFormProperty>& AList, const TPropertyInfo& AProperty, const std::string& AName,
                           const TValue& AValue, const TComponent& ARoot, bool AWithDefaults, int ADepth,
                           const std::vector<TFormProperty>* AStored)
    {
        auto* object = std::get_if<TPersistent*>(&AValue) ? std::get<TPersistent*>(AValue) : nullptr;
        if (AProperty.IsReference) {
            if (auto* target = dynamic_cast<TComponent*>(object))
                AList.push_back({AName, TFormValue::OfIdent(ReferenceName(*target, ARoot))});
            return;
        }
        if (!object)
            return;
        // Lines or items that the text held, none among them, stay as it spelt them while they stand.
        if (auto* lines = dynamic_cast<TStrings*>(object)) {
            TFormValue list;
            list.Type = TFormValueType::List;
            for (const auto& line : lines->ToVector())
                list.Values.push_back(TFormValue::OfString(line));
            const auto name = AName + ".Strings";
            const auto* held = HeldLines(AStored, name, list);
            if (!held && lines->Count() == 0 && !AWithDefaults)
                return;
            AList.push_back({name, held ? *held : std::move(list)});
        } else if (auto* collection = dynamic_cast<TCollection*>(object)) {
            if (collection->Count() == 0 && !AWithDefaults && !HeldNoItems(AStored, AName))
                return;
            TFormValue items;
            items.Type = TFormValueType::Collection;
            // The blanks about its "<" and ">", as its text held them.
            if (const auto* held = HeldCollection(AStored, AName)) {
                items.Opening = held->Opening;
                items.Closing = held->Closing;
            }
            // An item is written as a component is: what its text held, in the text's order and spelling.
            for (int i = 0; i < collection->Count(); ++i) {
                const auto& item = collection->Item(i);
                const auto* stored = FForm.Residue.FindStored(item);
                const auto* text = stored ? &stored->Properties : nullptr;
                // Its order value and the blanks of its lines, as its text held them.
                auto& written = items.Items.emplace_back(stored ? *stored : TFormItem{}).Properties;
                written = Properties(item, ARoot, false, text);
                const auto* kept = FForm.Residue.Find(item);
                if (kept)
                    PutBack(written, *kept);
                if (text) {
                    Arrange(written, *text, kept ? *kept : std::vector<TFormProperty>{}, item.ClassInfo());
                    KeepLinesAfter(written, *text);
                }
            }
            AList.push_back({AName, std::move(items)});
        } else {
            AddProperties(AList, *object, AName + ".", ARoot, AWithDefaults, ADepth + 1, AStored);
        }
    }

    void PutHeldBack(std::vector<TFormProperty>& AProperties) const
    {
        // Left and Top come first in a stored form, after the Tag that every component publishes before them, and
        // Visible among the rest.
        std::size_t front = !AProperties.empty() && SameText(AProperties.front().Name, "Tag") ? 1 : 0;
        for (const auto& kept : FForm.HeldBack) {
            if (SameText(kept.Name, "Visible"))
                AProperties.push_back(kept);
            else
                AProperties.insert(AProperties.begin() + static_cast<std::ptrdiff_t>(front++), kept);
        }
    }

    const TLoadedForm& FForm;
    std::map<const TClassInfo*, std::unique_ptr<TComponent>> FPrototypes;
    std::map<const TComponent*, std::vector<TFormProperty>>* FAsLoaded = nullptr;
    std::optional<TStoredChildren> FChildren;
    bool FWithChildren = true;
};

} // namespace

const TFormResidue::TKept* TFormResidue::Find(const TComponent& AComponent) const
{
    const auto found = FKept.find(&AComponent);
    return found == FKept.end() ? nullptr : &found->second;
}

bool TFormResidue::IsEmpty() const
{
    return std::ranges::all_of(FKeptOfItems, [](const auto& AEntry) { return AEntry.second.Properties.empty(); }) &&
           std::ranges::all_of(FKept, [](const auto& AEntry) { return AEntry.second.Properties.empty(); });
}

namespace {

void AddIdentifiers(const TFormValue& AValue, std::vector<std::string>& ANames)
{
    if (AValue.Type == TFormValueType::Ident)
        ANames.push_back(AValue.Text);
    for (const auto& value : AValue.Values)
        AddIdentifiers(value, ANames);
    for (const auto& item : AValue.Items)
        for (const auto& property : item.Properties)
            AddIdentifiers(property.Value, ANames);
}

} // namespace

std::vector<std::string> TFormResidue::KeptIdentifiers() const
{
    std::vector<std::string> names;
    for (const auto& [component, kept] : FKept)
        for (const auto& property : kept.Properties)
            AddIdentifiers(property.Value, names);
    for (const auto& [serial, kept] : FKeptOfItems)
        for (const auto& property : kept.Properties)
            AddIdentifiers(property.Value, names);
    return names;
}

void TFormResidue::Forget(const TComponent& AComponent)
{
    FKept.erase(&AComponent);
    std::erase_if(FKeptOfItems, [&](const auto& AEntry) { return AEntry.second.Holder == &AComponent; });
}

void TFormResidue::ForgetReferencesTo(std::string_view AName)
{
    for (auto& [component, kept] : FKept) {
        DropReferencesTo(kept.Properties, AName);
        DropReferencesTo(kept.Stored, AName);
    }
    for (auto& [serial, kept] : FKeptOfItems) {
        DropReferencesTo(kept.Properties, AName);
        DropReferencesTo(kept.Stored.Properties, AName);
    }
}

TFormResidue::TKeptOfItem& TFormResidue::EntryOf(const TCollectionItem& AItem, const TComponent& AHolder)
{
    auto* collection = AItem.Collection();
    const auto [entry, added] = FKeptOfItems.try_emplace(AItem.Serial(), TKeptOfItem{collection, &AHolder, {}, {}});
    if (added && collection)
        Watch(*collection);
    return entry->second;
}

const TFormResidue::TKeptOfItem* TFormResidue::FindEntry(const TCollectionItem& AItem) const
{
    const auto found = FKeptOfItems.find(AItem.Serial());
    return found == FKeptOfItems.end() ? nullptr : &found->second;
}

std::vector<TFormProperty>& TFormResidue::Of(const TCollectionItem& AItem, const TComponent& AHolder)
{
    return EntryOf(AItem, AHolder).Properties;
}

const std::vector<TFormProperty>* TFormResidue::Find(const TCollectionItem& AItem) const
{
    const auto* entry = FindEntry(AItem);
    return entry ? &entry->Properties : nullptr;
}

TFormItem& TFormResidue::StoredOf(const TCollectionItem& AItem, const TComponent& AHolder)
{
    return EntryOf(AItem, AHolder).Stored;
}

const TFormItem* TFormResidue::FindStored(const TCollectionItem& AItem) const
{
    const auto* entry = FindEntry(AItem);
    return entry ? &entry->Stored : nullptr;
}

void TFormResidue::Watch(TCollection& ACollection)
{
    // A collection that is gone leaves an idle hook, and another one may take its address: it is watched anew.
    auto& hook = FWatched[&ACollection];
    hook = ACollection.Changed.Connect([this, &ACollection] { ForgetItemsGoneFrom(ACollection); });
}

void TFormResidue::ForgetItemsGoneFrom(const TCollection& ACollection)
{
    std::set<std::uint64_t> present;
    for (int i = 0; i < ACollection.Count(); ++i)
        present.insert(ACollection.Item(i).Serial());
    std::erase_if(FKeptOfItems, [&](const auto& AEntry) {
        return AEntry.second.Collection == &ACollection && !present.contains(AEntry.first);
    });
}

const TClassInfo* ResolveFormClass(TLoadedForm& AForm, std::string_view AClassName)
{
    std::vector<std::string> chain{std::string(AClassName)};
    const TClassInfo* base = nullptr;
    while (!base && chain.size() <= MaxClassDepth) {
        if ((base = AForm.Classes.Find(chain.back())))
            break;
        const auto parent = AForm.Sources.ParentClassOf ? AForm.Sources.ParentClassOf(chain.back()) : std::string();
        if (parent.empty() || SameText(parent, chain.back())) {
            base = FindClass(chain.back());
            break;
        }
        chain.push_back(parent);
    }
    if (!base)
        return nullptr;
    chain.pop_back();
    for (auto name = chain.rbegin(); name != chain.rend(); ++name)
        base = &AForm.Classes.Define(*name, *base);
    return base;
}

namespace {

/// The class that ends the chain of the class's ancestors that the project declares: the class itself, or a form's
/// ancestor in a unit that is not there.
std::string LastDeclaredAncestor(const TLoadedForm& AForm, const std::string& AClassName)
{
    std::string missing = AClassName;
    for (int depth = 0; depth < MaxClassDepth && AForm.Sources.ParentClassOf; ++depth) {
        auto parent = AForm.Sources.ParentClassOf(missing);
        if (parent.empty() || SameText(parent, missing))
            break;
        missing = std::move(parent);
    }
    return missing;
}

/// Whether the root's text, or for an inherited root that of an ancestor's stored form, holds one of the properties.
bool StoresAnyOf(const TLoadedForm& AForm, const TFormObject& ARoot, std::initializer_list<std::string_view> ANames)
{
    const auto holds = [&](const TFormObject& AObject) {
        return std::ranges::any_of(ANames, [&](std::string_view AName) { return AObject.FindProperty(AName); });
    };
    if (holds(ARoot))
        return true;
    auto className = ARoot.ClassName;
    for (int depth = 0; depth < MaxClassDepth && AForm.Sources.ParentClassOf && AForm.Sources.FormOf; ++depth) {
        className = AForm.Sources.ParentClassOf(className);
        const auto stored = className.empty() ? std::nullopt : AForm.Sources.FormOf(className);
        if (!stored)
            return false;
        if (holds(stored->Root))
            return true;
    }
    return false;
}

/// A root whose chain of ancestors ends at a class that is not installed (a form class of a package) is read as the
/// class library's form, frame or data module, whichever its text or its ancestors' shows, and the class is named with
/// the others that are not installed. A root that the project does not declare at all is refused.
const TClassInfo& RootClass(TLoadedForm& AForm, const TFormObject& ARoot)
{
    if (const auto* info = ResolveFormClass(AForm, ARoot.ClassName); info && info->Create)
        return *info;
    const auto missing = LastDeclaredAncestor(AForm, ARoot.ClassName);
    if (SameText(missing, ARoot.ClassName))
        throw EConvertError(fmt::format("Class {} not found", ARoot.ClassName));
    const bool form = StoresAnyOf(AForm, ARoot, {"ClientWidth", "ClientHeight", "Caption"});
    const auto* standIn = FindClass(form ? "TForm" : StoresAnyOf(AForm, ARoot, {"Width"}) ? "TFrame" : "TDataModule");
    if (!standIn)
        throw EConvertError(fmt::format("Class {} not found, from which {} derives", missing, ARoot.ClassName));
    AForm.UnknownClasses.push_back(missing);
    AForm.Classes.Define(missing, *standIn);
    return *ResolveFormClass(AForm, ARoot.ClassName);
}

/// What reading gave each component that its text said nothing of and a save would write: a save leaves it out while
/// it stays so, so that a form read and saved unchanged keeps its text. ARoot is the root that the component's
/// references are written from: an embedded frame for itself and for what it owns.
void KeepLaidProperties(TLoadedForm& AForm, TWriter& AWriter, TComponent& AComponent, const TComponent& ARoot)
{
    const auto& root = AComponent.ComponentState().Has(csInline) ? AComponent : ARoot;
    auto& kept = AForm.Residue.Of(AComponent);
    kept.Read = true;
    for (auto& property : AWriter.Properties(AComponent, root, false, &kept.Stored))
        if (FindNamed(kept.Stored, property.Name) == kept.Stored.end())
            kept.Laid.push_back(std::move(property));
    for (auto* owned : AComponent.Components())
        KeepLaidProperties(AForm, AWriter, *owned, root);
}

} // namespace

std::unique_ptr<TLoadedForm> LoadForm(const TFormDocument& ADocument, TFormSources ASources, bool ADesigning)
{
    auto form = std::make_unique<TLoadedForm>();
    form->Sources = std::move(ASources);
    form->Format = ADocument.Format;
    form->Layout = ADocument.Layout;
    form->Designing = ADesigning;
    form->Root.reset(RootClass(*form, ADocument.Root).Create(nullptr));
    StartFromDefaults(*form->Root);
    if (ADesigning)
        form->Root->SetDesigning(true);
    if (ADocument.Root.Kind == okInherited && form->Sources.ParentClassOf)
        if (const auto parent = form->Sources.ParentClassOf(ADocument.Root.ClassName); !parent.empty())
            form->Ancestor = form->Sources.FormOf ? form->Sources.FormOf(parent) : std::nullopt;
    if (ADocument.Root.Kind == okInherited && !form->Ancestor)
        form->MissingFromAncestors.push_back(ADocument.Root.Name);
    TReader(*form, *form->Root).ReadRoot(ADocument.Root);
    TWriter writer(*form);
    KeepLaidProperties(*form, writer, *form->Root, *form->Root);
    for (auto& [component, properties] : writer.AsLoaded())
        form->Residue.Of(*component).AsLoaded = std::move(properties);
    return form;
}

std::optional<TValue> TLoadedForm::InheritedHeldValue(const TPropertyInfo& AProperty) const
{
    const auto inherited = FindNamed(InheritedHeldBack, AProperty.Name);
    if (inherited == InheritedHeldBack.end())
        return std::nullopt;
    try {
        return ToValue(AProperty, inherited->Value);
    } catch (const EConvertError&) {
        return std::nullopt;
    }
}

std::optional<TValue> TLoadedForm::HeldValue(const TPropertyInfo& AProperty) const
{
    if (!Designing || !IsHeldBack(AProperty.Name))
        return std::nullopt;
    const auto held = FindNamed(HeldBack, AProperty.Name);
    if (held == HeldBack.end()) {
        if (auto inherited = InheritedHeldValue(AProperty))
            return inherited;
        if (!std::holds_alternative<std::monostate>(AProperty.Default))
            return AProperty.Default;
        return AProperty.Type.Kind == tkBoolean ? TValue(false) : TValue(std::int64_t{0});
    }
    try {
        return ToValue(AProperty, held->Value);
    } catch (const EConvertError&) {
        return std::nullopt;
    }
}

bool TLoadedForm::Hold(const TPropertyInfo& AProperty, const TValue& AValue)
{
    if (!Designing || !IsHeldBack(AProperty.Name))
        return false;
    auto stored = FromValue(AProperty, AValue);
    if (!stored)
        return false;
    const auto held = FindNamed(HeldBack, AProperty.Name);
    const auto inherited = InheritedHeldValue(AProperty);
    if (inherited ? *inherited == AValue : IsDefault(AProperty, AValue)) {
        if (held != HeldBack.end())
            HeldBack.erase(held);
    } else if (held != HeldBack.end()) {
        held->Value = std::move(*stored);
    } else {
        HeldBack.push_back({AProperty.Name, std::move(*stored)});
    }
    return true;
}

TLoadedForm::TPlaces TLoadedForm::PlacesOf(TComponent& AComponent) const
{
    TPlaces places;
    for (const auto name : PlaceNames) {
        const auto* property = PlaceProperty(AComponent, name, *this);
        places.push_back(property ? std::optional(property->Get(AComponent)) : std::nullopt);
    }
    return places;
}

void TLoadedForm::ChangeBegins()
{
    if (FChanges++ > 0)
        return;
    FPlacesBefore.clear();
    ForEachOwned(*Root, [&](TComponent& AComponent) {
        const auto& places = FPlacesBefore[&AComponent] = PlacesOf(AComponent);
        FPlacesLaidOut.try_emplace(&AComponent, places);
    });
}

void TLoadedForm::ChangeEnds()
{
    if (FChanges == 0 || --FChanges > 0)
        return;
    ForEachOwned(*Root, [&](TComponent& AComponent) {
        const auto before = FPlacesBefore.find(&AComponent);
        const auto* kept = Residue.Find(AComponent);
        if (before == FPlacesBefore.end() || !kept || !kept->Read)
            return;
        const auto& laidOut = FPlacesLaidOut.at(&AComponent);
        const auto now = PlacesOf(AComponent);
        auto& moved = Residue.Of(AComponent).Moved;
        for (std::size_t i = 0; i < now.size(); ++i) {
            if (now[i] == laidOut[i])
                moved.erase(std::string(PlaceNames[i]));
            else if (now[i] != before->second[i])
                moved.emplace(PlaceNames[i]);
        }
    });
    FPlacesBefore.clear();
}

TFormDocument SaveForm(const TLoadedForm& AForm)
{
    return {AForm.Format, TWriter(AForm).WriteRoot(), AForm.Layout};
}

TFormObject SaveObject(const TLoadedForm& AForm, const TComponent& AComponent)
{
    return TWriter(AForm).WriteOwnObject(AComponent);
}

std::string ReferenceName(const TComponent& ATarget, const TComponent& ARoot)
{
    const auto* owner = ATarget.Owner();
    if (&ATarget == &ARoot || owner == &ARoot || !owner)
        return ATarget.Name();
    // A component of a frame embedded in an embedded frame is named along its frames, as the class library does.
    if (owner->ComponentState().Has(csInline))
        return ReferenceName(*owner, ARoot) + "." + ATarget.Name();
    return owner->Name() + "." + ATarget.Name();
}

TComponent* FindReference(TComponent& ARoot, std::string_view AName)
{
    if (auto point = AName.find('.'); point != AName.npos) {
        // Each name after a point is a component of the one before it: "Outer1.Inner1.Edit1".
        auto* found = ARoot.FindComponent(AName.substr(0, point));
        while (found && point != AName.npos) {
            const auto next = AName.find('.', point + 1);
            found = found->FindComponent(AName.substr(point + 1, next == AName.npos ? next : next - point - 1));
            point = next;
        }
        return found;
    }
    if (auto* found = ARoot.FindComponent(AName))
        return found;
    return SameText(ARoot.Name(), AName) ? &ARoot : nullptr;
}

std::vector<TFormProperty> StoredProperties(const TComponent& AComponent, const TComponent& ARoot)
{
    TLoadedForm none;
    return TWriter(none).Properties(AComponent, ARoot, false);
}

} // namespace Kelm
