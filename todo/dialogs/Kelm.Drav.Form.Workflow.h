// The dialog for the status rules of the active project. Main thread only.
#pragma once

namespace Kelm::Drav {

/// True when the rules were saved.
bool ShowWorkflowDialog();

} // namespace Kelm::Drav
