// A to-do file read for a list of the windows, which leaves out one that cannot be read and says so in the Kelm tab.
// Main thread only.
#pragma once

#include "todo/storage/Kelm.Drav.TodoFolder.h"

namespace Kelm::Drav {

/// Nothing, after a warning naming the file, for a file that is no JSON object or cannot be read.
std::optional<TJson> ReadListedTodo(const TTodoFile& AFile);

} // namespace Kelm::Drav
