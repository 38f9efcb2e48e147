// The plug-in's page in the IDE's options: the TMS SmartSetup folder and two switches. Main thread only.
#pragma once

namespace Kelm::SmartSetup {

/// Both log what they could not do.
void RegisterSmartSetupOptionsPage();
void UnregisterSmartSetupOptionsPage();

} // namespace Kelm::SmartSetup
