#include "mcp/tools/todo/Kelm.MCP.Tool.DravLinks.h"

#include "mcp/tools/todo/Kelm.MCP.Drav.Entries.h"
#include "mcp/tools/todo/Kelm.MCP.Drav.LinkParams.h"

namespace Kelm::Mcp {

namespace {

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

TMcpToolResult AddLink()
{
    const auto id = RequiredArg("id");
    const auto link = ApplyLinkArgs({});
    RequiredArg("type");
    RequiredArg("target");
    return ChangeTodo(id,
                      [&](IDravService& AService) { return AService.AddLink(id, link, Trim(ArgString("before"))); });
}

TMcpToolResult UpdateLink()
{
    const auto id = RequiredArg("id");
    const auto linkId = RequiredArg("linkId");
    const auto write = [&](IDravService& AService) {
        return AService.UpdateLink(id, ApplyLinkArgs(FindLink(AService, id, linkId)));
    };
    const auto move = [&](IDravService& AService, const std::string& ABeforeId) {
        return AService.MoveLink(id, linkId, ABeforeId);
    };
    return UpdateEntry(id, {HasLinkArgs(), "Nothing to change: pass at least one link field or before.", write, move});
}

TMcpToolResult RemoveLink()
{
    const auto id = RequiredArg("id");
    const auto linkId = RequiredArg("linkId");
    return ChangeTodo(id, [&](IDravService& AService) { return AService.RemoveLink(id, linkId); });
}

TMCPToolDef AddTool()
{
    TMCPToolDef tool{.Name = "drav_add_link",
                     .Title = "Add a link to a project todo",
                     .Description = AddDescription,
                     .Params = {ProjectParam(), TodoIdParam()},
                     .ReturnType = mrtJson,
                     .Func = OnActiveProject(AddLink)};
    AddLinkParams(tool, true);
    tool.Params.push_back(
        Optional("before", mptString, "Id of the link the new one is placed before (e.g. \"L2\"); omit to append."));
    tool.Params.push_back(RevisionParam());
    return tool;
}

TMCPToolDef UpdateTool()
{
    TMCPToolDef tool{
        .Name = "drav_update_link",
        .Title = "Change or move a link of a project todo",
        .Description = UpdateDescription,
        .Params = {ProjectParam(), TodoIdParam(),
                   Required("linkId", mptString, "Id of the link to change (e.g. \"L2\"), as drav_get shows it.")},
        .ReturnType = mrtJson,
        .Idempotent = true,
        .Func = OnActiveProject(UpdateLink)};
    AddLinkParams(tool, false);
    tool.Params.push_back(
        Optional("before", mptString,
                 "Move the link before this link id; \"end\" moves it to the end. Omit to keep its position."));
    tool.Params.push_back(RevisionParam());
    return tool;
}

} // namespace

void RegisterTodoLinkTools(TToolRegistry& ARegistry)
{
    ARegistry.Add(AddTool());
    ARegistry.Add(UpdateTool());
    ARegistry.Add(
        {.Name = "drav_remove_link",
         .Title = "Remove a link from a project todo",
         .Description = RemoveDescription,
         .Params = {ProjectParam(), TodoIdParam(),
                    Required("linkId", mptString, "Id of the link to remove (e.g. \"L2\"), as drav_get shows it."),
                    RevisionParam()},
         .ReturnType = mrtJson,
         .Destructive = true,
         .Idempotent = true,
         .Func = OnActiveProject(RemoveLink)});
}

} // namespace Kelm::Mcp
