// The dialog for choosing to-dos to relate to. Main thread only.
#pragma once

#include "todo/model/Kelm.Drav.TodoRow.h"

namespace Kelm::Drav {

using TTodoDisplayItems = std::vector<TTodoRow>;

/// The to-dos whose file has an id, sorted by it.
TTodoDisplayItems LoadTodosForPicker(const std::string& ATodoDir);

/// The chosen to-dos in id order; none when cancelled.
TTodoDisplayItems ShowPickTodoDialog(const std::string& ATodoDir, const TStringArray& AExcludedIds, bool AMultiSelect,
                                     const std::string& ACaption);

} // namespace Kelm::Drav
