// How the dock site's panes offer themselves on the accessibility bus. Qt moves a pane behind another's tab out of
// its window and leaves it visible; its form is obscured then (TControl::SetObscured), and the pane itself, which is
// no control of ours, says so here: that it is not shown. Main thread only.
#pragma once

namespace Kelm::Workbench {

/// Once is enough; later calls do nothing.
void OfferPanesOnTheAccessibilityBus();

} // namespace Kelm::Workbench
