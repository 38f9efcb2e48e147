// The tools that read to-dos, their changes and the project's status rules.
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"

#include "mcp/tools/todo/Kelm.MCP.Drav.CriteriaParams.h"
#include "mcp/tools/todo/Kelm.MCP.Drav.LinkParams.h"
#include "mcp/tools/todo/Kelm.MCP.Drav.Wordings.h"

namespace Kelm::Mcp {

namespace {

// The parameters named here as turning the call into a query are the ones TListQuery::IsQuery
// tests. A new filter has to be added in both places, or the text and the form of the answer drift
// apart.
constexpr char ListDescription[] =
    "Lists the project todo items of the active Delphi project. With only status and/or category it returns every "
    "matching item in full, as before. Any of readiness, priority, owner, text, linkType, linkTarget, pendingKind, "
    "view, sort, changedWithinDays, limit or full turns it into a query: each item then carries its computed "
    "readiness (ready = workable status open, in_progress or tbd and no open blocker; blocked = workable but a "
    "blocker is open or unknown; inactive = deferred, ext or testing; closed = done or cancelled) with the blocking "
    "reason, items are short (id, title, status, priority, category, readiness, and with acceptance criteria "
    "\"criteria\" as met/required, e.g. \"3/5\", and \"criteriaFailed\") unless full is true (then "
    "\"criteriaSummary\"), and the result carries \"total\" (all matches) next to \"returned\", so a limit never cuts "
    "silently. view \"next\" answers \"what should I work on now\": the first ready items by priority, each with a "
    "reason. view \"unverified\" answers \"what is marked finished but not proven\": status testing or done with an "
    "open or failed required criterion, and - when the project has rules (drav_get_workflow) - every todo whose "
    "stored state breaks them, e.g. a status changed outside the service; those items carry \"violations\". "
    "pendingKind \"user\" answers \"what waits for a person\". linkType/linkTarget answer \"which todos are about "
    "this unit, form or table\": they keep the todos with a link of that type whose target or file contains the text. "
    "Invalid values are rejected with the list of valid values. WORKFLOW: Check for matching todos before starting "
    "work and set to \"in_progress\" via drav_update. Use drav_get to read notes with detailed requirements and "
    "acceptance criteria. Operates on the ACTIVE Delphi project: the required \"project\" parameter must name it, "
    "otherwise the call is refused - so todos cannot land in another repository.";

constexpr char GetDescription[] =
    "Returns a single project todo item by ID. Includes markdown notes from the .md file if present, plus two "
    "relation views: \"relations\" = this item's own links (blocked_by / relates_to arrays, duplicate_of "
    "string-or-null), and \"incoming_relations\" = backlinks computed across the project (blocked_by_others = todos "
    "blocked by this one, related_from_others = todos relating to this one, duplicate_targets = todos marked as "
    "duplicate of this one). \"links\" = the artefacts the todo is about (units, symbols, forms, components, "
    "projects, database objects, debug and log findings, version-control references, URLs), in their order, each with "
    "id, type, target and optional kind, file, line, scope, label, note, plus \"state\": ok (target found - for files "
    "the file and line, for symbols, forms and components the name in the .pas or .dfm), missing (with \"reason\"; "
    "the link stays, the target may be renamed or temporarily gone) or unchecked (types that cannot be checked: db, "
    "debug, vcs, url, custom). \"resolvedPath\" is the absolute path to open with editor_open_file; db links naming a "
    "known MCP database connection carry \"connectionKnown\"/\"connectionEnabled\". Manage them with drav_add_link, "
    "drav_update_link and drav_remove_link. \"criteria\" = the acceptance criteria in their order, each with id (C1, "
    "C2, ...), text, required, kind (kind_name for custom) and state (open, passed, failed, not_applicable); unless "
    "open, \"record\" holds the latest proof: at, by, source (ide = set in the IDE, mcp = set through this server), "
    "note, evidence. \"criteriaSummary\" counts them: total, required, met (passed or not_applicable), failed, open, "
    "pendingKinds (kinds of the open required ones). Manage them with drav_add_criterion, drav_update_criterion, "
    "drav_remove_criterion and drav_verify_criterion. \"revision\" is a checksum of the todo's current state (fields, "
    "own relations, links, criteria, notes); pass it as expectedRevision to drav_update, drav_set_notes, "
    "drav_set_relations, drav_add_link, drav_update_link, drav_remove_link, the criterion tools or drav_delete, and "
    "the write is refused if anyone changed the todo in between. IMPORTANT: Always read a todo (including its notes) "
    "before starting work on it - notes contain detailed requirements, acceptance criteria, and implementation "
    "context. Operates on the ACTIVE Delphi project: the required \"project\" parameter must name it, otherwise the "
    "call is refused - so todos cannot land in another repository.";

// The first-call rule matters to a client: modified false together with baseline "created" means
// that there was nothing to compare with, not that nothing changed.
constexpr char CheckModifiedDescription[] =
    "Reports which project todos changed since the previous drav_check_modified call. Returns modified (true/false), "
    "a list of changed IDs and baseline (\"created\" or \"existing\"). A todo counts as changed when it was added, "
    "deleted, or its fields or notes (.md) were written - by anyone, including your own drav_update or "
    "drav_set_notes. The baseline is ONE snapshot shared by every caller - all agents and sessions - and every call "
    "moves it; reading todos (drav_get, drav_list) does not. The first call after an IDE start or a change of the "
    "active project has nothing to compare against: it only takes the snapshot and answers baseline \"created\" with "
    "modified false and no IDs - that says nothing about changes. Use it as an overview of what the user changed in "
    "the IDE; if modified is true, re-read the affected todos with drav_get before making changes. modified:false "
    "does NOT prove that no one else wrote - another agent calling it in between has already taken the change. The "
    "reliable guard for a single todo is expectedRevision: pass the \"revision\" from drav_get to drav_update, "
    "drav_set_notes, drav_set_relations or drav_delete, and the write is refused if the todo - fields or notes - "
    "changed in between. Operates on the ACTIVE Delphi project: the required \"project\" parameter must name it, "
    "otherwise the call is refused - so todos cannot land in another repository.";

// GetWorkflow passes the service's object on unchanged, so the keys named here are the service's
// own and have to follow it.
constexpr char WorkflowDescription[] =
    "Returns the status rules of the active project (file .todo\\_workflow.json), so you can follow them before you "
    "change a status. Without the file there are no rules and every status change is allowed (\"exists\": false). "
    "\"rules\" holds the whole file: \"transitions\" lists the allowed target statuses per current status (a status "
    "without an entry is free; \"new\" stands for a new todo), \"conditions\" names per target status the kinds of "
    "required acceptance criteria that must be passed or not_applicable first (\"*\" = all kinds), "
    "\"leave_open_requires_notes\" means a todo leaves open only with notes, and \"ide_only\" lists target statuses "
    "that only a person sets in the IDE - drav_add and drav_update reject them, and nothing over the MCP overrides a "
    "rule. A rejected change answers with \"violations\" (rule, reason, subject), and nothing is written. A broken "
    "file means no rules; then \"workflow_error\" names the place and the reason, and \"text\" holds the content. "
    "drav_list with view \"unverified\" also lists todos whose stored state breaks the rules. Operates on the ACTIVE "
    "Delphi project: the required \"project\" parameter must name it, otherwise the call is refused - so todos cannot "
    "land in another repository.";

TStringArray StatusFilters()
{
    // Plain auto makes a list of its own, so the insertion below cannot alter a list that others
    // use.
    auto filters = TodoStatuses();
    filters.insert(filters.begin(), "all");
    return filters;
}

// These are the raw parameters of drav_list. A further one needs four more steps to take effect: a
// field in TListQuery, a line in Read, a test in IsQuery and a place in the QueryTodos call.
struct TQueryArgs : TTodoProjectArgs
{
    TArg<std::string> Status{
        "status",
        "Filter by status: open, tbd (waiting on a user decision), in_progress, testing, done, cancelled, deferred, ext - or \"all\" (same as omitting it) for every item. Any other value is rejected with the list of valid values.",
        Optional, StatusFilters()};
    TArg<std::string> Category{"category", "Filter by category (case-insensitive)."};
    // Readiness and Priority take lists, and their valid words stand only in the text; no value
    // list is attached as it is for Status, View or Sort.
    TArg<TStringArray> Readiness{"readiness",
                                 "Filter by computed readiness, any of: ready, blocked, inactive, closed."};
    TArg<TStringArray> Priority{"priority", "Filter by priority, any of: critical, high, normal, low."};
    TArg<std::string> Owner{"owner", "Filter by owner (case-insensitive)."};
    TArg<std::string> Text{"text", "Case-insensitive substring searched in title, description and notes."};
    TArg<std::string> LinkType{
        "linkType",
        "Only todos with a link of this type (see drav_add_link); combines with linkTarget on the same link.", Optional,
        WordList(Drav::LinkTypes)};
    TArg<std::string> LinkTarget{
        "linkTarget",
        "Only todos with a link whose target or file contains this text (case-insensitive, / and \\ are the same), e.g. \"Kelm.Drav.Manager\" or \"customers\"."};
    TArg<std::string> PendingKind{
        "pendingKind",
        "Only todos with an open required acceptance criterion of this kind (see drav_add_criterion); failed criteria do not count as open.",
        Optional, WordList(Drav::CriterionKinds)};
    TArg<std::string> View{
        "view",
        "Predefined view: ready, blocked, needs_review (status testing), recently_changed (updated within changedWithinDays, default 7), next (first ready items by priority with a reason, default limit 5), unverified (status testing or done with an open or failed required acceptance criterion, or a stored state that breaks the project rules). Combines with the other filters.",
        Optional,
        {"ready", "blocked", "needs_review", "recently_changed", "next", "unverified"}};
    TArg<std::string> Sort{
        "sort",
        "Order: order (manual order, the default), priority (then manual order), updated (newest first), id. Default depends on the view.",
        Optional,
        {"order", "priority", "updated", "id"}};
    // Zero is the same as not passing the parameter, both here and for limit: IsQuery asks for a
    // value above 0, so limit 0 alone still gives the plain list.
    TArg<int> ChangedWithinDays{"changedWithinDays",
                                "Only items updated within this many days; 0 = no limit (recently_changed: 7)."};
    TArg<int> Limit{"limit", "Maximum number of items; 0 = all (next: 5). \"total\" still counts every match."};
    // Passing true turns even an otherwise unfiltered call into a query, which adds the computed
    // readiness to the items; passing false changes nothing.
    TArg<bool> Full{"full", "Return every item in full instead of the short form (default: false)."};
};

// Sorts a service reply into three outcomes. An object without "error" is a normal result, an
// object with "error" is passed on whole but flagged as an error, and anything that is not an
// object is replaced by the message AIfMissing.
TMcpToolResult ObjectResult(const TJson& AReply, std::string_view AIfMissing)
{
    return AReply.IsObject() ? JsonResult(AReply, AReply.Has("error")) : JsonErrorResult(AIfMissing);
}

/// What the running call asks for.
struct TListQuery
{
    // Kept as the single word the caller gave. Ask turns it into a list for a query, while the
    // plain list takes it as it is.
    std::string Status;
    std::string Category;
    std::string Owner;
    std::string Text;
    std::string LinkType;
    std::string LinkTarget;
    std::string PendingKind;
    std::string View;
    std::string Sort;
    // The defaults of this field, Limit and Full are the values that IsQuery reads as not asked
    // for.
    int ChangedWithinDays = 0;
    int Limit = 0;
    bool Full = false;
    TStringArray Readiness;
    TStringArray Priorities;

