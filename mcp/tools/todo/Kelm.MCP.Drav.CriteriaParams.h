// Acceptance criteria as tool arguments. For the worker thread of a call; what cannot be accepted throws.
#pragma once

#include "mcp/tools/todo/Kelm.MCP.Drav.Call.h"

namespace Kelm::Mcp {

/// A criterion's fields, for a tool's struct of arguments to hold. A new criterion needs its text and kind: `Required`.
struct TCriterionArgs
{
    explicit TCriterionArgs(TArgPresence AEssential);

    TArg<std::string> Text;
    TArg<std::string> Kind;
    TArg<bool> Required;
    TArg<std::string> KindName;
};

bool HasCriterionArgs(const TCriterionArgs& AArgs);
/// The fields that the call gives, laid over ABase.
Drav::TDravCriterion ApplyCriterionArgs(const TCriterionArgs& AArgs, Drav::TDravCriterion ABase);
/// Checks the form only; the service judges the values.
Drav::TDravCriteria ParseCriteriaArg(std::string_view AText);

Drav::TDravCriterion FindCriterion(IDravService& AService, const std::string& AId, const std::string& ACriterionId);

/// Who a criterion's record names.
std::string RecordedByText(std::string_view AClientName, std::string_view ABy);

} // namespace Kelm::Mcp
