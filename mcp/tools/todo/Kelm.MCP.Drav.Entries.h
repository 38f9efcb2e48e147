// What links and criteria have in common: both are entries of an ordered list in a to-do, changed field by field and
// moved by naming their new successor. For the worker thread of a call.
#pragma once

#include "mcp/tools/todo/Kelm.MCP.Drav.Call.h"
#include "todo/model/Kelm.Drav.ErrorWordings.h"

namespace Kelm::Mcp {

/// An empty argument counts as not given.
bool IsArgGiven(const TArgBase& AArg);
/// Replaces the field if the argument is given.
void ApplyArg(const TArg<std::string>& AArg, std::string& AField);

/// The entry with that id among the array AList of the service's reply. Refuses with the reply's error, or with
/// ANotFound of the id.
TJson FindEntry(const TJson& AReply, std::string_view AList, const std::string& AEntryId,
                const Loc::TWording& ANotFound);

/// The two writes of an update; each returns the service's reply.
struct TEntryUpdate
{
    /// Whether the call gives a field to change.
    bool HasFields = false;
    /// The refusal of a call that gives neither a field nor "before".
    std::string NothingToChange;
    std::function<std::string(IDravService&)> WriteFields;
    std::function<std::string(IDravService&, const std::string& ABeforeId)> Move;
};

/// Writes the fields, if any, then moves the entry if "before" is given.
TMcpToolResult UpdateEntry(const TTodoProject& AProject, const TArg<std::string>& ABefore,
                           const TArg<std::string>& AExpectedRevision, const std::string& AId,
                           const TEntryUpdate& AUpdate);

} // namespace Kelm::Mcp