    // Words from a fixed set and the link target are trimmed, so " done " works like "done".
    // Category, owner and text go through as given, because blanks may belong to what is searched.
    static TListQuery Read(const TQueryArgs& AArgs)
    {
        // Designated initializers must follow the order in which the fields are declared, so a new
        // field goes to the same place in both lists.
        return {.Status = Trim(ArgString(AArgs.Status)),
                .Category = ArgString(AArgs.Category),
                .Owner = ArgString(AArgs.Owner),
                .Text = ArgString(AArgs.Text),
                .LinkType = Trim(ArgString(AArgs.LinkType)),
                .LinkTarget = Trim(ArgString(AArgs.LinkTarget)),
                .PendingKind = Trim(ArgString(AArgs.PendingKind)),
                .View = Trim(ArgString(AArgs.View)),
                .Sort = Trim(ArgString(AArgs.Sort)),
                .ChangedWithinDays = ArgInt(AArgs.ChangedWithinDays, 0, 0),
                .Limit = ArgInt(AArgs.Limit, 0, 0),
                .Full = ArgBool(AArgs.Full),
                .Readiness = ArgStringList(AArgs.Readiness),
                .Priorities = ArgStringList(AArgs.Priority)};
    }

    /// A status and a category alone ask for the plain list.
    bool IsQuery() const
    {
        // The strings are joined only to test them for emptiness in one go. Because the joined
        // text is trimmed, a text of blanks alone does not make a query, while sort "id" alone
        // does.
        return !Trim(Owner + Text + LinkType + LinkTarget + PendingKind + View + Sort).empty() || !Readiness.empty() ||
               !Priorities.empty() || ChangedWithinDays > 0 || Limit > 0 || Full;
    }

