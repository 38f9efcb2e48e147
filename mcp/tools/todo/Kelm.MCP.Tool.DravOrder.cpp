// The tools that arrange to-dos: their manual order and their relations.
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"

#include "mcp/tools/todo/Kelm.MCP.Drav.Call.h"
#include "mcp/tools/todo/Kelm.MCP.Drav.Wordings.h"

namespace Kelm::Mcp {

namespace {

constexpr char MoveDescription[] =
    "Reorders a project todo in the manual (drag-and-drop) order. The order is a LexoRank sort_key and is independent "
    "of status/priority/category. ONE anchor is enough: before_id alone puts the todo directly after that todo, "
    "after_id alone directly before it - the neighbour on the other side is looked up. So: to the very start with "
    "after_id = the first todo, to the very end with before_id = the last one - first and last as drav_list with "
    "sort=\"order\" lists them (a plain drav_list may come in ID order). Giving both places it between them. Both "
    "empty, or an unknown ID, is an error. Mutates exactly one todo file (no bulk renumbering); if the todo that "
    "would follow has no sort_key, run drav_rebalance first. The response is the updated todo as JSON. Operates on "
    "the ACTIVE Delphi project: the required \"project\" parameter must name it, otherwise the call is refused - so "
    "todos cannot land in another repository.";

// The reply described here is passed on from the service by RebalanceOrder, which adds nothing to
// it.
constexpr char RebalanceDescription[] =
    "Rewrites the manual sort keys of all todo items evenly spaced, without changing their order. Use it when "
    "repeated drav_move calls have made the LexoRank keys long - each move inserts a key between its two neighbours, "
    "so keys grow with every insertion at the same spot and eventually there is no room left between them. "
    "Non-destructive: only the sort_key field changes, the order you see stays exactly as it is, and no item is "
    "added, removed or reordered. Every .json file is rewritten, so expect a large diff in git. Answers "
    "{\"rebalanced\": N} with the number of items whose key changed. Operates on the ACTIVE Delphi project: the "
    "required \"project\" parameter must name it, otherwise the call is refused - so todos cannot land in another "
    "repository.";

// The warning about "[]" follows from how SetRelations splits the text at commas: a JSON array is
// never parsed, so the brackets become part of an id.
constexpr char SetRelationsDescription[] =
    "Sets the relations of ONE kind on a project todo. This is a REPLACE (not a merge): the passed id list becomes "
    "the complete new value for that relation kind. kind=\"blocked_by\": hard dependencies - this todo is blocked "
    "until those are done/cancelled (cycles are rejected). kind=\"relates_to\": loose links (cycles allowed). "
    "kind=\"duplicate_of\": marks this todo as a duplicate of another - only the FIRST id is used. Pass ids as a "
    "comma-separated list of todo IDs (e.g. \"A0003,A0007\") - plain ids, NOT a JSON array: \"[]\" is read as one id "
    "named \"[]\", not as an empty list. To clear a relation kind pass an empty string. Every id must name an "
    "existing todo; unknown ids are rejected and listed in the error, and nothing is written - that also applies to "
    "duplicate_of, where only the first id is used. Self-references are rejected. Relations are stored "
    "one-directional; read them back together with their backlinks via drav_get. To avoid overwriting edits made in "
    "between by the user or another agent, pass expectedRevision (the \"revision\" from drav_get): the call is then "
    "refused, and nothing written, if the todo changed. The response is the updated todo as JSON, with its new "
    "\"revision\". Operates on the ACTIVE Delphi project: the required \"project\" parameter must name it, otherwise "
    "the call is refused - so todos cannot land in another repository.";

/// In the order of `TDravRelationKind`.
TStringArray RelationKinds()
{
    // The position of a word is its enum value, since ParseRelationKind casts the index. Inserting
    // or reordering a word here without the same change in the enum would store relations under
    // the wrong kind.
    return {"blocked_by", "relates_to", "duplicate_of"};
}

// Turns the word into the enum by its place in RelationKinds: "relates_to" is found at index 1 and
// becomes the enumerator with value 1. An unknown word ends the call with a refusal that quotes
// it.
Drav::TDravRelationKind ParseRelationKind(const std::string& AKind)
{
    // The condition asks whether an index was found, not whether it is non-zero, so "blocked_by"
    // at index 0 is accepted.
    if (const auto index = IndexOfText(RelationKinds(), AKind))
        return static_cast<Drav::TDravRelationKind>(*index);
    throw EToolRefusal(Format(TodoToolErrors::RelationKind, AKind));
}

struct TMoveArgs : TTodoProjectArgs
{
    TNameArg TodoId{"todo_id", "The todo item ID to move", Required};
    // Neither anchor is marked Required, because one of the two is enough. That rule spans two
    // parameters, so MoveTodo checks it.
    TArg<std::string> BeforeId{
        "before_id",
        "ID of the todo that should be immediately BEFORE the moved item (empty = the one that now precedes after_id)"};
    TArg<std::string> AfterId{
        "after_id",
        "ID of the todo that should be immediately AFTER the moved item (empty = the one that now follows before_id)"};
};

struct TSetRelationsArgs : TTodoProjectArgs
{
    TNameArg Id{"id", "The todo item ID whose relations are set", Required};
    // The allowed values come from the same function that ParseRelationKind searches, so the
    // offered and the accepted words stay equal. The quoted words in the text are typed by hand
    // and need their own update.
    TArg<std::string> Kind{"kind", R"(Relation kind: "blocked_by", "relates_to", or "duplicate_of")", Required,
                           RelationKinds()};
    TArg<std::string> Ids{
        "ids",
        "Comma-separated todo IDs (e.g. \"A0003,A0007\") - plain ids, not a JSON array. Empty string clears this relation kind; \"[]\" does NOT - it is read as an id. Every id must exist; unknown ids are rejected and named in the error. For duplicate_of only the first id is used, but all are checked."};
    TArg<std::string> ExpectedRevision = RevisionArg();
};

// The missing anchor is answered before the service is asked for. A move takes no
// expectedRevision, so it runs through the project directly and not through ChangeTodo as
// SetRelations does.
TMcpToolResult MoveTodo(const TTodoProject& AProject, const TMoveArgs& AArgs)
{
    const auto before = ArgString(AArgs.BeforeId);
    const auto after = ArgString(AArgs.AfterId);
    // Blanks count as empty: " " with "" is refused, while "A0003" with "" goes on. The trimming
    // serves this test only; the service receives the strings as they were passed.
    if (TrimView(before).empty() && TrimView(after).empty())
        return JsonErrorResult(Format(TodoToolErrors::NoAnchor));
    const auto service = RequireShownDravService();
    return AProject.Run([&] { return DravJsonResult(service->MoveTodo(ArgString(AArgs.TodoId), before, after)); });
}

// The second parameter stays unnamed because nothing beyond the project is asked; the handler
// still has to take it to fit AddTodoTool.
TMcpToolResult RebalanceOrder(const TTodoProject& AProject, const TTodoProjectArgs&)
{
    const auto service = RequireShownDravService();
    return AProject.Run([&] { return DravJsonResult(service->RebalanceOrder()); });
}

TMcpToolResult SetRelations(const TTodoProject& AProject, const TSetRelationsArgs& AArgs)
{
    // A missing plug-in is told before a faulty kind.
    RequireDravService();
    // Parsed outside the action below, so that an unknown kind throws before ChangeTodo starts and
    // nothing is written.
    const auto kind = ParseRelationKind(ArgString(AArgs.Kind));
    const auto id = ArgString(AArgs.Id);
    // The split list becomes the complete new value of that kind: "A0003, A0007" gives the two ids
    // A0003 and A0007, and whatever was stored before under the kind is replaced.
    return ChangeTodo(AProject, AArgs.ExpectedRevision, id, [&](IDravService& AService) {
        return AService.SetRelations(id, kind, SplitTrimmed(ArgString(AArgs.Ids), ","));
    });
}

} // namespace

// The handlers added here receive a project prepared by AddTodoTool next to their arguments, and
// do their service work inside Run or ChangeTodo.
void RegisterTodoOrderTools(TToolRegistry& ARegistry)
{
    const TToolFamily family(ARegistry, TodoToolErrorText);
    AddTodoTool(ARegistry, {.Name = "drav_move", .Description = MoveDescription, .Annotations = {.Idempotent = true}},
                MoveTodo);
    AddTodoTool(ARegistry,
                {.Name = "drav_rebalance", .Description = RebalanceDescription, .Annotations = {.Destructive = true}},
                RebalanceOrder);
    // Idempotent because the list replaces and does not merge: sending the same ids twice ends in
    // the same relations.
    AddTodoTool(
        ARegistry,
        {.Name = "drav_set_relations", .Description = SetRelationsDescription, .Annotations = {.Idempotent = true}},
        SetRelations);
}

} // namespace Kelm::Mcp
