// The workbench's own features, added in the order in which their commands follow each other in the menus. Main
// thread only.
#pragma once

namespace Kelm::Workbench {

class TWorkbench;

void AddFeatures(TWorkbench& AWorkbench);

} // namespace Kelm::Workbench
