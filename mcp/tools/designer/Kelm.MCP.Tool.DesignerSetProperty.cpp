/*
 * Sets one published property of a component from text and reports the result. SetProperty reads
 * the arguments and runs SetPropertyBody on the main thread; there WalkPath follows the dotted
 * path to the object that owns the property, and Write picks the road by the property's type:
 * string list, component reference or simple value. Every road returns a TWrite, whose Wrote flag
 * decides whether the form is marked as modified, even if an error is reported as well. Renaming
 * the form itself also needs project sources captured before the write and repaired after it.
 */
#include "mcp/core/dispatch/Kelm.MCP.Tool.h"
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"
#include "mcp/tools/designer/Kelm.MCP.Designer.Access.h"
#include "mcp/tools/designer/Kelm.MCP.Designer.ValueText.h"
#include "mcp/tools/designer/Kelm.MCP.Designer.Wordings.h"
#include "mcp/tools/project/files/Kelm.MCP.Project.SourceRepair.h"
#include "platform/os/Path.h"
#include "platform/runtime/Text.h"
#include "platform/ui/core/ClassInfo.h"
#include "platform/ui/core/Collection.h"
#include "platform/ui/core/Component.h"
#include "platform/ui/core/Errors.h"
#include "platform/ui/core/Strings.h"
#include "platform/ui/core/UnknownClasses.h"

#include <set>

