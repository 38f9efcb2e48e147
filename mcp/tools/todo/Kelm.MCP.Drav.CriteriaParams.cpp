/*
 * Turns tool arguments, a JSON list or a stored entry into TDravCriterion values. ParseCriteriaArg
 * reads a whole list item by item, while ApplyCriterionArgs lays single arguments over a base,
 * which may be one that FindCriterion has read. Text that lacks the right form throws
 * EToolRefusal.
 */
#include "mcp/tools/todo/Kelm.MCP.Drav.CriteriaParams.h"

#include "mcp/tools/todo/Kelm.MCP.Drav.Entries.h"
#include "mcp/tools/todo/Kelm.MCP.Drav.Wordings.h"

namespace Kelm::Mcp {

using Drav::TDravCriterion;

namespace {

// The members that a list item may have. Any other refuses the whole list, so a misspelt "requird"
// is reported and not silently dropped.
constexpr std::string_view FieldNames[] = {"text", "kind", "required", "kindName"};

TDravCriterion ParseCriterion(const TJson& AItem, size_t AIndex)
{
    if (!AItem.IsObject())
        throw EToolRefusal(Format(TodoToolErrors::CriterionNotObject, AIndex));
    for (const auto& member : AItem.Members())
        if (std::ranges::none_of(FieldNames, [&](std::string_view AName) { return SameText(AName, member.Name); }))
            throw EToolRefusal(Format(TodoToolErrors::CriterionField, AIndex, member.Name));
    // A "required" that is present must be a Boolean; one that is absent becomes true below.
    if (AItem.Has("required") && !AItem["required"].IsBool())
        throw EToolRefusal(Format(TodoToolErrors::CriterionRequired, AIndex));
    return {.Text = AItem["text"].AsString(),
            .Required = AItem["required"].AsBool(true),
            .Kind = AItem["kind"].AsString(),
            .KindName = AItem["kindName"].AsString()};
}

} // namespace

// AEssential governs text and kind alone; the other two stay optional for new criteria as well.
TCriterionArgs::TCriterionArgs(TArgPresence AEssential)
    : Text{"text", "What must hold, one line (e.g. \"OK with an empty title shows a message\").", AEssential},
      Kind{
          "kind",
          "How the criterion is proven: build (a clean build), test (a test or test bench passes), debug (seen in the debugger or the running application), review (a code review), user (checked by a person at the IDE), custom (an own kind, named in kindName).",
          AEssential, WordList(Drav::CriterionKinds)},
      Required{
          "required",
          "true = the todo counts as verified only when this criterion is met; false = optional. A new criterion is required unless you pass false."},
      KindName{"kindName", "Name of the own kind; only with kind custom, and required there."}
{}

bool HasCriterionArgs(const TCriterionArgs& AArgs)
{
    return IsArgGiven(AArgs.Text) || IsArgGiven(AArgs.Kind) || IsArgGiven(AArgs.Required) || IsArgGiven(AArgs.KindName);
}

TDravCriterion ApplyCriterionArgs(const TCriterionArgs& AArgs, TDravCriterion ABase)
{
    ApplyArg(AArgs.Text, ABase.Text);
    ApplyArg(AArgs.Kind, ABase.Kind);
    // A kind other than custom drops the base's own name: custom with "Bench" changed to test
    // leaves KindName empty. This precedes the next step, so a kindName given in the same call
    // survives for the service to judge.
    if (IsArgGiven(AArgs.Kind) && !SameText(TrimView(ABase.Kind), "custom"))
        ABase.KindName.clear();
    ApplyArg(AArgs.KindName, ABase.KindName);
    ABase.Required = ArgBool(AArgs.Required, ABase.Required);
    return ABase;
}

Drav::TDravCriteria ParseCriteriaArg(std::string_view AText)
{
    // Blank text means no criteria and is no error, unlike text that is not a JSON array.
    if (TrimView(AText).empty())
        return {};
    const auto list = TJson::TryParse(AText);
    if (!list || !list->IsArray())
        throw EToolRefusal(Format(TodoToolErrors::CriteriaNotList));
    Drav::TDravCriteria criteria;
    // The size so far serves as the item's index, so messages count from 0.
    for (const auto& item : list->Items())
        criteria.push_back(ParseCriterion(item, criteria.size()));
    return criteria;
}

TDravCriterion FindCriterion(IDravService& AService, const std::string& AId, const std::string& ACriterionId)
{
    const auto stored =
        FindEntry(AService.GetCriteria(AId), "criteria", ACriterionId, Drav::Errors::CriterionWordings.NotFound);
    // The stored entry spells the name "kind_name", whereas the arguments use "kindName".
    return {.Id = stored["id"].AsString(),
            .Text = stored["text"].AsString(),
            .Required = stored["required"].AsBool(true),
            .Kind = stored["kind"].AsString(),
            .KindName = stored["kind_name"].AsString(),
            .State = stored["state"].AsString()};
}

std::string RecordedByText(std::string_view AClientName, std::string_view ABy)
{
    // For example, client "Editor" with " agent 2 " gives "Editor (agent 2)", and with a blank ABy
    // just "Editor".
    const auto client = TrimView(AClientName).empty() ? "unknown MCP client" : Trim(AClientName);
    return TrimView(ABy).empty() ? client : fmt::format("{} ({})", client, TrimView(ABy));
}

} // namespace Kelm::Mcp
