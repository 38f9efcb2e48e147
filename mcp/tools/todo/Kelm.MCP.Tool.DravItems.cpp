// The tools that create, change and delete to-dos and their notes.
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"

#include "mcp/core/text/Kelm.MCP.TextFiles.h"
#include "mcp/tools/todo/Kelm.MCP.Drav.CriteriaParams.h"
#include "mcp/tools/todo/Kelm.MCP.Drav.Wordings.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/runtime/Text.h"

#include <optional>

namespace Kelm::Mcp {

namespace {

// Promises the generated id and a "revision"; the id is in the reply of the service, and
// AddTodoWithNotesAndStatus adds the revision after its last write.
constexpr char AddDescription[] =
    "Creates a new project todo item for the active Delphi project. Stored as individual JSON file in the project's "
    ".todo/ directory. Returns the created item with its generated ID and its \"revision\" (pass it as "
    "expectedRevision to the next write, see drav_get). Optionally pass \"note\" to create the markdown notes (.md) "
    "sidecar in the same call, and \"criteria\" for the first acceptance criteria. Operates on the ACTIVE Delphi "
    "project: the required \"project\" parameter must name it, otherwise the call is refused - so todos cannot land "
    "in another repository.";

constexpr char UpdateDescription[] =
    "Updates fields of an existing project todo item by ID. Only non-empty parameters are applied. Use status "
    "parameter to change state (open, tbd, in_progress, testing, done, cancelled, deferred, ext). A status change "
    "follows the rules of the project (read them first with drav_get_workflow): allowed transitions, required "
    "acceptance criteria of certain kinds, notes before leaving open, and statuses only a person sets in the IDE "
    "(\"ide_only\"). A change that breaks a rule is rejected with all \"violations\" (rule, reason, subject) at once, "
    "and nothing is written; there is no way to override a rule over the MCP - fix the cause (record a criterion with "
    "drav_verify_criterion, write notes) or ask the user to set the status in the IDE. While the rules file is broken "
    "no rules apply, and the answer carries \"workflow_error\". To avoid overwriting edits made in between by the "
    "user or another agent, pass expectedRevision (the \"revision\" from drav_get): the call is then refused, and "
    "nothing written, if the todo changed. The answer carries the new \"revision\". Operates on the ACTIVE Delphi "
    "project: the required \"project\" parameter must name it, otherwise the call is refused - so todos cannot land "
    "in another repository. WORKFLOW: Set to \"in_progress\" before starting work. Set to \"testing\" when "
    "implementation is complete and awaiting verification (compile, test, user confirmation). Only set to \"done\" "
    "after successful verification. Set to \"tbd\" when the item is blocked on a decision only the user can make - "
    "park it there instead of guessing, and raise the open question with the user. Read the todo notes (drav_get) for "
    "detailed requirements.";

// Unlike the other tools that take expectedRevision, this one promises no new "revision", since no
// to-do is left that could have one.
constexpr char DeleteDescription[] =
    "Deletes a project todo item by ID. Also removes the associated .md notes file if present. To avoid overwriting "
    "edits made in between by the user or another agent, pass expectedRevision (the \"revision\" from drav_get): the "
    "call is then refused, and nothing written, if the todo changed. Operates on the ACTIVE Delphi project: the "
    "required \"project\" parameter must name it, otherwise the call is refused - so todos cannot land in another "
    "repository.";

// The call takes neither ids nor a revision, so this text is where an agent learns to list the
// affected items and wait for the user's request.
constexpr char ClearDoneDescription[] =
    "Removes all completed (done) and cancelled todo items from the project. Deletes both .json and .md files and "
    "cannot be undone. Run it only on the user's explicit request, and list the affected items first (drav_list, once "
    "with status done and once with cancelled) so the user sees what goes. Operates on the ACTIVE Delphi project: the "
    "required \"project\" parameter must name it, otherwise the call is refused - so todos cannot land in another "
    "repository.";

// Describes the same notes file that drav_add can write through its note argument.
constexpr char SetNotesDescription[] =
    "Sets or updates the markdown notes file (.md) for a project todo item. The notes file provides extended "
    "documentation beyond the JSON description field. Use notes for: detailed requirements, acceptance criteria, "
    "implementation hints, technical context, links, and step-by-step instructions that guide the agent through the "
    "task. To avoid overwriting edits made in between by the user or another agent, pass expectedRevision (the "
    "\"revision\" from drav_get): the call is then refused, and nothing written, if the todo changed. The answer "
    "carries the new \"revision\". Operates on the ACTIVE Delphi project: the required \"project\" parameter must "
    "name it, otherwise the call is refused - so todos cannot land in another repository.";

// Built on the project arguments alone, since the to-do has no id until the service assigns one.
struct TAddArgs : TTodoProjectArgs
{
    // Required is not enough for a title of blanks, which is why AddTodo also passes it through
    // NonBlankArg.
    TArg<std::string> Title{
        "title",
        "What is done or fixed, as a short phrase; no ID (the tool assigns it). A todo for an issue of an external tracker starts with the tracker's key, e.g. \"#123 Fix ...\".",
        Required};
    TArg<std::string> Description{
        "description",
        "One or two plain sentences, no markdown: what and why. Details and steps go into note, acceptance criteria into criteria."};
    // Takes its valid words from the same function as the priority of an update, so both tools
    // accept the same set.
    TArg<std::string> Priority{
        "priority",
        "Priority (default: normal). An invalid value is rejected with the list of valid values, and nothing is created.",
        Optional, TodoPriorities()};
    TArg<std::string> Category{
        "category",
        "Free tag for grouping. Without a project convention: bugfix, feature, refactor, test or docs; one tag for everything of one plan. Reuse the exact spelling of the categories in use (the short items of a drav_list query show them)."};
    TArg<std::string> Owner{"owner", "Owner/assignee of the task"};
    // Not part of the creating write: it is applied afterwards as a change of status, which is how
    // the project's rules come to apply to it.
    TArg<std::string> Status{
        "status",
        "Initial status (default: open). An invalid value is rejected with the list of valid values, and nothing is created. The rules of the project (drav_get_workflow) apply as to drav_update, with the notes already written: a rejected status answers with \"violations\", and nothing is created.",
        Optional, TodoStatuses()};
    // Failing to write the notes does not undo the to-do; the answer then carries "noteError".
    TArg<std::string> Note{
        "note",
        "Markdown notes for the .md sidecar file: goal or finding, approach, open questions. Give every new todo notes. Creates the notes file in the same call - same effect as a follow-up drav_set_notes."};
    // Errors count the array from 0, so a second element that is no object is reported as
    // criteria[1].
    TArg<TJson> Criteria{
        "criteria",
        "First acceptance criteria as a JSON array of objects: text (one line, required), kind (build, test, debug, review, user or custom), required (true by default), kindName (only with kind custom). They start open; record results with drav_verify_criterion, add more with drav_add_criterion. An invalid criterion is rejected and nothing is created. Example: [{\"text\": \"Builds without hints\", \"kind\": \"build\"}, {\"text\": \"Dialog checked\", \"kind\": \"user\"}]."};
};

// Each text field uses empty for "keep the current value", hence the hints in the descriptions.
struct TUpdateArgs : TTodoArgs
{
    TArg<std::string> Title{"title",
                            "New title: what is done or fixed, as a short phrase; no ID (leave empty to keep current)"};
    TArg<std::string> Description{
        "description",
        "New description: one or two plain sentences, no markdown; the details belong in the notes (leave empty to keep current)"};
    // The change is made by the service, which answers a broken rule with its violations instead
    // of writing.
    TArg<std::string> Status{
        "status",
        "New status: open, tbd (waiting on a user decision), in_progress, testing, done, cancelled, deferred, ext",
        Optional, TodoStatuses()};
    TArg<std::string> Priority{
        "priority",
        "New priority (leave empty to keep current). An invalid value is rejected with the list of valid values, and nothing is written.",
        Optional, TodoPriorities()};
    TArg<std::string> Category{
        "category",
        "New category: a free tag; reuse the exact spelling of the categories in use (leave empty to keep current)"};
    TArg<std::string> Owner{"owner", "New owner/assignee"};
    TArg<std::string> ExpectedRevision = RevisionArg();
};

// Declares its own id on top of the project arguments, so that its description can speak of
// deleting.
struct TDeleteArgs : TTodoProjectArgs
{
    TNameArg Id{"id", "The todo item ID to delete", Required};
    TArg<std::string> ExpectedRevision = RevisionArg();
};

struct TSetNotesArgs : TTodoArgs
{
    // Replaces the notes as a whole; there is no argument for appending, so an agent has to send
    // the full text.
    TArg<std::string> Content{"content", "Markdown content for the notes file (line endings are written as CRLF)",
                              Required};
    TArg<std::string> ExpectedRevision = RevisionArg();
};

/// Empty if the reply tells of a success.
std::string ErrorOf(std::string AReply)
{
    // Goes through DravJsonResult first, so that the raw reply is read in the same form as the
    // results returned to agents. A reply without "error" gives an empty string.
    return TJson::Parse(DravJsonResult(std::move(AReply)).Text)["error"].Text();
}

/// Takes a to-do back whose initial status was rejected; the reply is that rejection.
std::string RollBack(IDravService& AService, const std::string& AId, const std::string& ARejection)
{
    // The deletion can fail as well, and then the agent has to learn both why the status was
    // refused and what is left behind.
    const auto error = ErrorOf(AService.DeleteTodo(AId));
    if (error.empty())
        return ARejection;
    // No revision means that the to-do itself can no longer be found, although its deletion
    // reported an error. The note says "not fully removed", and no createdId is given because
    // there is nothing to address.
    if (CurrentTodoRevision(AService, AId).empty())
        return WithLeftovers(ARejection, Format(TodoToolErrors::NotRemoved, AId, error), {});
    // The to-do still exists, and with status open, since the change of status was the write that
    // was refused. Its id goes into the answer so that the agent can use or delete it instead of
    // creating a second one.
    return WithLeftovers(ARejection, Format(TodoToolErrors::StaysOpen, AId, error),
                         TJson::Object({{"createdId", AId}}));
}

/// The to-do, its notes and its status, each written as the service answers the step before.
TMcpToolResult AddTodoWithNotesAndStatus(IDravService& AService, const TAddArgs& AArgs, const std::string& ATitle,
                                         const Drav::TDravCriteria& ACriteria)
{
    // The to-do is created without the requested status, because AddTodo has no parameter for it.
    // The criteria do go in with this write, so they are in place when a rule about them is
    // checked.
    auto result =
        DravJsonResult(AService.AddTodo(ATitle, ArgString(AArgs.Description), ArgString(AArgs.Priority),
                                        ArgString(AArgs.Category), ArgString(AArgs.Owner), ACriteria, Drav::dcsMcp));
    const auto id = TJson::Parse(result.Text)["id"].AsString();
    // Without an id neither notes nor status could be addressed, so the reply goes back as it is.
    if (result.IsError || id.empty())
        return result;

    // The notes come first, because a rule may ask for them before a to-do leaves "open".
    const auto note = NormalizeLineBreaks(ArgString(AArgs.Note));
    // An error is only remembered here, because the to-do already exists and the status may still
    // be set.
    const auto noteError = note.empty() ? "" : ErrorOf(AService.SetNotes(id, note));

    // A new to-do is already open, so an empty status or "open" needs no second write. " testing "
    // is trimmed to "testing" and goes on to UpdateTodo.
    if (const auto status = Trim(ArgString(AArgs.Status)); !status.empty() && !SameText(status, "open")) {
        // The empty strings stand for title, description, priority, category and owner, which keep
        // what AddTodo has just written.
        result = DravJsonResult(AService.UpdateTodo(id, "", "", status, "", "", "", Drav::dcsMcp, false));
        // A refused status fails the whole call, unlike refused notes: the to-do is taken back,
        // and the rejection, with any leftovers noted, becomes the result.
        if (result.IsError)
            return DravJsonResult(RollBack(AService, id, result.Text));
    }
    // The call stays a success, since the to-do was created; an error would invite the agent to
    // create it again.
    if (!noteError.empty())
        result.Text = TJson::Parse(result.Text).Add("noteError", noteError).Format();
    // Comes after the last write, so that the revision covers the notes and the status and can
    // serve as expectedRevision for the next call.
    return WithTodoRevision(AService, id, std::move(result));
}

/// The to-do folder that the first to-do of a project makes; it goes again when the call fails. A project folder that
/// has gone is left to the service to refuse.
std::optional<TNewFolders> NewTodoFolder(IDravService& AService)
{
    const auto folder = AService.TodoDir();
    if (folder.empty() || DirectoryExists(folder) || !DirectoryExists(ExtractFileDir(folder)))
        return std::nullopt;
    // Constructs the guard in place inside the optional, so no temporary guard is destroyed on the
    // way out.
    return std::make_optional<TNewFolders>(folder);
}

TMcpToolResult AddTodo(const TTodoProject& AProject, const TAddArgs& AArgs)
{
    // A to-do without a title would stand as an empty row in every list.
    const auto title = NonBlankArg(AArgs.Title);
    // Parsed before the service is asked for anything, so a list that is refused leaves no to-do
    // behind.
    const auto criteria = ParseCriteriaArg(ArgString(AArgs.Criteria));
    const auto service = RequireShownDravService();
    // Runs directly in the project instead of through ChangeTodo, because a new to-do has no id
    // and no revision to compare.
    return AProject.Run([&] {
        // Has to come before the to-do is added: afterwards the folder exists and could not be
        // told from an older one.
        auto folder = NewTodoFolder(*service);
        auto result = AddTodoWithNotesAndStatus(*service, AArgs, title, criteria);
        // An exception skips this line too, so the guard treats it like an error result.
        if (folder && !result.IsError)
            folder->Keep();
        return result;
    });
}

// Hands the fields to the service in one write, so that a status refused by a rule leaves the
// other fields unwritten as well.
TMcpToolResult UpdateTodo(const TTodoProject& AProject, const TUpdateArgs& AArgs)
{
    const auto id = ArgString(AArgs.Id);
    // An empty title keeps the current one; a blank one would stand as an empty row in every list.
    const auto title = ArgString(AArgs.Title);
    // An empty title passes and three blanks are refused. A title such as " Fix " also passes and
    // is handed on untrimmed.
    if (!title.empty() && TrimView(title).empty())
        throw EToolRefusal(Format(TodoToolErrors::BlankTitle));
    return ChangeTodo(AProject, AArgs.ExpectedRevision, id, [&](IDravService& AService) {
        // Arguments that were not given arrive as empty strings, which the service takes as
        // "keep", so this call cannot be used to empty a field.
        return AService.UpdateTodo(id, title, ArgString(AArgs.Description), ArgString(AArgs.Status),
                                   ArgString(AArgs.Priority), ArgString(AArgs.Category), ArgString(AArgs.Owner),
                                   Drav::dcsMcp, false);
    });
}

TMcpToolResult DeleteTodo(const TTodoProject& AProject, const TDeleteArgs& AArgs)
{
    const auto id = ArgString(AArgs.Id);
    // The callback builds the finished result itself, where the callbacks for ChangeTodo return
    // the raw reply.
    return CheckedTodoChange(AProject, AArgs.ExpectedRevision, id,
                             [&](IDravService& AService) { return DravJsonResult(AService.DeleteTodo(id)); });
}

// Works on the whole project in one service call; with no single to-do involved, there is no
// revision to check beforehand.
TMcpToolResult ClearDone(const TTodoProject& AProject, const TTodoProjectArgs&)
{
    const auto service = RequireShownDravService();
    return AProject.Run([&] { return DravJsonResult(service->ClearDone()); });
}

TMcpToolResult SetNotes(const TTodoProject& AProject, const TSetNotesArgs& AArgs)
{
    const auto id = ArgString(AArgs.Id);
    return ChangeTodo(AProject, AArgs.ExpectedRevision, id, [&](IDravService& AService) {
        // Line breaks are normalized as for the note of drav_add, so the same text gives the same
        // file by either way.
        return AService.SetNotes(id, NormalizeLineBreaks(ArgString(AArgs.Content)));
    });
}

} // namespace

// A handler's second parameter determines the tool's arguments, so a new argument belongs in the
// struct and needs no change here.
void RegisterTodoItemTools(TToolRegistry& ARegistry)
{
    const TToolFamily family(ARegistry, TodoToolErrorText);
    // Carries no idempotent mark, because a repeated call creates another to-do.
    AddTodoTool(ARegistry, {.Name = "drav_add", .Description = AddDescription}, AddTodo);
    // Marked idempotent, since setting the same values twice leaves the same fields.
    AddTodoTool(ARegistry,
                {.Name = "drav_update", .Description = UpdateDescription, .Annotations = {.Idempotent = true}},
                UpdateTodo);
    // Destructive, because the notes file goes along with the to-do.
    AddTodoTool(ARegistry,
                {.Name = "drav_delete",
                 .Description = DeleteDescription,
                 .Annotations = {.Destructive = true, .Idempotent = true}},
                DeleteTodo);
    // Destructive for many to-dos at once, yet idempotent: a second call finds no done or
    // cancelled ones left.
    AddTodoTool(ARegistry,
                {.Name = "drav_clear_done",
                 .Description = ClearDoneDescription,
                 .Annotations = {.Destructive = true, .Idempotent = true}},
                ClearDone);
    AddTodoTool(ARegistry,
                {.Name = "drav_set_notes", .Description = SetNotesDescription, .Annotations = {.Idempotent = true}},
                SetNotes);
}

} // namespace Kelm::Mcp
