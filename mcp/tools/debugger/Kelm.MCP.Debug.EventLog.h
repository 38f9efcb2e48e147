// Reads the IDE's event log, for which it offers no interface, out of its window. Main thread only.
#pragma once

#include "platform/runtime/Text.h"

namespace Kelm::Mcp {

struct TEventLogReading
{
    std::string Error;
    /// The name of the tree.
    std::string Component;
    /// The oldest first.
    TStringArray Lines;
    /// Read only when there are no lines, to tell an empty log from one that is being rebuilt.
    std::optional<int64_t> RootNodeCount;
    std::optional<int64_t> UpdateCount;
};

TEventLogReading ReadEventLogTree();

} // namespace Kelm::Mcp
