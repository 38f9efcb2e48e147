// The dialog in which a person edits a to-do. It reads the to-do's files itself and saves through the service.
// Main thread only.
#pragma once

#include <string>

namespace Kelm::Drav {

/// True when it was closed with OK. To-dos that were saved while paging stay saved in any case. AId may be any text.
bool ShowTodoEditDialog(const std::string& ATodoDir, const std::string& AId);

} // namespace Kelm::Drav