namespace Kelm::Mcp {
namespace {

// Callers rely on this text: the path forms it promises are those of SplitIndexedStep and
// WalkPath, the value forms those of SimpleValue and SetBits. A change there needs a change here.
constexpr char Description[] =
    "Sets a published property value on a named component in the form designer of the file given by the \"file\" "
    "parameter. Supports integers, floats, dates, strings, enums, booleans (Boolean/ByteBool/WordBool/LongBool), sets "
    "(e.g. Anchors=\"akLeft,akTop\", Font.Style=\"fsBold,fsItalic\"), and nested sub-properties via a dotted path "
    "(e.g. \"Font.Color\", \"Font.Size\"). A path segment may carry an INDEX to reach into a TCollection: "
    "\"Columns[0].Caption\", \"Panels[1].Text\", \"Columns[0].Title.Caption\". That is the only way to address a "
    "collection item - it has no name for componentName to point at. Create items with designer_add_collection_item "
    "first; an index beyond the end is refused with the actual item count. A property that REFERENCES another "
    "component (PopupMenu, Images, Action, DataSource, FocusControl ...) takes that component's name as value - also "
    "a component of a linked module, e.g. \"DataModule1.ImageList1\"; an empty value removes the reference. The name "
    "is resolved by the form designer and type-checked like in the Object Inspector: an unknown name or a component "
    "of the wrong class is refused, listing the components that would fit. The reference is read back - the answer "
    "names what the property holds afterwards. A STRING LIST property (TMemo.Lines, TRadioGroup.Items, "
    "TListBox.Items, TComboBox.Items ...) takes the whole list as value, one entry per line (separated by line "
    "breaks); an empty value clears it. The list goes to the property's setter as the Object Inspector's string list "
    "editor does, and the answer reads back the line count and the entries.";

struct TSetPropertyArgs
{
    TPathArg File = FormFileArg("Full path or unit name of the form's .pas (must be open in the designer). Required - "
                                "the property is set on THIS form regardless of which editor is active.");
    TNameArg ComponentName = ComponentNameArg();
    TArg<std::string> PropertyName{
        "propertyName",
        "Name of the property to set (e.g. \"Caption\", \"Anchors\", a dotted sub-property like \"Font.Color\", or an "
        "indexed collection path like \"Columns[0].Caption\")",
        Required};
    TArg<std::string> Value{
        "value",
        "New value as string. Sets: a comma list with or without brackets (\"akLeft,akRight\"). Enums: the identifier "
        "(\"alClient\"). Booleans: \"True\"/\"False\". Floats: with a decimal point (\"1.5\") whatever the IDE "
        "language; a value with exactly one comma and no point (\"1,5\") is read as a decimal comma. "
        "TDate/TTime/TDateTime: ISO 8601 text without a time zone (\"2026-12-07\", \"14:30:00\", "
        "\"2026-12-07T14:30:00\"), as designer_get_component_properties returns them. Component references: the "
        "component's name (\"pmList\"); empty removes the reference. String lists: the entries, one per line; empty "
        "clears the list.",
        Required};
};

/// The answer of a write: what was read back, or why it was refused. Wrote says that the form changed.
struct TWrite
{
    std::string ReadBack;
    std::string Error;
    // May be true together with Error: the setter ran, but threw or left something other than what
    // was asked. False means that the property was not touched.
    bool Wrote = false;
};

// Splits one path step into name and index, with -1 for a step without an index: "Caption" gives
// {"Caption", -1} and "Columns[0]" gives {"Columns", 0}. Nothing is returned for a malformed step,
// such as an empty one, "[0]", "Columns[0" or "Columns[-1]".
std::optional<std::pair<std::string, int>> SplitIndexedStep(std::string_view AStep)
{
    auto name = Trim(AStep);
    const auto bracket = name.find('[');
    if (bracket == name.npos)
        return name.empty() ? std::nullopt : std::optional(std::pair{name, -1});
    if (!name.ends_with(']'))
        return std::nullopt;
    auto before = Trim(std::string_view(name).substr(0, bracket));
    // In "Columns[12]" the bracket is at 7 and the size is 11, so 11 - 7 - 2 = 2 characters are
    // taken from position 8. The length cannot wrap around, because the closing bracket was found
    // at the end, behind the opening one.
    const auto index = TryStrToInt(Trim(std::string_view(name).substr(bracket + 1, name.size() - bracket - 2)));
    if (before.empty() || !index || *index < 0)
        return std::nullopt;
    return std::pair{before, *index};
}

bool IsStringsClass(const TTypeInfo& AType)
{
    return AType.Kind == tkClass && AType.Class && AType.Class().InheritsFrom("TStrings");
}

// The return value says whether the text was understood, the reference says which value it holds.
// For "True" one assignment serves as both; for "False" that would return false, meaning not a
// boolean, hence the separate return. AValue stays as it was when the text is neither.
bool IsBooleanText(std::string_view AText, bool& AValue)
{
    if (SameText(AText, "True") || AText == "1")
        return AValue = true;
    if (SameText(AText, "False") || AText == "0") {
        AValue = false;
        return true;
    }
    return false;
}

// Builds the set as a bit mask, one bit per element: elements with the values 0 and 1 give 1 | 2 =
// 3. An empty text and "[]" give 0, the empty set, and a repeated element changes nothing. An
// unknown element throws, which happens before Write has set anything.
std::int64_t SetBits(const TTypeInfo& AType, std::string_view AText)
{
    auto text = Trim(AText);
    if (text.starts_with('[') && text.ends_with(']'))
        text = Trim(std::string_view(text).substr(1, text.size() - 2));
    std::int64_t bits = 0;
    if (text.empty())
        return bits;
    for (const auto& part : Split(text, ',')) {
        const auto bit = AType.ValueOf(Trim(part));
        if (!bit)
            throw EPropertyError(Format(DesignerErrors::InvalidSetElement.English, Trim(part)));
        bits |= std::int64_t{1} << *bit;
    }
    return bits;
}

/// Converts the text before anything is written; nothing when the property takes another road.
std::variant<TValue, std::string> SimpleValue(const TPropertyInfo& AProperty, const std::string& AText)
{
    const auto& type = AProperty.Type;
    const auto& typeName = type.Name;
    switch (type.Kind) {
    case tkInteger:
        // A number is tried first, then an identifier that the type knows, so an integer type with
        // named values takes either form.
        if (const auto number = TryStrToInt(AText))
            return TValue(*number);
        if (const auto named = type.ValueOf(Trim(AText)))
            return TValue(*named);
        return "Error: " + Format(DesignerErrors::NotAnInteger.English, typeName, AText);
    case tkInt64:
        if (const auto number = TryStrToInt64(AText))
            return TValue(*number);
        return "Error: " + Format(DesignerErrors::NotAnInt64.English, typeName, AText);
    case tkChar:
        if (const auto code = CharCode(AText))
            return TValue(*code);
        return "Error: " + Format(DesignerErrors::NotAChar.English, typeName, AText);
    case tkString:
        // Taken as it is, without trimming, since blanks can be part of a caption.
        return TValue(AText);
    case tkBoolean: {
        bool value = false;
        if (IsBooleanText(Trim(AText), value))
            return TValue(value);
        return "Error: " + Format(DesignerErrors::InvalidEnum.English, AText);
    }
    case tkEnumeration:
        if (const auto value = type.ValueOf(Trim(AText)))
            return TValue(*value);
        return "Error: " + Format(DesignerErrors::InvalidEnum.English, AText);
    case tkFloat: {
        // Dates share the float kind, so they are told apart by their type before a number is
        // tried. A plain number is not passed on to the float branch for them: what does not read
        // as ISO text is refused with the expected format.
        const auto kind = DateTimeKindOf(&type);
        if (kind != TDateKind::dkNone) {
            if (const auto value = TryIsoTextToDateTime(kind, AText))
                return TValue(*value);
            return "Error: " + Format(DesignerErrors::NotADate.English, typeName, IsoFormatHint(kind), AText);
        }
        if (const auto value = TryTextToFloatInvariant(AText))
            return TValue(*value);
        return "Error: " +
               Format(DesignerErrors::NotANumber.English, typeName.empty() ? std::string("Double") : typeName, AText);
    }
    case tkSet:
        return TValue(SetBits(type, AText));
    // Events end here too, as Write lets method properties pass its read-only check; they are
    // refused as an unsupported type.
    default:
        return "Error: " +
               Format(DesignerErrors::UnsupportedType.English, typeName.empty() ? std::string("(unnamed)") : typeName);
    }
}

// Floats and dates are read from the object, so "1,5" is answered in the invariant notation with a
// point. For other kinds the answer repeats the text that was given.
std::string ReadBackText(const TPropertyInfo& AProperty, TPersistent& AObject, const std::string& AText)
{
    if (AProperty.Type.Kind != tkFloat)
        return AText;
    const double value = std::get<double>(AProperty.Get(AObject));
    const auto kind = DateTimeKindOf(&AProperty.Type);
    return kind != TDateKind::dkNone ? DateTimeToIsoText(kind, value) : FloatToTextInvariant(value);
}

// Wrote is set from the start, since the setter runs before anything can be refused. Two entries a
// and b read back as "2 line(s): a | b".
TWrite SetStringsProperty(TPersistent& AObject, const TPropertyInfo& AProperty, const std::string& AText)
{
    TStringList lines;
    lines.SetText(AText);
    TWrite write{.Wrote = true};
    // The list lives only as long as this call, so the property's setter has to copy the entries
    // and must not keep the pointer. The cast selects the pointer type that the property value
    // holds.
    AProperty.Set(AObject, static_cast<TPersistent*>(&lines));
    auto* read = dynamic_cast<TStrings*>(std::get<TPersistent*>(AProperty.Get(AObject)));
    if (!read) {
        write.Error = Format(DesignerErrors::NoStringList.English, AProperty.Name);
        return write;
    }
    write.ReadBack = std::to_string(read->Count()) + " line(s)";
    if (read->Count() > 0)
        write.ReadBack += ": " + Join(read->ToVector(), " | ");
    // Compares entry by entry, not just the counts, so a list that sorts or filters its entries is
    // reported as an error along with what it now holds.
    if (read->ToVector() != lines.ToVector())
        write.Error = Format(DesignerErrors::LinesReadBack.English, AProperty.Name, write.ReadBack, lines.Count());
    return write;
}

/// The names a designer lists, sorted without regard to case and each once, whatever order the designer keeps.
class TComponentNameCollector
{
public:
    void Add(const std::string& AName) { FNames.insert(AName); }
    TGetStrProc Proc()
    {
        // The function refers to this collector and does not own it, so it must not be used after
        // the collector is gone.
        return [this](const std::string& AName) { Add(AName); };
    }
    std::vector<std::string> Names() const { return {FNames.begin(), FNames.end()}; }

private:
    std::set<std::string, TTextLess> FNames;
};

std::string CandidateListText(const IDesigner& ADesigner, const TClassInfo& AExpected)
{
    TComponentNameCollector collector;
    ADesigner.GetComponentNames(AExpected, collector.Proc());
    const auto names = collector.Names();
    if (names.empty())
        return Format(DesignerErrors::NoneOnForm.English, AExpected.Name);
    // Keeps the message short: of 30 fitting names the first 25 are listed and the remaining 5 are
    // given as a number.
    const auto shown = std::min<std::size_t>(names.size(), 25);
    auto text = Join(std::vector(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(shown)), ", ");
    if (names.size() > shown)
        text = Format(DesignerErrors::MoreCandidates.English, text, names.size() - shown);
    return Format(DesignerErrors::Candidates.English, text);
}

// An empty name skips the lookup and leaves target null, which removes the reference. An unknown
// name or a wrong class returns with Wrote still false, before the setter is called.
TWrite SetComponentReference(IOTAFormEditor& AEditor, TPersistent& AObject, const TPropertyInfo& AProperty,
                             const std::string& AText)
{
    const auto designer = RequireDesigner(AEditor);
    const auto& expected = AProperty.Type.Class();
    const auto name = Trim(AText);
    TComponent* target = nullptr;
    if (!name.empty()) {
        target = designer->GetComponent(name);
        if (!target)
            return {.Error = Format(DesignerErrors::NoSuchReference.English, name, AProperty.Name, expected.Name,
                                    CandidateListText(*designer, expected))};
        if (!target->InheritsFrom(expected.Name))
            return {.Error = Format(DesignerErrors::WrongReferenceClass.English, name, target->ClassName(),
                                    AProperty.Name, expected.Name, CandidateListText(*designer, expected))};
    }
    // The property value holds a TPersistent pointer, which is also what std::get asks for in the
    // next line; the cast makes a null target arrive as that same type.
    AProperty.Set(AObject, static_cast<TPersistent*>(target));
    auto* read = std::get<TPersistent*>(AProperty.Get(AObject));
    TWrite write{.Wrote = true};
    if (!read)
        write.ReadBack = "(none)";
    else if (const auto* component = dynamic_cast<const TComponent*>(read))
        write.ReadBack = designer->GetComponentName(*component);
    else
        write.ReadBack = read->ClassName();
    // Compares the objects, not their names, so a setter that ignored the new reference is
    // noticed. This covers removal as well, where both have to be null.
    if (read != target)
        write.Error = Format(DesignerErrors::ReferenceReadBack.English, AProperty.Name, write.ReadBack, name);
    return write;
}

// The object is the one that directly holds the property, which need not be the component: for
// "Font.Color" it is the font. Both pointers are borrowed and owned elsewhere.
struct TTarget
{
    TPersistent* Object;
    const TPropertyInfo* Property;
};

// Goes down one object per step, looking each name up in the class of the object reached so far.
// For "Columns[0].Title.Caption" it moves to item 0, then to that item's Title, and returns the
// Title object with its Caption property. Every dead end is refused with its own wording, and
// nothing is written here.
TTarget WalkPath(TComponent& AComponent, const std::string& APath)
{
    TPersistent* object = &AComponent;
    const auto steps = Split(APath, '.');
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const auto& step = steps[i];
        const auto split = SplitIndexedStep(step);
        if (!split)
            throw EToolRefusal(Format(DesignerErrors::MalformedSegment.English, step));
        const auto& [name, index] = *split;
        const auto* property = object->ClassInfo().FindProperty(name);
        // Must come before the general refusal below, which would otherwise hide it. It applies
        // only while the walk is still at the component, since AsUnknown speaks of the component
        // and not of its parts.
        if (!property && object == &AComponent && AsUnknown(AComponent))
            throw EToolRefusal(Format(DesignerErrors::NotInstalledProperty.English, name, AComponent.ClassName()));
        if (!property)
            throw EToolRefusal(Format(DesignerErrors::PropertyNotFound.English, name));
        const bool last = i + 1 == steps.size();
        if (index >= 0) {
            if (property->Type.Kind != tkClass)
                throw EToolRefusal(Format(DesignerErrors::NotACollection.English, name));
            auto* value = GetObjectProp(*object, property->Name);
            if (!value)
                throw EToolRefusal(Format(DesignerErrors::CollectionNil.English, name));
            auto* collection = dynamic_cast<TCollection*>(value);
            if (!collection)
                throw EToolRefusal(Format(DesignerErrors::NotACollectionObject.English, name, value->ClassName()));
            // Valid indexes run from 0 to Count - 1, so with 3 items index 3 is refused.
            // SplitIndexedStep has already ruled out negative ones.
            if (index >= collection->Count())
                throw EToolRefusal(Format(DesignerErrors::ItemOutOfRange.English, name, index, collection->Count()));
            // A path may pass through an item but not end at it: "Columns[0]" names an object, not
            // a value. As this is tested after the range, an index that is too high gets the
            // message with the item count.
            if (last)
                throw EToolRefusal(Format(DesignerErrors::ItemNotAValue.English, step, step));
            object = &collection->Item(index);
        } else if (!last) {
            if (property->Type.Kind != tkClass)
                throw EToolRefusal(Format(DesignerErrors::NotNavigable.English, step));
            object = GetObjectProp(*object, property->Name);
            if (!object)
                throw EToolRefusal(Format(DesignerErrors::SubObjectNil.English, step));
        } else {
            return {object, property};
        }
    }
    // Reached only when the path has no steps at all, since the last step either returns or
    // throws.
    throw EToolRefusal(Format(DesignerErrors::PropertyNotFound.English, APath));
}

// All refusals come before the setter runs, so they leave Wrote false. An error returned by the
// list and reference roads gets its prefix here.
TWrite Write(IOTAFormEditor& AEditor, TTarget ATarget, const std::string& APath, const std::string& AText)
{
    auto& object = *ATarget.Object;
    const auto& property = *ATarget.Property;
    const auto& type = property.Type;
    const bool isStrings = IsStringsClass(type);
    // An object property without a text form is refused as a whole: "Font" cannot be set, while
    // "Font.Color" arrives here as a simple value.
    if (type.Kind == tkClass && !isStrings && !property.IsReference)
        return {.Error = "Error: " + Format(DesignerErrors::ObjectProperty.English, APath)};
    if (!property.Set && type.Kind != tkMethod)
        return {.Error = "Error: " + Format(DesignerErrors::ReadOnly.English, APath)};
    if (isStrings || property.IsReference) {
        auto write = isStrings ? SetStringsProperty(object, property, AText)
                               : SetComponentReference(AEditor, object, property, AText);
        if (!write.Error.empty())
            write.Error = "Error: " + write.Error;
        return write;
    }
    const auto value = SimpleValue(property, AText);
    if (const auto* refusal = std::get_if<std::string>(&value))
        return {.Error = *refusal};
    // Set before the setter is called, because a setter that throws may already have changed the
    // object; the form is then marked as modified as well.
    TWrite write{.Wrote = true};
    try {
        property.Set(object, std::get<TValue>(value));
    } catch (const std::exception& error) {
        write.Error = CaughtErrorText(error);
        return write;
    }
    write.ReadBack = ReadBackText(property, object, AText);
    return write;
}

/// The unit whose form the editor designs.
std::string UnitFileOf(const IOTAFormEditor& AEditor)
{
    const auto module = AEditor.GetModule();
    // Without a module the unit is derived from the form's own file, so "Unit1.dfm" gives
    // "Unit1.pas".
    return module ? module->GetFileName() : ChangeFileExt(AEditor.GetFileName(), ".pas");
}

TMcpToolResult SetPropertyBody(const std::string& AFile, const std::string& AComponent, const std::string& APath,
                               const std::string& AText)
{
    const auto editor = FindFormEditor(AFile, true);
    auto& component = DesignerComponent(*editor, AComponent, "Error: ");
    // Taken before the write, so a rename is answered under the old name, such as "OK:
    // Button1.Name = btnOk".
    const auto name = component.Name();
    const auto target = WalkPath(component, APath);
    // A component's name is a name as those that the tools take are, under their rule.
    if (target.Property->Name == "Name" && dynamic_cast<TComponent*>(target.Object))
        RefuseNameProblem("Name", AText);
    // The IDE writes the form's new name into the `{Form}` comment of the projects' clauses, and the clauses anew.
    const auto root = editor->GetRootComponent();
    // True only for the Name of the root component itself. The name of another component, or a
    // Name property deeper in the path, does not concern the projects.
    const bool renamesForm = target.Property->Name == "Name" && target.Object == &component && root &&
                             root->GetComponentHandle() == &component;
    const auto unit = renamesForm ? UnitFileOf(*editor) : std::string();
    // Has to happen before the write, since the rename is what alters these sources. For any other
    // property the list stays empty.
    const auto sources = renamesForm ? CaptureSourcesHolding(unit) : std::vector<TCapturedSource>();
    // The lambda limits the life of the change object to the write, so it has ended before the
    // form is marked and the sources are repaired.
    const auto write = [&] {
        // Also for a part of the component, such as its font, which may resize it.
        const TDesignChange change(component);
        return Write(*editor, target, APath, AText);
    }();
    // A write that took place changed the form, also when what it reads back differs from what was asked.
    if (write.Wrote)
        editor->MarkModified();
    const auto notes = write.Wrote ? RepairAfterEntryChange(sources, unit) : std::string();
    if (!write.Error.empty())
        return TextErrorResult(write.Error);
    return TMcpToolResult("OK: " + name + "." + APath + " = " + write.ReadBack + (notes.empty() ? "" : " | " + notes));
}

TMcpToolResult SetProperty(const TSetPropertyArgs& AArgs)
{
    const TIdeLock lock;
    const auto component = DesignerNameArg(AArgs.ComponentName);
    const auto path = NonEmptyArg(AArgs.PropertyName);
    // The value is passed on untrimmed and may be empty, because an empty text has a meaning: it
    // clears a string list or a set and removes a reference. The property path, in contrast, must
    // not be empty.
    const auto value = ArgString(AArgs.Value);
    const auto file = DesignerNameArg(AArgs.File);
    return AnswerOnMainThread([&] { return SetPropertyBody(file, component, path, value); });
}

} // namespace

void RegisterSetPropertyTool(TToolRegistry& ARegistry)
{
    const TToolFamily family(ARegistry, DesignerErrorText);
    ARegistry.Add({.Name = "designer_set_property",
                   .Description = Description,
                   .Annotations = {.Idempotent = true},
                   .ReturnType = mrtString},
                  SetProperty, {.RefuseIfDialogOpen = true});
}

} // namespace Kelm::Mcp
