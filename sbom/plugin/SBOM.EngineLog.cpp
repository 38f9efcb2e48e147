#include "sbom/plugin/SBOM.EngineLog.h"

#include "common/plugin/Kelm.Plugin.Services.h"
#include "sbom/engine/log/SbomLog.h"

namespace Kelm::Sbom {

std::int32_t ClampLogLevel(std::int32_t ALevel)
{
    return ALevel >= llInfo && ALevel <= llError ? ALevel : llInfo;
}

void ForwardEngineLog(std::int32_t ALevel, std::string_view AText)
{
    switch (ClampLogLevel(ALevel)) {
    case llWarning:
        PluginLogWarning(AText);
        break;
    case llError:
        PluginLogError(AText);
        break;
    default:
        PluginLogInfo(AText);
    }
}

} // namespace Kelm::Sbom
