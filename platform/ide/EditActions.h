// The Edit menu's commands, as the IDE offers them to a window or view of an add-on while that has the focus.
#pragma once

#include "platform/ui/core/EnumSet.h"

namespace Kelm {

enum TEditAction { eaUndo, eaRedo, eaCut, eaCopy, eaPaste, eaSelectAll };

/// The commands that are possible now.
using TEditState = TEnumSet<TEditAction>;

} // namespace Kelm
