// The links of a to-do as tool arguments. For the worker thread of a call; what cannot be accepted throws.
#pragma once

#include "mcp/tools/todo/Kelm.MCP.Drav.Call.h"

namespace Kelm::Mcp {

TStringArray LinkTypes();

/// Appends a link's fields. A new link needs its type and target.
void AddLinkParams(TMCPToolDef& ATool, bool AIsNew);

bool HasLinkArgs();
/// The fields that the call gives, laid over ABase.
Drav::TDravLink ApplyLinkArgs(Drav::TDravLink ABase);

Drav::TDravLink FindLink(IDravService& AService, const std::string& AId, const std::string& ALinkId);

/// Tells, for each database link of the array, whether the database tools know its connection.
void AnnotateDbLinks(TJson& ALinks);

} // namespace Kelm::Mcp
