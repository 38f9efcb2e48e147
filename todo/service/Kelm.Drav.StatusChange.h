// The one road by which a to-do's status changes: through the project's rules. On the thread of the operation.
#pragma once

#include "todo/service/Kelm.Drav.Operation.h"

namespace Kelm::Drav {

struct TStatusChange
{
    std::string From; ///< Empty for a to-do being created.
    std::string To;   ///< Empty leaves the status alone.
    TDravChangeSource Source;
    bool Override = false;
};

/// Judges the change by the rules on disk and by the criteria as they stand in ATodo. Throws ERefused with the
/// violations, or stamps ATodo, recording a forced change; the member "status" is the caller's to set.
/// Returns the problem of a faulty rules file, which restricts nothing.
TProblem ApplyStatusChange(const TDravOperation& AOperation, TStoredTodo& ATodo, const TStatusChange& AChange);

} // namespace Kelm::Drav
