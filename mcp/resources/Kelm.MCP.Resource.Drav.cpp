/*
 * Serves the to-do list of the active project as read-only resources and tells clients when it
 * changes. A read passes the last segment of its URI to a small document function, which asks the
 * Drav service and returns JSON text; the notes are Markdown and have their own loader. The
 * service is looked up anew for each read, so nothing here depends on when the to-do plug-in is
 * loaded. TDravChangeListener works the other way round and turns the plug-in's change event into
 * notifications for the list URIs.
 */
#include "mcp/resources/Kelm.MCP.Resource.Drav.h"

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/plugin/Kelm.Plugin.Services.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Todos.h"
#include "mcp/core/server/Kelm.MCP.ServerHost.h"
#include "mcp/resources/Kelm.MCP.Resource.Json.h"

namespace Kelm::Mcp {

using Drav::IDravService;

namespace {

const std::string Current = "drav://current/";

/// AArgument is the last segment of the requested URI.
using TTodoDocument = std::string (*)(IDravService& AService, const std::string& AArgument);

std::string LastSegment(const std::string& AUri)
{
    return AUri.substr(AUri.rfind('/') + 1);
}

// Anything but a JSON object is replaced by an error object, so the client gets a JSON object in
// either case.
std::string ListText(const TJson& AList)
{
    return (AList.IsObject() ? AList : TJson::Object({{"error", "ListTodos returned nil"}})).ToString();
}

std::string WholeList(IDravService& AService, const std::string&)
{
    return ListText(AService.ListTodos("", ""));
}

// "all" is replaced before the call; other statuses go to the service unchecked.
std::string ListByStatus(IDravService& AService, const std::string& AStatus)
{
    return ListText(AService.ListTodos(SameText(AStatus, "all") ? "" : AStatus, ""));
}

std::string OneTodo(IDravService& AService, const std::string& AId)
{
    return AService.GetTodo(AId);
}

// The view's name is the last segment of its own URI, so one function serves "ready", "blocked"
// and "next". Renaming such a path would also change the view that is asked for.
std::string View(IDravService& AService, const std::string& AView)
{
    return ListText(AService.QueryTodos({}, {}, {}, "", "", "", "", "", "", AView, "", 0, 0, false));
}

std::string Info(IDravService& AService, const std::string&)
{
    auto info = TJson::Object(
        {{"project", AService.ProjectName()}, {"projectDir", AService.ProjectDir()}, {"todoDir", AService.TodoDir()}});
    if (auto timestamps = AService.GetTimestamps(); timestamps.IsObject())
        info.Add("timestamps", std::move(timestamps));
    // Without an array of items both counts are left out, rather than shown as zero.
    if (const auto list = AService.ListTodos("", ""); list["items"].IsArray()) {
        auto counts = TJson::Object();
        for (const auto& item : list["items"].Items()) {
            const std::string status = item["status"].Text().empty() ? "unknown" : item["status"].Text();
            // Relies on a status not yet counted reading as 0. Items with the statuses "open",
            // "open" and an empty one give a count of 3, with "open" 2 and "unknown" 1.
            counts.Set(status, counts[status].AsInt() + 1);
        }
        info.Add("count", list["items"].Count()).Add("countByStatus", counts);
    }
    return info.ToString();
}

// Failures are returned as a short Markdown page instead of being thrown, so the reader of the
// notes sees the reason in the document itself.
TMcpResourceResult LoadNotes(const std::string& AUri)
{
    const auto failure = [](const std::string& AReason) { return "# Error\r\n\r\n" + AReason; };
    try {
        const auto service = GetDravService();
        if (!service)
            return failure("Drav plugin not loaded.");
        // Text that does not parse becomes a null value, which the object check below turns away
        // together with valid JSON of another kind.
        const auto todo = TJson::TryParse(service->GetTodo(LastSegment(AUri))).value_or(nullptr);
        if (!todo.IsObject())
            return failure("Unexpected GetTodo payload.");
        if (todo.Has("error"))
            return failure(todo["error"].Text());
        return todo.Has("notes") ? todo["notes"].Text() : "(This todo has no notes file.)";
    } catch (const std::exception& error) {
        return failure(DescribeException(error));
    }
}

} // namespace

void RegisterDravResources(TResourceRegistry& AResources)
{
    const auto add = [&](const char* AName, const char* APath, TTodoDocument ADocument, const char* ADescription) {
        // The stored handler captures only the function pointer, by value, because it outlives
        // this call and the lambda around it.
        AResources.Add(JsonResource(AName, Current + APath, ADescription, [ADocument](const std::string& AUri) {
            const auto service = GetDravService();
            return service ? ADocument(*service, LastSegment(AUri)) : DravNotLoadedResult().Text;
        }));
    };
    add("drav-list", "list", WholeList,
        "All project todos of the active Delphi project (JSON; includes project name/dir). Filtered variant: "
        "drav://current/list/{status}.");
    add("drav-list-by-status", "list/{status}", ListByStatus,
        "Project todos filtered by status (open, tbd, in_progress, testing, done, cancelled, deferred, ext); use "
        "\"all\" for no filter.");
    add("drav-todo", "todos/{id}", OneTodo,
        R"(Single project todo by ID as JSON (includes the markdown notes as "notes" field if present).)");
    // Added without the helper above, which would make it a JSON resource.
    AResources.Add(
        {{.Name = "drav-notes",
          .URITemplate = Current + "notes/{id}",
          .Description = "Markdown notes of a project todo by ID (detailed requirements and acceptance criteria).",
          .MimeType = "text/markdown"},
         {},
         LoadNotes});
    add("drav-info", "info", Info,
        "Project todo context of the active Delphi project: project name/dirs, timestamps, todo counts (total and by "
        "status).");
    add("drav-ready", "ready", View,
        "Project todos that can be worked on now: status open, in_progress or tbd and no open blocker, sorted by "
        "priority (short form, with \"total\"). Same as drav_list view=ready.");
    add("drav-blocked", "blocked", View,
        "Workable project todos that wait on an open or unknown blocker, each with the blocking reason (openBlockers, "
        "unknownBlockers, rootCauses). Same as drav_list view=blocked.");
    add("drav-next", "next", View,
        "The next five ready project todos by priority, each with a reason. Same as drav_list view=next.");
}

TDravChangeListener::TDravChangeListener(TMCPServer& AServer) : FServer(AServer)
{
    SubscribeEventHandler<&TDravChangeListener::OnDravChanged>(this, "OnDravChanged");
}

TDravChangeListener::~TDravChangeListener()
{
    // The subscription is bound to this object, so it must end before the object does.
    UnsubscribeEventHandlers(this);
}

void TDravChangeListener::OnDravChanged(Drav::IDravChangedEvent& AEvent)
{
    PluginLogInfo(Loc::FormatBoth("Resource.DravChanged", "EventBus: Drav changed (%s)", AEvent.GetTodoDir()));
    for (const char* list : {"list", "info", "ready", "blocked", "next"})
        FServer.NotifyResourceUpdated(Current + list);
}

} // namespace Kelm::Mcp
