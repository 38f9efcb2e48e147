// How the dock site's panes offer themselves on the accessibility bus: as windows of their own, named by their
// titles. Qt moves a pane behind another's tab out of its window and leaves it visible; the bus says that it is not
// shown all the same, as for anything that lies where nobody sees it (platform/ui/qt/Accessible.h). Main thread
// only.
#pragma once

namespace Kelm::Workbench {

/// Once is enough; later calls do nothing.
void OfferPanesOnTheAccessibilityBus();

} // namespace Kelm::Workbench
