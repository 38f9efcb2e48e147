// The build-profile service that other plug-ins get from the host: list, read, write, rename and remove profiles of
// the open group and its projects, start a profile's run in the dock window, follow and cancel it. Every answer is one
// JSON object, a refusal too. Main thread only; a call from another thread is refused.
#pragma once

#include "buildprofiles/contract/Kelm.Anvilor.Intf.h"

namespace Kelm::Anvilor {

TRef<IAnvilorService> NewAnvilorService();

} // namespace Kelm::Anvilor