    // Chooses between two service calls whose answers differ in form: the plain list with its full
    // items, and the query with readiness, short items and a total.
    TJson Ask(IDravService& AService) const
    {
        if (!IsQuery())
            return AService.ListTodos(Status, Category);
        // An empty status and "all" both become an empty list, which means no status filter;
        // "done" becomes the list with that one word. Without this step "all" would be handed on
        // as if it were a status.
        const auto statuses = MatchText(Status, {"", "all"}) ? TStringArray() : TStringArray{Status};
        // Many neighbouring arguments share a type, eight strings in a row from Category to Sort,
        // so the compiler would not notice two that were swapped. Check the order against the
        // service's declaration when changing this call.
        return AService.QueryTodos(statuses, Readiness, Priorities, Category, Owner, Text, LinkType, LinkTarget,
                                   PendingKind, View, Sort, ChangedWithinDays, Limit, Full);
    }
};

// Takes the arguments alone, as it is registered directly and not through AddTodoTool. It
// therefore builds the TTodoProject that the other handlers here are given.
TMcpToolResult ListTodos(const TQueryArgs& AArgs)
{
    const auto query = TListQuery::Read(AArgs);
    const auto name = ArgString(AArgs.Project);
    // RequireActiveProject has to come before the service is used, as it holds the call to the
    // project the caller named.
    const TTodoProject project(name, RequireActiveProject(name));
    const auto service = RequireShownDravService();
    // The service is asked inside Run and not before it, as in the other handlers. The message
    // serves a reply that is not an object.
    return project.Run([&] { return ObjectResult(query.Ask(*service), Format(TodoToolErrors::NoList)); });
}

void AddLinks(TJson& ATodo, const TJson& AReply)
{
    // A local is needed because AReply is const and the links are changed before they are added.
    // An empty array is added too, unlike an empty criteria list.
    if (auto links = AReply["links"]; links.IsArray()) {
        // Has to come before the move in the next statement, which leaves links without a usable
        // value.
        AnnotateDbLinks(links);
        ATodo.Add("links", std::move(links));
    } else if (AReply.Has("error")) {
        ATodo.Add("linksError", AReply["error"]);
    }
}

// Works like AddLinks, but takes the list and its summary only as a pair: if one of them is absent
// or of the wrong type, just an error in the reply is looked at.
void AddCriteria(TJson& ATodo, const TJson& AReply)
{
    if (AReply["criteria"].IsArray() && AReply["summary"].IsObject()) {
        if (AReply["criteria"].Count() > 0)
            ATodo.Add("criteria", AReply["criteria"]).Add("criteriaSummary", AReply["summary"]);
    } else if (AReply.Has("error")) {
        ATodo.Add("criteriaError", AReply["error"]);
    }
}

/// The to-do as drav_get shows it, read in one step, so that it is one state of one project.
TMcpToolResult ReadWholeTodo(IDravService& AService, const std::string& AId)
{
    // The text of this result is used twice, as the base of the reply and as the input of the
    // revision, so it must stay unaltered until the end.
    auto stored = DravJsonResult(AService.GetTodo(AId));
    if (stored.IsError)
        return stored;

    // Parsing gives a separate object to rework, which leaves stored.Text as it was.
    auto todo = TJson::Parse(stored.Text);
    // Takes out the stored form of what is added below in a fuller form. Otherwise the relations
    // would appear twice, and the raw links would stand beside a "linksError". The two _seq fields
    // are dropped without a replacement.
    for (auto name : {"blocked_by", "relates_to", "duplicate_of", "links", "link_seq", "criteria", "criteria_seq"})
        todo.Remove(name);
    todo.Add("relations", AService.GetRelations(AId));
    todo.Add("incoming_relations", AService.GetIncomingRelations(AId));
    AddLinks(todo, AService.GetLinks(AId, true));
    AddCriteria(todo, AService.GetCriteria(AId));
    return {todo.Add("revision", TodoRevisionOf(stored.Text)).Format(), false};
}

// One Run spans the five service reads of ReadWholeTodo; with a Run for each, a change could slip
// in between and mix two states in one reply.
TMcpToolResult GetTodo(const TTodoProject& AProject, const TTodoArgs& AArgs)
{
    const auto service = RequireShownDravService();
    return AProject.Run([&] { return ReadWholeTodo(*service, ArgString(AArgs.Id)); });
}

TMcpToolResult CheckModified(const TTodoProject& AProject, const TTodoProjectArgs&)
{
    // The baseline that the call moves is the project's.
    const auto service = RequireShownDravService();
    return AProject.Run([&] { return DravJsonResult(service->CheckModified()); });
}

// Uses ObjectResult and not DravJsonResult, because a reply that is no object needs its own
// message, here the one for missing rules.
TMcpToolResult GetWorkflow(const TTodoProject& AProject, const TTodoProjectArgs&)
{
    const auto service = RequireDravService();
    return AProject.Run([&] { return ObjectResult(service->GetWorkflow(), Format(TodoToolErrors::NoRules)); });
}

} // namespace

// A call to one of these tools goes from its handler through Run to the service, and the reply
// comes back through ObjectResult, DravJsonResult or, for drav_get, ReadWholeTodo.
void RegisterTodoQueryTools(TToolRegistry& ARegistry)
{
    // Stays in scope until the last tool is added, so the direct ARegistry.Add below is covered as
    // well as the AddTodoTool calls.
    const TToolFamily family(ARegistry, TodoToolErrorText);
    // drav_list judges its query before the project, so it checks the project itself.
    ARegistry.Add(
        {.Name = "drav_list", .Description = ListDescription, .Annotations = {.ReadOnly = true}, .ReturnType = mrtJson},
        ListTodos);
    AddTodoTool(ARegistry, {.Name = "drav_get", .Description = GetDescription, .Annotations = {.ReadOnly = true}},
                GetTodo);
    // Has no read-only mark, unlike its neighbours: a call moves the shared baseline, so a second
    // call right after it no longer reports the same changes.
    AddTodoTool(ARegistry, {.Name = "drav_check_modified", .Description = CheckModifiedDescription}, CheckModified);
    AddTodoTool(ARegistry,
                {.Name = "drav_get_workflow", .Description = WorkflowDescription, .Annotations = {.ReadOnly = true}},
                GetWorkflow);
}

} // namespace Kelm::Mcp
