// The tools that edit the acceptance criteria of a to-do and record their results.
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"

#include "mcp/tools/todo/Kelm.MCP.Drav.CriteriaParams.h"
#include "mcp/tools/todo/Kelm.MCP.Drav.Entries.h"
#include "mcp/tools/todo/Kelm.MCP.Drav.Wordings.h"

namespace Kelm::Mcp {

namespace {

// Agents choose and fill the tool by this text, so it has to change together with the code. The
// "criterionId" and "revision" it promises are part of the reply that AddCriterion hands back
// through ChangeTodo.
constexpr char AddDescription[] =
    "Adds an acceptance criterion to a project todo: something that must hold before the todo counts as done, "
    "together with the kind of proof it needs (build, test, debug, review, user or custom). A new criterion starts "
    "open and without a record; record its result with drav_verify_criterion. Each criterion gets an id (C1, C2, ...) "
    "that is never reused. An invalid kind, or kind custom without kindName, is rejected with the valid values. To "
    "avoid overwriting edits made in between by the user or another agent, pass expectedRevision (the \"revision\" "
    "from drav_get): the call is then refused, and nothing written, if the todo changed. The response is the updated "
    "todo as JSON with \"criterionId\" (the new id) and its new \"revision\". Operates on the ACTIVE Delphi project: "
    "the required \"project\" parameter must name it, otherwise the call is refused - so todos cannot land in another "
    "repository.";

// "Fields you omit keep their value" holds because UpdateCriterion starts from the stored
// criterion, and "end" is understood because UpdateEntry translates it.
constexpr char UpdateDescription[] =
    "Changes the text, kind, kindName or required flag of one acceptance criterion of a project todo and/or moves it "
    "within the todo's list. Fields you omit keep their value; changing kind to anything but custom clears kindName "
    "unless you pass it. The state and the record stay - set them with drav_verify_criterion. Pass before (a "
    "criterion id, or \"end\") to move the criterion. Read the criteria with drav_get first. An invalid kind is "
    "rejected with the valid values. To avoid overwriting edits made in between by the user or another agent, pass "
    "expectedRevision (the \"revision\" from drav_get): the call is then refused, and nothing written, if the todo "
    "changed. The response is the updated todo as JSON with \"criterionId\" and its new \"revision\". Operates on the "
    "ACTIVE Delphi project: the required \"project\" parameter must name it, otherwise the call is refused - so todos "
    "cannot land in another repository.";

// Points to not_applicable as the gentler way, since removing a criterion also loses its record.
constexpr char RemoveDescription[] =
    "Removes one acceptance criterion from a project todo, together with its record. Its id is not given out again. "
    "Remove only criteria that are wrong or no longer apply; a criterion that does not apply in this case is better "
    "marked with drav_verify_criterion, state not_applicable, so the reason stays visible. To avoid overwriting edits "
    "made in between by the user or another agent, pass expectedRevision (the \"revision\" from drav_get): the call "
    "is then refused, and nothing written, if the todo changed. The response is the updated todo as JSON with "
    "\"criterionId\" and its new \"revision\". Operates on the ACTIVE Delphi project: the required \"project\" "
    "parameter must name it, otherwise the call is refused - so todos cannot land in another repository.";

// The states named here are repeated in the list of valid words of TVerifyCriterionArgs; the two
// must stay in step.
constexpr char VerifyDescription[] =
    "Records whether an acceptance criterion of a project todo is met: state passed, failed or not_applicable, with "
    "an optional one-line note and evidence (a link id of the todo such as \"L2\", or free text such as a test name "
    "or a commit). The record replaces the previous one; only the latest is kept. State open resets the criterion and "
    "removes its record. Anyone may record any criterion, and the record says who: source \"mcp\" and the client name "
    "from the MCP handshake, followed by what you pass as by (e.g. your role or session name). Record only what you "
    "actually checked - a criterion of kind user stands for a check by a person at the IDE. Recording does not change "
    "the todo's status. To avoid overwriting edits made in between by the user or another agent, pass "
    "expectedRevision (the \"revision\" from drav_get): the call is then refused, and nothing written, if the todo "
    "changed. The response is the updated todo as JSON with \"criterionId\" and its new \"revision\". Operates on the "
    "ACTIVE Delphi project: the required \"project\" parameter must name it, otherwise the call is refused - so todos "
    "cannot land in another repository.";

struct TAddCriterionArgs : TTodoArgs
{
    // The same fields as in an update, but here text and kind have to be given.
    TCriterionArgs Criterion{Required};
    // Goes to the service as a plain id. An empty one already means appending, so this text offers
    // no "end".
    TArg<std::string> Before{"before",
                             "Id of the criterion the new one is placed before (e.g. \"C2\"); omit to append."};
    TArg<std::string> ExpectedRevision = RevisionArg();
};

struct TUpdateCriterionArgs : TTodoArgs
{
    TNameArg CriterionId{"criterionId", "Id of the criterion to change (e.g. \"C2\"), as drav_get shows it.", Required};
    // Optional, because an update may give a single field or, with before, none at all.
    TCriterionArgs Criterion{Optional};
    // Needs the word "end", since an empty value is already taken for "do not move".
    TArg<std::string> Before{
        "before",
        "Move the criterion before this criterion id; \"end\" moves it to the end. Omit to keep its position."};
    TArg<std::string> ExpectedRevision = RevisionArg();
};

struct TRemoveCriterionArgs : TTodoArgs
{
    TNameArg CriterionId{"criterionId", "Id of the criterion to remove (e.g. \"C2\"), as drav_get shows it.", Required};
    TArg<std::string> ExpectedRevision = RevisionArg();
};

// Holds the outcome alone; the text and kind of a criterion are changed through
// TUpdateCriterionArgs.
struct TVerifyCriterionArgs : TTodoArgs
{
    TNameArg CriterionId{"criterionId", "Id of the criterion (e.g. \"C2\"), as drav_get shows it.", Required};
    // Open is a state like the others in this list, so resetting a criterion takes the same path
    // as recording a result.
    TArg<std::string> State{
        "state",
        "passed (met), failed (not met), not_applicable (does not apply here; counts as met) or open (reset, removes the record).",
        Required,
        {"passed", "failed", "not_applicable", "open"}};
    // Adds to the client name and does not replace it; see RecordedByText in VerifyCriterion.
    TArg<std::string> By{"by", "Added to the client name in the record, e.g. your role or session name."};
    TArg<std::string> Note{"note", "One-line note on how it was checked. Not with state open."};
    TArg<std::string> Evidence{
        "evidence",
        "Proof: a link id of the todo (\"L2\") or free text such as a test name or a commit. Not with state open."};
    TArg<std::string> ExpectedRevision = RevisionArg();
};

// Everything that can be judged from the arguments alone is done before ChangeTodo, so a refusal
// at that stage comes before any write.
TMcpToolResult AddCriterion(const TTodoProject& AProject, const TAddCriterionArgs& AArgs)
{
    const auto id = RequiredArg(AArgs.Id);
    // Laid over an empty criterion, because there is no stored one yet; an update lays the same
    // arguments over what FindCriterion returns.
    const auto criterion = ApplyCriterionArgs(AArgs.Criterion, {});
    // The results of these two calls are dropped on purpose: they only refuse an add whose text or
    // kind is empty.
    RequiredArg(AArgs.Criterion.Text);
    RequiredArg(AArgs.Criterion.Kind);
    return ChangeTodo(AProject, AArgs.ExpectedRevision, id, [&](IDravService& AService) {
        return AService.AddCriterion(id, criterion, Trim(ArgString(AArgs.Before)));
    });
}

// Supplies the two writes as callbacks and leaves their order, and the report of a half-finished
// update, to UpdateEntry. The callbacks refer to the local ids and to AArgs, so they must not be
// kept beyond this call.
TMcpToolResult UpdateCriterion(const TTodoProject& AProject, const TUpdateCriterionArgs& AArgs)
{
    const auto id = RequiredArg(AArgs.Id);
    const auto criterionId = RequiredArg(AArgs.CriterionId);
    const auto write = [&](IDravService& AService) {
        // The stored criterion is read inside the callback, right before the write, since the
        // service is handed a whole criterion and not just the changes. If "Builds" of kind build
        // is stored and only required is given as false, text and kind are written back as they
        // were.
        return AService.UpdateCriterion(id,
                                        ApplyCriterionArgs(AArgs.Criterion, FindCriterion(AService, id, criterionId)));
    };
    // ABeforeId arrives translated: UpdateEntry has trimmed it and turned "end" into an empty id.
    const auto move = [&](IDravService& AService, const std::string& ABeforeId) {
        return AService.MoveCriterion(id, criterionId, ABeforeId);
    };
    // With no criterion field and no before, UpdateEntry answers with CriterionUnchanged and calls
    // neither callback.
    return UpdateEntry(AProject, AArgs.Before, AArgs.ExpectedRevision, id,
                       {HasCriterionArgs(AArgs.Criterion), Format(TodoToolErrors::CriterionUnchanged), write, move});
}

TMcpToolResult RemoveCriterion(const TTodoProject& AProject, const TRemoveCriterionArgs& AArgs)
{
    const auto id = RequiredArg(AArgs.Id);
    const auto criterionId = RequiredArg(AArgs.CriterionId);
    // A single write, so unlike an update it has no half-finished outcome to report.
    return ChangeTodo(AProject, AArgs.ExpectedRevision, id,
                      [&](IDravService& AService) { return AService.RemoveCriterion(id, criterionId); });
}

TMcpToolResult VerifyCriterion(const TTodoProject& AProject, const TVerifyCriterionArgs& AArgs)
{
    const auto id = RequiredArg(AArgs.Id);
    const auto criterionId = RequiredArg(AArgs.CriterionId);
    // Refuses an empty state, so leaving it out can never be taken for open, which would remove
    // the record.
    const auto state = RequiredArg(AArgs.State);
    // The client name comes from the connection and not from the arguments, so the record names
    // the client whatever the agent passes as by.
    const auto by = RecordedByText(CurrentClientName(), ArgString(AArgs.By));
    return ChangeTodo(AProject, AArgs.ExpectedRevision, id, [&](IDravService& AService) {
        // Note and evidence are handed on as given, also with state open, where the argument texts
        // rule them out; this function does not judge the combination itself.
        return AService.VerifyCriterion(id, criterionId, state, by, ArgString(AArgs.Note), ArgString(AArgs.Evidence));
    });
}

} // namespace

// Ties each name and description to its handler; the handler's second parameter decides which
// arguments the tool takes.
void RegisterTodoCriterionTools(TToolRegistry& ARegistry)
{
    const TToolFamily family(ARegistry, TodoToolErrorText);
    AddTodoTool(ARegistry,
                {.Name = "drav_add_criterion",
                 .Description = AddDescription,
                 .Title = "Add an acceptance criterion to a project todo"},
                AddCriterion);
    // Idempotent, because the same fields and the same before lead to the same criterion in the
    // same place.
    AddTodoTool(ARegistry,
                {.Name = "drav_update_criterion",
                 .Description = UpdateDescription,
                 .Title = "Change or move an acceptance criterion of a project todo",
                 .Annotations = {.Idempotent = true}},
                UpdateCriterion);
    // Destructive, because the record goes with the criterion. Repeating the call cannot hit
    // another criterion, as ids are not given out again.
    AddTodoTool(ARegistry,
                {.Name = "drav_remove_criterion",
                 .Description = RemoveDescription,
                 .Title = "Remove an acceptance criterion from a project todo",
                 .Annotations = {.Destructive = true, .Idempotent = true}},
                RemoveCriterion);
    // Recording replaces the previous result and keeps no history, as the description tells the
    // agent.
    AddTodoTool(ARegistry,
                {.Name = "drav_verify_criterion",
                 .Description = VerifyDescription,
                 .Title = "Record the result of an acceptance criterion"},
                VerifyCriterion);
}

} // namespace Kelm::Mcp
