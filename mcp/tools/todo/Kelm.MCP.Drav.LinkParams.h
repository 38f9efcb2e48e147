// The links of a to-do as tool arguments. For the worker thread of a call; what cannot be accepted throws.
#pragma once

#include "mcp/tools/todo/Kelm.MCP.Drav.Call.h"

namespace Kelm::Mcp {

/// A link's fields, for a tool's struct of arguments to hold. A new link needs its type and target: `Required`.
struct TLinkArgs
{
    explicit TLinkArgs(TArgPresence AEssential);

    TArg<std::string> Type;
    TArg<std::string> Target;
    TArg<std::string> Kind;
    TArg<std::string> File;
    TArg<int> Line;
    TArg<std::string> Scope;
    TArg<std::string> Label;
    TArg<std::string> Note;
};

bool HasLinkArgs(const TLinkArgs& AArgs);
/// The fields that the call gives, laid over ABase.
Drav::TDravLink ApplyLinkArgs(const TLinkArgs& AArgs, Drav::TDravLink ABase);

Drav::TDravLink FindLink(IDravService& AService, const std::string& AId, const std::string& ALinkId);

/// Tells, for each database link of the array, whether the database tools know its connection.
void AnnotateDbLinks(TJson& ALinks);

} // namespace Kelm::Mcp
