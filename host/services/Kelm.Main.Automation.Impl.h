// The host's count of automation holds. Any thread.
#pragma once

#include "host/contract/Kelm.Plugin.Contracts.h"

namespace Kelm {

TRef<IKelmAutomation> NewKelmAutomation();

} // namespace Kelm
