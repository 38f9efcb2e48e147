// A look into the IDE's forms, components, menus, actions and class tables, for debugging the other IDE tools.
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"

#include "mcp/core/dispatch/Kelm.MCP.Tool.h"
#include "mcp/tools/ide/Kelm.MCP.Ide.WindowWordings.h"
#include "platform/ide/IdeServices.h"
#include "platform/ide/Services.h"
#include "platform/ui/Actions.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/Menus.h"
#include "platform/ui/core/ClassInfo.h"

namespace Kelm::Mcp {

namespace {

// Answers a read-only call that takes one target string and returns a JSON listing of some part of
// the IDE's live user interface. Introspect reads the argument, moves to the main thread and lets
// Inspect match the target's keyword or prefix to one of the List functions. Those that need a
// form or component look it up by name, and a failed lookup ends in an EToolRefusal. The rows are
// gathered in a TEntries, which caps them at the limit below, and Introspect adds their count at
// the end.
constexpr size_t MaxEntries = 50;

constexpr char Description[] =
    "Universal IDE introspection tool for debugging. Explores Screen.Forms, components, popup menus, actions, and RTTI "
    "methods. Use target parameter to select what to inspect: \"forms\" lists all Screen.Forms, "
    "\"components:FormName\" lists components of a form, \"popup:FormName.ComponentName\" lists popup menu items as "
    "they stood when the menu last opened (many IDE menus are rebuilt on opening - for the current entries use "
    "ide_get_menu with the window and control), \"actions\" lists all IDE actions, \"actions:filter\" filters actions "
    "by name, \"rtti:FormName.ComponentName\" lists RTTI methods, \"children:FormName\" lists child controls. Returns "
    "max 50 entries.";

struct TIntrospectArgs
{
    TArg<std::string> Target{"target",
                             "What to inspect (forms, components:X, popup:X.Y, actions, actions:filter, rtti:X.Y, "
                             "children:X)",
                             Required};
};

/// The entries of one answer, which stop at the limit.
class TEntries
{
public:
    // Lets a loop stop before it builds rows that Add would drop. Loops that don't ask still give
    // the right answer, as Add tests the limit itself.
    bool Full() const { return FItems.Count() >= MaxEntries; }
    // Rows past the limit are dropped without a word: of 60 forms the first 50 stay, and ListForms
    // adds no total that would show the cut.
    void Add(TJson AEntry)
    {
        if (!Full())
            FItems.Append(std::move(AEntry));
    }
    // Gives an object with the rows under items, onto which the callers chain their own fields.
    TJson Answer() const { return TJson::Object({{"items", FItems}}); }

private:
    TJson FItems = TJson::Array();
};

/// By name, else by class name, in the screen's order.
TForm& FindForm(const std::string& AName)
{
    // Both names are tested on each form in turn, so an earlier form with a matching class wins
    // over a later form with a matching name. Upper and lower case count as equal.
    for (auto* form : Screen::Forms())
        if (SameText(form->Name(), AName) || SameText(form->ClassName(), AName))
            return *form;
    // Throwing here lets the function return a reference, so its callers need no test for a
    // missing form.
    throw EToolRefusal(Format(IdeWindowErrors::FormNotFound.English, AName));
}

// Gives for example "MainForm (TMainForm)"; a component without a name leaves the part before the
// bracket empty.
std::string Described(const TComponent& AComponent)
{
    return AComponent.Name() + " (" + AComponent.ClassName() + ")";
}

TJson ListForms()
{
    TEntries entries;
    const auto forms = Screen::Forms();
    for (size_t index = 0; index < forms.size(); ++index)
        entries.Add(TJson::Object({{"index", index},
                                   {"name", forms[index]->Name()},
                                   {"class", forms[index]->ClassName()},
                                   {"caption", forms[index]->Caption()},
                                   {"visible", forms[index]->Visible()},
                                   {"componentCount", forms[index]->Components().size()}}));
    return entries.Answer().Add("type", "forms");
}

TJson ListComponents(const std::string& AForm)
{
    const auto& form = FindForm(AForm);
    TEntries entries;
    const auto& components = form.Components();
    // The index is the place in the form's own component list. The loop ends at the limit, before
    // more rows are built.
    for (size_t index = 0; index < components.size() && !entries.Full(); ++index) {
        auto entry = TJson::Object(
            {{"index", index}, {"name", components[index]->Name()}, {"class", components[index]->ClassName()}});
        // The two casts are independent of each other. A row without caption is no menu item and a
        // row without visible is no control, so a missing field means that it does not apply.
        if (const auto* item = dynamic_cast<const TMenuItem*>(components[index]))
            entry.Add("caption", item->Caption());
        if (const auto* control = dynamic_cast<const TControl*>(components[index]))
            entry.Add("visible", control->Visible());
        entries.Add(std::move(entry));
    }
    // The total is taken from the form and not from the rows, so a cut list can be recognised: 120
    // components give 50 items and totalComponents 120.
    return entries.Answer()
        .Add("type", "components")
        .Add("form", Described(form))
        .Add("totalComponents", components.size());
}

TJson ListMenu(const std::string& APath)
{
    // The first dot splits the path: "MainForm.PopupMenu1" has it at index 8, which gives the form
    // "MainForm" and the component "PopupMenu1". A later dot stays in the component's name.
    const auto dot = APath.find('.');
    if (dot == std::string::npos)
        throw EToolRefusal(std::string(IdeWindowErrors::PopupFormat.English));
    const auto name = APath.substr(dot + 1);
    auto* component = FindForm(APath.substr(0, dot)).FindComponent(name);
    if (!component)
        throw EToolRefusal(Format(IdeWindowErrors::ComponentNotFound.English, name));
    // A single menu item can serve as the root, and its subentries are then listed. For a whole
    // menu the root is its Items. If neither cast succeeds, root stays null and the component is
    // refused.
    const TMenuItem* root = dynamic_cast<const TMenuItem*>(component);
    if (const auto* menu = dynamic_cast<const TMenu*>(component))
        root = &menu->Items();
    if (!root)
        throw EToolRefusal(Format(IdeWindowErrors::NotAMenu.English, component->ClassName()));
    TEntries entries;
    // Reads one level only; subItems tells how many entries lie below each row.
    for (int index = 0; index < root->Count(); ++index) {
        const auto& item = root->Item(index);
        entries.Add(TJson::Object({{"index", index},
                                   {"name", item.Name()},
                                   {"caption", item.Caption()},
                                   {"enabled", item.Enabled()},
                                   {"visible", item.Visible()},
                                   {"subItems", item.Count()}}));
    }
    return entries.Answer().Add("type", "popup").Add("menu", name);
}

TJson ListActions(const std::string& AFilter)
{
    TEntries entries;
    // Without the service or its action list the answer is an empty list that lacks totalActions,
    // not an error.
    const auto services = IdeService<INTAServices>();
    const auto* actions = services ? services->GetActionList() : nullptr;
    if (actions) {
        const auto& list = actions->Actions();
        // The index counts in the full action list, so filtered rows can have gaps, such as 12 and
        // then 40. The filter matches anywhere in the name, whatever the case.
        for (size_t index = 0; index < list.size() && !entries.Full(); ++index)
            if (AFilter.empty() || ContainsText(list[index]->Name(), AFilter))
                entries.Add(TJson::Object({{"index", index},
                                           {"name", list[index]->Name()},
                                           {"caption", list[index]->Caption()},
                                           {"enabled", list[index]->Enabled()},
                                           {"visible", list[index]->Visible()}}));
    }
    auto answer = entries.Answer();
    // Counts the actions before filtering, so it can be far above the number of matches.
    if (actions)
        answer.Add("totalActions", actions->Actions().size());
    answer.Add("type", "actions");
    if (!AFilter.empty())
        answer.Add("filter", AFilter);
    return answer;
}

TJson ListMethods(const std::string& APath)
{
    const auto dot = APath.find('.');
    TComponent* object = nullptr;
    // The refusal from FindForm would name the form alone. Swallowing it leaves object null, so a
    // missing form and a missing component end in the same refusal, which names the whole path.
    try {
        // Without a dot, substr runs to the end of the string, so the whole target is the form's
        // name and the form itself is inspected.
        auto& form = FindForm(APath.substr(0, dot));
        object = dot == std::string::npos ? &form : form.FindComponent(APath.substr(dot + 1));
    } catch (const EToolRefusal&) {
    }
    if (!object)
        throw EToolRefusal(Format(IdeWindowErrors::ObjectNotFound.English, APath));
    const auto& type = object->ClassInfo();
    TEntries entries;
    // Shared by the added constructor row and the rows of the class table, so that both have the
    // same fields. A kind or visibility without a name becomes an empty string.
    const auto describe = [&](std::string_view AName, TMethodKind AKind, TMemberVisibility AVisibility,
                              size_t AParamCount) {
        entries.Add(TJson::Object({{"name", AName},
                                   {"kind", TypeInfoOf(AKind).NameOf(AKind).value_or("")},
                                   {"visibility", TypeInfoOf(AVisibility).NameOf(AVisibility).value_or("")},
                                   {"paramCount", AParamCount}}));
    };
    // The table makes a component from its owner, as the class's constructor does.
    if (type.Create)
        describe("Create", mkConstructor, mvPublic, 1);
    // These rows share the limit with the constructor row: if that one was added, 49 places are
    // left.
    for (const auto& method : type.Methods)
        describe(method.Name, method.Kind, method.Visibility, method.Parameters.size());
    // A class without a table of its own has the methods of the nearest one, but keeps its own name.
    return entries.Answer().Add("class", object->ClassName()).Add("type", "rtti");
}

TJson ListChildren(const std::string& AForm)
{
    const auto& form = FindForm(AForm);
    TEntries entries;
    const auto& controls = form.Controls();
    for (size_t index = 0; index < controls.size(); ++index) {
        const auto* control = controls[index];
        // The text holds width and height, not the right and bottom edges: a control from 10,20 to
        // 110,50 gives "10,20,100,30".
        const auto bounds = control->BoundsRect();
        auto entry = TJson::Object(
            {{"index", index},
             {"name", control->Name()},
             {"class", control->ClassName()},
             {"visible", control->Visible()},
             {"bounds", fmt::format("{},{},{},{}", bounds.Left, bounds.Top, bounds.Width(), bounds.Height())}});
        // Only a windowed control can hold others, so the field is missing elsewhere instead of
        // being 0.
        if (const auto* windowed = dynamic_cast<const TWinControl*>(control))
            entry.Add("childCount", windowed->Controls().size());
        entries.Add(std::move(entry));
    }
    return entries.Answer().Add("type", "children").Add("parent", Described(form));
}

// The prefix matches in any case, while the rest comes back unchanged. A bare prefix gives an
// empty string and not nullopt, so "actions:" reaches ListActions with an empty filter and lists
// them all.
std::optional<std::string> After(const std::string& ATarget, std::string_view APrefix)
{
    return StartsWithText(ATarget, APrefix) ? std::optional(ATarget.substr(APrefix.size())) : std::nullopt;
}

/// Main thread.
TJson Inspect(const std::string& ATarget)
{
    // The colon belongs to each prefix, so "actions" and "actions:View" can't be taken for each
    // other and the order of these tests does not matter.
    if (SameText(ATarget, "forms"))
        return ListForms();
    if (const auto form = After(ATarget, "components:"))
        return ListComponents(*form);
    if (const auto path = After(ATarget, "popup:"))
        return ListMenu(*path);
    if (SameText(ATarget, "actions"))
        return ListActions("");
    if (const auto filter = After(ATarget, "actions:"))
        return ListActions(*filter);
    if (const auto path = After(ATarget, "rtti:"))
        return ListMethods(*path);
    if (const auto form = After(ATarget, "children:"))
        return ListChildren(*form);
    throw EToolRefusal(Format(IdeWindowErrors::UnknownTarget.English, ATarget));
}

TMcpToolResult Introspect(const TIntrospectArgs& AArgs)
{
    const auto target = NonEmptyArg(AArgs.Target);
    // What the inspection throws, the dispatcher answers as the call's error.
    return SyncOnMainThread([&]() -> TMcpToolResult {
        auto answer = Inspect(target);
        // Counts the rows after the cap, so it is at most 50 and says nothing about how many there
        // were.
        return answer.Add("count", answer["items"].Count()).Format();
    });
}

} // namespace

void RegisterIntrospectTool(TToolRegistry& ARegistry)
{
    const TToolFamily family(ARegistry, IdeWindowErrorText);
    ARegistry.Add({.Name = "ide_introspect",
                   .Description = Description,
                   .Annotations = {.ReadOnly = true},
                   .ReturnType = mrtJson},
                  Introspect);
}

} // namespace Kelm::Mcp
