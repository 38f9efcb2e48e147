// The layer's own components in the class registry. Their tables are in published/.
#pragma once

namespace Kelm {

/// Enters those that can be put on a form into the class registry, with the FMX classes of Fmx.h, and names the
/// placeholder of controls whose class is not installed. The application object does so when it is made.
void RegisterStandardClasses();

} // namespace Kelm
