// The tools that edit the links of a to-do.
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"

#include "mcp/tools/todo/Kelm.MCP.Drav.Entries.h"
#include "mcp/tools/todo/Kelm.MCP.Drav.LinkParams.h"
#include "mcp/tools/todo/Kelm.MCP.Drav.Wordings.h"

namespace Kelm::Mcp {

namespace {

// This is the text a client reads to decide on the call, so its promises have to hold in the code
// below: type and target are demanded by AddLink, and the key linkId has to match what the reply
// carries.
constexpr char AddDescription[] =
    "Adds a structured link to a project todo: the unit, symbol, form, designer component, project, database object, "
    "debug finding, log line, version-control reference or URL the todo is about. A todo carries any number of links "
    "in a stable order; each gets an id (L1, L2, ...) that is never reused. Record what you found while working (the "
    "unit and method you changed, the form, the failing exception) so the next session opens the todo and goes "
    "straight there. Links are not checked against the IDE when added - drav_get reports for each link whether its "
    "target exists (state ok, missing with reason, or unchecked for types that cannot be checked). Invalid type, kind "
    "or line is rejected with the valid values. To avoid overwriting edits made in between by the user or another "
    "agent, pass expectedRevision (the \"revision\" from drav_get): the call is then refused, and nothing written, if "
    "the todo changed. The response is the updated todo as JSON with \"linkId\" (the new id) and its new "
    "\"revision\". Operates on the ACTIVE Delphi project: the required \"project\" parameter must name it, otherwise "
    "the call is refused - so todos cannot land in another repository.";

// The rules told here for omitted fields rest on UpdateLink laying the passed arguments over the
// stored link. The word "end" is also quoted by TUpdateLinkArgs::Before, so change both texts
// together.
constexpr char UpdateDescription[] =
    "Changes the fields of one link of a project todo and/or moves it within the todo's list. Fields you omit keep "
    "their value; an empty string clears a field, line 0 clears the line. Pass before (a link id, or \"end\") to move "
    "the link; the id and the position stay otherwise. Read the links with drav_get first. Invalid type, kind or line "
    "is rejected with the valid values. To avoid overwriting edits made in between by the user or another agent, pass "
    "expectedRevision (the \"revision\" from drav_get): the call is then refused, and nothing written, if the todo "
    "changed. The response is the updated todo as JSON with \"linkId\" and its new \"revision\". Operates on the "
    "ACTIVE Delphi project: the required \"project\" parameter must name it, otherwise the call is refused - so todos "
    "cannot land in another repository.";

constexpr char RemoveDescription[] =
    "Removes one link from a project todo. Its id is not given out again. Removing is only for links that are wrong "
    "or no longer relevant - a link whose target is missing right now (state missing in drav_get) still documents "
    "where the work was. To avoid overwriting edits made in between by the user or another agent, pass "
    "expectedRevision (the \"revision\" from drav_get): the call is then refused, and nothing written, if the todo "
    "changed. The response is the updated todo as JSON with \"linkId\" and its new \"revision\". Operates on the "
    "ACTIVE Delphi project: the required \"project\" parameter must name it, otherwise the call is refused - so todos "
    "cannot land in another repository.";

struct TAddLinkArgs : TTodoArgs
{
    // Required here and Optional in TUpdateLinkArgs are the one difference in how the two tools
    // declare the same group of link fields.
    TLinkArgs Link{Required};
    TArg<std::string> Before{"before", "Id of the link the new one is placed before (e.g. \"L2\"); omit to append."};
    TArg<std::string> ExpectedRevision = RevisionArg();
};

struct TUpdateLinkArgs : TTodoArgs
{
    TNameArg LinkId{"linkId", "Id of the link to change (e.g. \"L2\"), as drav_get shows it.", Required};
    // Optional, because an update may name just the field it changes, for example only line;
    // UpdateLink takes the other values from the stored link.
    TLinkArgs Link{Optional};
    TArg<std::string> Before{
        "before", "Move the link before this link id; \"end\" moves it to the end. Omit to keep its position."};
    TArg<std::string> ExpectedRevision = RevisionArg();
};

struct TRemoveLinkArgs : TTodoArgs
{
    TNameArg LinkId{"linkId", "Id of the link to remove (e.g. \"L2\"), as drav_get shows it.", Required};
    TArg<std::string> ExpectedRevision = RevisionArg();
};

// The arguments are judged before ChangeTodo is entered, so a refused one never reaches the
// service. ApplyLinkArgs runs ahead of the two required checks, so whatever it rejects is told
// before a missing type or target.
TMcpToolResult AddLink(const TTodoProject& AProject, const TAddLinkArgs& AArgs)
{
    const auto id = RequiredArg(AArgs.Id);
    // The empty second argument is the starting link: there is no stored link to build on, unlike
    // in UpdateLink.
    const auto link = ApplyLinkArgs(AArgs.Link, {});
    // These two calls are made for their check alone; the values themselves already sit in link.
    RequiredArg(AArgs.Link.Type);
    RequiredArg(AArgs.Link.Target);
    return ChangeTodo(AProject, AArgs.ExpectedRevision, id, [&](IDravService& AService) {
        return AService.AddLink(id, link, Trim(ArgString(AArgs.Before)));
    });
}

// Hands UpdateEntry two separate actions, one that writes fields and one that moves, since a call
// may ask for either or both.
TMcpToolResult UpdateLink(const TTodoProject& AProject, const TUpdateLinkArgs& AArgs)
{
    const auto id = RequiredArg(AArgs.Id);
    const auto linkId = RequiredArg(AArgs.LinkId);
    const auto write = [&](IDravService& AService) {
        return AService.UpdateLink(id, ApplyLinkArgs(AArgs.Link, FindLink(AService, id, linkId)));
    };
    // The target position comes in as a parameter from UpdateEntry, which gets the raw Before
    // argument, so this action does not read Before itself.
    const auto move = [&](IDravService& AService, const std::string& ABeforeId) {
        return AService.MoveLink(id, linkId, ABeforeId);
    };
    // HasLinkArgs looks at the link fields and not at Before, which lets a pure move be told from
    // a call that also changes fields. Both actions capture locals by reference and must therefore
    // run before this function returns.
    return UpdateEntry(AProject, AArgs.Before, AArgs.ExpectedRevision, id,
                       {HasLinkArgs(AArgs.Link), Format(TodoToolErrors::LinkUnchanged), write, move});
}

// Both ids are demanded first, so a call that lacks one ends before ChangeTodo.
TMcpToolResult RemoveLink(const TTodoProject& AProject, const TRemoveLinkArgs& AArgs)
{
    const auto id = RequiredArg(AArgs.Id);
    const auto linkId = RequiredArg(AArgs.LinkId);
    return ChangeTodo(AProject, AArgs.ExpectedRevision, id,
                      [&](IDravService& AService) { return AService.RemoveLink(id, linkId); });
}

} // namespace

void RegisterTodoLinkTools(TToolRegistry& ARegistry)
{
    // Keep this a named local: an unnamed temporary would be destroyed at its own semicolon,
    // before the first tool is added.
    const TToolFamily family(ARegistry, TodoToolErrorText);
    AddTodoTool(ARegistry,
                {.Name = "drav_add_link", .Description = AddDescription, .Title = "Add a link to a project todo"},
                AddLink);
    // Repeating the same update leaves the same link, hence the idempotent mark. Adding has none,
    // because a second identical call creates a second link with a new id.
    AddTodoTool(ARegistry,
                {.Name = "drav_update_link",
                 .Description = UpdateDescription,
                 .Title = "Change or move a link of a project todo",
                 .Annotations = {.Idempotent = true}},
                UpdateLink);
    AddTodoTool(ARegistry,
                {.Name = "drav_remove_link",
                 .Description = RemoveDescription,
                 .Title = "Remove a link from a project todo",
                 .Annotations = {.Destructive = true, .Idempotent = true}},
                RemoveLink);
}

} // namespace Kelm::Mcp
