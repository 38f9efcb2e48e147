// A plug-in that passes the host's lookup on, so that a test sees the services as another plug-in does.
#include "host/contract/Kelm.Plugin.Contracts.h"
#include "platform/runtime/Export.h"

namespace Kelm {
namespace {

TGetInterface Lookup;

} // namespace

KELM_EXPORT void InitPlugin(const TGetInterface& AGetInterface)
{
    Lookup = AGetInterface;
}

KELM_EXPORT void Shutdown() {}

KELM_EXPORT const TGetInterface* HostLookup()
{
    return &Lookup;
}

} // namespace Kelm
