// The object that offers code signing to the other plug-ins through the host: one object for the three interfaces of
// the contract, each method forwarding to one operation. Main thread only, but IsConfigured.
#pragma once

#include "signing/contract/Kelm.Inkseal.Intf.h"

namespace Kelm::Inkseal {

TRef<IInksealService> NewInksealService();

} // namespace Kelm::Inkseal
