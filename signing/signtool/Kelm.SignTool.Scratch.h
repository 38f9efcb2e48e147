// The signtool's scratch folders, named after the signtool that made them: one whose maker has gone, killed by a
// cancelled or timed-out signing run before it could remove it, is found and removed by the next signtool.
#pragma once

#include "platform/os/TempFolder.h"

namespace Kelm::SignTool {

/// In this user's own temporary folder.
TTempFolder NewScratchFolder();

/// Those whose signtool no longer runs; one that cannot be removed is left for a later run.
void RemoveLeftScratchFolders();

} // namespace Kelm::SignTool
