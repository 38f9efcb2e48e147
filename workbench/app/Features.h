#pragma once

namespace Kelm::Workbench {

class TWorkbench;

void AddFeatures(TWorkbench& AWorkbench);

} // namespace Kelm::Workbench
