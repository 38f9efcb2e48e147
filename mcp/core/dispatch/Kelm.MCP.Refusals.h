// What the dispatcher answers in place of the current tool.
#pragma once

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "mcp/core/dispatch/Kelm.MCP.Tools.Reg.h"
#include "mcp/transport/Kelm.MCP.HostContract.h"
#include "platform/runtime/Json.h"

namespace Kelm::Mcp {

class EIdeBusy;

struct TRefusal
{
    std::string Text;
    /// The members that follow "error" for a JSON tool.
    TJson Details = TJson::Object();
    /// What the agent can do about it.
    std::string Hint;
    /// Nothing is wrong; the agent should retry later.
    bool Busy = false;

    TMcpToolResult ToResult(TMcpReturnType AForm) const;
};

std::optional<TRefusal> RefuseUnknownParams();
/// A required argument that is left out or null, or a required name or path that is empty or blank. Taken as empty, it
/// would destroy content; an empty text is the tool's to judge.
std::optional<TRefusal> RefuseMissingParams();
/// A value of another JSON type than the schema of its parameter announces; null counts as left out.
std::optional<TRefusal> RefuseMistypedParams();
/// A name or a path that breaks the rule for names (Kelm.MCP.Tools.TextArgs.h).
std::optional<TRefusal> RefuseBrokenNames();
std::optional<TRefusal> RefuseOpenDialog();
TRefusal RefuseBusy(const EIdeBusy& ABusy);

/// The first line of an error answer's message: its "error" member for a JSON tool.
std::string FirstErrorLine(std::string_view AResultText);
/// The same in the Kelm tab's language beside the English when it is one of the server's refusals.
Loc::TBilingual FirstLineOfError(std::string_view AResultText);

/// A line of one of ATool's errors in the Kelm tab's language beside the English: the tool's family knows its own texts
/// best, also where the server's "Error: %s" frames one of them; what it leaves as it is the server reads back.
Loc::TBilingual ShownToolError(const TToolDef& ATool, std::string_view AEnglish);

/// FirstErrorLine of the current call's error answer in the Kelm tab's language beside the English, with the errors
/// that the tool caught in their German. A JSON answer without "error" keeps its form, and each text in it is read on
/// its own, as far as the first AShownLength characters show them.
Loc::TBilingual ShownErrorLine(const TToolDef& ATool, std::string_view AResultText, size_t AShownLength);
/// A whole answer, failed or not, in the Kelm tab's language beside the English: each of its lines read as the tool's
/// errors are, or each text of a JSON answer on its own.
Loc::TBilingual ShownAnswer(const TToolDef& ATool, std::string_view AResultText);

} // namespace Kelm::Mcp
