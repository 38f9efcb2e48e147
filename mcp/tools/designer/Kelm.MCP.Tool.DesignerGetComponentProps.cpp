/*
 * Answers the properties of one designer component as a JSON object. The published properties come
 * first, each read through its getter and turned into JSON by its type kind. Then the entries of
 * the form text that the class does not publish are added, taken from a placeholder's stored text
 * or from the form's resource. The form and component are looked up and read on the main thread.
 */
#include "mcp/core/dispatch/Kelm.MCP.Tool.h"
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"
#include "mcp/tools/designer/Kelm.MCP.Designer.Access.h"
#include "mcp/tools/designer/Kelm.MCP.Designer.ValueText.h"
#include "mcp/tools/designer/Kelm.MCP.Designer.Wordings.h"
#include "platform/ide/FormEditor.h"
#include "platform/runtime/Text.h"
#include "platform/ui/core/ClassInfo.h"
#include "platform/ui/core/Component.h"
#include "platform/ui/core/FormDocument.h"
#include "platform/ui/core/UnknownClasses.h"

namespace Kelm::Mcp {
namespace {

constexpr char Description[] =
    "Returns all published properties of a named component in the form given by the \"file\" parameter. Values are "
    "the stored ones (what the .dfm and the running application get). Floats are JSON numbers with a decimal point; "
    "TDate/TTime/TDateTime values are ISO 8601 text without a time zone (\"2026-12-07\", \"14:30:00\", "
    "\"2026-12-07T14:30:00\") - designer_set_property takes both back as they are. Where the designer paints with a "
    "different value - StyleElements minus the elements it hides while a style is active - that value is listed "
    "separately under \"designerOverrides\".";

struct TComponentPropertiesArgs
{
    TPathArg File = FormFileArg();
    TNameArg ComponentName = ComponentNameArg();
};

// Writes a set as its member names in brackets, testing one bit for each named member. With akLeft
// at 0, akTop at 1 and akRight at 2, the bits 5 (binary 101) give "[akLeft,akRight]". Bits without
// a named member are not shown.
std::string SetText(const TTypeInfo& AType, std::int64_t ABits)
{
    std::vector<std::string> members;
    for (const auto& member : AType.Names)
        if ((ABits >> member.Value & 1) != 0)
            members.push_back(member.Name);
    return "[" + Join(members, ",") + "]";
}

// The kind of the type decides which alternative of the value is read. std::get throws if the
// value holds another one; PropertyValueToJson turns that into an error text for this property.
TJson ValueToJson(const TPropertyInfo& AProperty, const TValue& AValue)
{
    const auto& type = AProperty.Type;
    switch (type.Kind) {
    case tkInteger:
        return AsInteger32(std::get<std::int64_t>(AValue));
    case tkInt64:
        return std::get<std::int64_t>(AValue);
    case tkFloat: {
        const double value = std::get<double>(AValue);
        // Dates and times are floats by kind as well, so their type is asked about first;
        // otherwise they would be written as plain numbers.
        if (const auto kind = DateTimeKindOf(&type); kind != TDateKind::dkNone)
            return DateTimeToIsoText(kind, value);
        return TJson::Number(FloatToTextInvariant(value));
    }
    case tkBoolean:
        // Only Boolean itself is a JSON Boolean; ByteBool, WordBool and LongBool read as their identifiers.
        if (type.Name.empty() || SameText(type.Name, "Boolean"))
            return std::get<bool>(AValue);
        return std::get<bool>(AValue) ? "True" : "False";
    case tkEnumeration:
        // A value that has no name in the type is written as its number in text, for example 7 as
        // "7".
        return type.NameOf(std::get<std::int64_t>(AValue)).value_or(std::to_string(std::get<std::int64_t>(AValue)));
    case tkSet:
        return SetText(type, std::get<std::int64_t>(AValue));
    case tkChar: {
        const auto code = std::get<std::int64_t>(AValue);
        return CharText(code).value_or(std::to_string(code));
    }
    case tkString:
        return std::get<std::string>(AValue);
    case tkClass: {
        // An unset object property becomes JSON null, and so does a value that holds no object
        // pointer at all. A set one is shown by its class alone, such as "(TFont)"; its own
        // properties are not followed.
        const auto* object = std::get_if<TPersistent*>(&AValue) ? std::get<TPersistent*>(AValue) : nullptr;
        return object ? TJson("(" + object->ClassName() + ")") : TJson(nullptr);
    }
    default:
        return "(" + type.Name + ")";
    }
}

TJson PropertyValueToJson(TPersistent& AInstance, const TPropertyInfo& AProperty)
{
    if (!AProperty.Get)
        return "(writeonly)";
    // These kinds are answered by their type name, without calling the getter.
    if (AProperty.Type.Kind == tkMethod || AProperty.Type.Kind == tkRecord || AProperty.Type.Kind == tkPointer)
        return "(" + (AProperty.Type.Name.empty() ? std::string("TMethod") : AProperty.Type.Name) + ")";
    // A getter may throw. The error then takes the place of this one value, and the other
    // properties are still listed.
    try {
        return ValueToJson(AProperty, AProperty.Get(AInstance));
    } catch (const std::exception& error) {
        return std::string("(error: ") + error.what() + ")";
    }
}

/// What the component's text holds beyond what its class publishes here, as the text writes it: all but a control's
/// place and size for a placeholder, a date picker's DateFormat for an installed class. A component that shows nothing
/// has its place in the designer, as an installed one has, not among its properties.
void AddTextBeyondClass(TJson& AProperties, const TComponent& AComponent, const std::vector<TFormProperty>& AText)
{
    const auto& info = AComponent.ClassInfo();
    // A class that publishes no Left has no position of its own; Left and Top in its text are then
    // the place of its icon in the designer and are left out.
    const bool iconic = !info.FindProperty("Left");
    for (const auto& stored : AText) {
        // The part before the first dot decides. "Font.Color" is looked up as "Font", so it is
        // skipped when the class publishes Font, whose entry exists already. A name without a dot
        // is taken whole, since find then returns npos.
        const auto first = std::string_view(stored.Name).substr(0, stored.Name.find('.'));
        if (!info.FindProperty(first) && !(iconic && (SameText(first, "Left") || SameText(first, "Top"))))
            AProperties.Add(stored.Name, FormValueText(stored.Value));
    }
}

/// The properties of the component's own object in the form as it would be saved; none for a component of an
/// embedded frame, whose text is the frame's.
std::vector<TFormProperty> OwnText(IOTAFormEditor& AEditor, const TComponent& AComponent)
{
    const auto* root = AEditor.GetRootComponent()->GetComponentHandle();
    const auto native = Supports<INTAFormEditor>(&AEditor);
    // The text is read only for the root itself and for components the root owns directly. An
    // editor without the native interface also gives an empty list, which leaves the answer with
    // the published properties.
    if (!native || (&AComponent != root && AComponent.Owner() != root))
        return {};
    const auto resource = native->GetComponentResource(AComponent);
    // An empty resource counts as no stored properties and is not handed to the reader.
    return resource.empty() ? std::vector<TFormProperty>{} : ReadForm(resource).Root.Properties;
}

TJson ComponentProperties(const std::string& AFile, const std::string& AName)
{
    const auto editor = FindFormEditor(AFile, false);
    auto& component = DesignerComponent(*editor, AName, "Error: ");
    auto properties = TJson::Object();
    for (const auto& property : component.ClassInfo().Properties)
        properties.Add(property.Name, PropertyValueToJson(component, property));
    // A placeholder stands for a class that is not known here and carries its stored text with it;
    // for an installed class the text has to be read from the form.
    const auto* unknown = AsUnknown(component);
    AddTextBeyondClass(properties, component, unknown ? unknown->StoredText() : OwnText(*editor, component));
    // The design view draws without styles, so what it paints is what is stored: no designerOverrides.
    return TJson::Object(
        {{"name", component.Name()}, {"type", component.ClassName()}, {"properties", std::move(properties)}});
}

TMcpToolResult ComponentPropertiesTool(const TComponentPropertiesArgs& AArgs)
{
    // Both arguments are checked before the main thread is involved. The lambda refers to these
    // locals, which stay alive until the answer is returned.
    const auto file = DesignerNameArg(AArgs.File);
    const auto name = DesignerNameArg(AArgs.ComponentName);
    return AnswerOnMainThread([&] { return JsonResult(ComponentProperties(file, name)); });
}

} // namespace

void RegisterComponentPropertiesTool(TToolRegistry& ARegistry)
{
    const TToolFamily family(ARegistry, DesignerErrorText);
    ARegistry.Add({.Name = "designer_get_component_properties",
                   .Description = Description,
                   .Annotations = {.ReadOnly = true},
                   .ReturnType = mrtJson},
                  ComponentPropertiesTool);
}

} // namespace Kelm::Mcp
