// todo_list, todo_open_item, todo_toggle_checked, todo_refresh and todo_show_window: the IDE's own to-do list of
// source comments, not the projects' to-dos of the drav_ tools.
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/plugin/Kelm.Plugin.Services.h"
#include "mcp/core/dispatch/Kelm.MCP.Tool.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Actions.h"
#include "mcp/tools/idetodo/Kelm.MCP.IdeToDo.Wordings.h"
#include "platform/ide/IdeServices.h"
#include "platform/ide/ToDo.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Format.h"

namespace Kelm::Mcp {

namespace {

// The closing promise binds ListItems: each index the IDE reports must end up either in items or
// in skipped, and totalItems must stay the IDE's own count.
constexpr char ListDescription[] =
    "Returns all TODO items from the IDE To-Do list (parsed from source comments). totalItems is the number of "
    "entries the IDE reports; an entry that cannot be read is not in items but listed under skipped with its index "
    "and the error, so items is complete exactly when skipped is empty.";

struct TItemArgs
{
    TArg<int> Index{"index", "Index of the TODO item (from todo_list results)", Required};
};

/// The services, with the list rescanned; the window is opened first if need be.
TRef<IOTAToDoServices> RefreshedToDoServices()
{
    const auto services = IdeService<IOTAToDoServices>();
    if (!services)
        throw EToolRefusal(std::string(IdeToDoErrors::NoServices.English));
    RefreshIdeToDoList(*services);
    return services;
}

// A getter that throws leaves no half-filled entry: the exception reaches the catch in ListItems,
// which puts the index under skipped.
TJson DescribeItem(int AIndex, const IOTAToDoItem& AItem)
{
    return TJson::Object({{"index", AIndex},
                          {"text", AItem.GetText()},
                          {"priority", AItem.GetPriority()},
                          {"category", AItem.GetCategory()},
                          {"module", AItem.GetModuleName()},
                          {"owner", AItem.GetOwner()},
                          {"kind", AItem.GetKind()},
                          {"checked", AItem.GetChecked()},
                          {"canEdit", AItem.GetCanEdit()},
                          {"canDelete", AItem.GetCanDelete()},
                          {"canShow", AItem.GetCanShow()}});
}

TJson ListItems()
{
    const auto services = RefreshedToDoServices();
    // Read once, so that the loop bound and totalItems agree.
    const int count = services->GetItemCount();
    auto items = TJson::Array();
    auto skipped = TJson::Array();
    for (int i = 0; i < count; ++i) {
        // The try sits inside the loop so that one unreadable entry costs only itself. With three
        // entries of which the second throws, totalItems is 3, items holds the indexes 0 and 2,
        // and skipped holds 1.
        try {
            const auto item = services->GetItem(i);
            if (!item) {
                skipped.Append(TJson::Object({{"index", i}, {"error", "the IDE returned no item for this index"}}));
                PluginLogWarning(
                    Loc::FormatBoth("IdeToDoLog.NoItem", "todo_list: the IDE returned no item for index %d", i));
                continue;
            }
            items.Append(DescribeItem(i, *item));
        } catch (const std::exception& error) {
            const auto text = DescribeException(error);
            skipped.Append(TJson::Object({{"index", i}, {"error", text}}));
            PluginLogWarning(
                Loc::FormatBoth("IdeToDoLog.Unreadable", "todo_list: item %d could not be read - %s", i, text));
        }
    }
    return TJson::Object({{"totalItems", count}, {"items", std::move(items)}, {"skipped", std::move(skipped)}});
}

// What the main-thread work throws, a refusal or any other exception, the dispatcher answers as the call's error.

TMcpToolResult List()
{
    // The whole listing runs in one piece on the main thread, where the IDE's services are used.
    return SyncOnMainThread([] { return JsonResult(ListItems()); });
}

// Runs AWork on the main thread and turns its string into the tool's result. An exception thrown
// by AWork is not caught here.
TMcpToolResult TextWork(const std::function<std::string()>& AWork)
{
    // AWork may be captured by reference because the call returns only once the work has delivered
    // its result. The explicit return type makes the lambda convert the string.
    return SyncOnMainThread([&]() -> TMcpToolResult { return AWork(); });
}

// Checks the upper bound only, so callers must pass an index of 0 or more. With three items, index
// 3 is refused with "ItemCount: 3"; an empty list refuses every index.
TRef<IOTAToDoItem> RequireItem(const IOTAToDoServices& AServices, int AIndex)
{
    if (AIndex >= AServices.GetItemCount())
        throw EToolRefusal(Format(IdeToDoErrors::OutOfRange.English, AServices.GetItemCount()));
    const auto item = AServices.GetItem(AIndex);
    if (!item)
        throw EToolRefusal(std::string(IdeToDoErrors::NoItem.English));
    return item;
}

TMcpToolResult OpenItem(const TItemArgs& AArgs)
{
    // The argument is checked before the switch to the main thread, so a bad one triggers no
    // rescan and opens no window.
    const int index = ArgIntRequired(AArgs.Index, 0, std::numeric_limits<int>::max());
    return TextWork([index] {
        const auto item = RequireItem(*RefreshedToDoServices(), index);
        if (!item->GetCanShow())
            throw EToolRefusal(std::string(IdeToDoErrors::CannotShow.English));
        item->Show();
        return "Showing TODO: " + item->GetText();
    });
}

TMcpToolResult ToggleChecked(const TItemArgs& AArgs)
{
    const int index = ArgIntRequired(AArgs.Index, 0, std::numeric_limits<int>::max());
    return TextWork([index] {
        const auto item = RequireItem(*RefreshedToDoServices(), index);
        // The state is read back after the change, so the answer reports what the item now says
        // rather than what was requested.
        item->SetChecked(!item->GetChecked());
        return (item->GetChecked() ? "Checked: " : "Unchecked: ") + item->GetText();
    });
}

TMcpToolResult Refresh()
{
    // The rescan happens inside RefreshedToDoServices; the count is read afterwards and is
    // therefore the new one.
    return TextWork(
        [] { return "TODO list updated. ItemCount: " + std::to_string(RefreshedToDoServices()->GetItemCount()); });
}

TMcpToolResult ShowWindow()
{
    // Goes through the IDE's command alone, without the to-do services, so this call neither
    // rescans the list nor needs them.
    return TextWork([] {
        if (!ExecuteIdeAction("ViewToDoListCommand"))
            throw EToolRefusal(std::string(IdeToDoErrors::NoWindowAction.English));
        return std::string("To-Do List opened");
    });
}

} // namespace

void RegisterIdeToDoTools(TToolRegistry& ARegistry)
{
    // Ties the tools added below to IdeToDoErrorText, which must know each wording they refuse
    // with.
    const TToolFamily family(ARegistry, IdeToDoErrorText);
    ARegistry.Add(
        {.Name = "todo_list", .Description = ListDescription, .Annotations = {.ReadOnly = true}, .ReturnType = mrtJson},
        List);
    ARegistry.Add(
        {.Name = "todo_open_item",
         .Description = "Opens the source location of a TODO item in the editor by its index (from todo_list)",
         .Annotations = {.Idempotent = true}},
        OpenItem);
    // Not declared idempotent: a second call with the same index turns the check back.
    ARegistry.Add({.Name = "todo_toggle_checked",
                   .Description = "Toggles the checked state of a TODO item by its index (from todo_list)"},
                  ToggleChecked);
    ARegistry.Add({.Name = "todo_refresh",
                   .Description =
                       "Forces the IDE To-Do list to rescan all sources and update. Call before todo_list if "
                       "you want fresh results.",
                   .Annotations = {.Idempotent = true}},
                  Refresh);
    ARegistry.Add({.Name = "todo_show_window",
                   .Description = "Shows the IDE To-Do List window (View > To-Do List)",
                   .Annotations = {.Idempotent = true}},
                  ShowWindow);
}

} // namespace Kelm::Mcp
