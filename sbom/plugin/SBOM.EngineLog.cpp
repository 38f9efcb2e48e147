#include "sbom/plugin/SBOM.EngineLog.h"

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/plugin/Kelm.Plugin.Services.h"
#include "sbom/engine/log/SbomLog.h"
#include "sbom/engine/log/SbomLogLines.h"

namespace Kelm::Sbom {

std::int32_t ClampLogLevel(std::int32_t ALevel)
{
    return ALevel >= llInfo && ALevel <= llError ? ALevel : llInfo;
}

void ForwardEngineLog(std::int32_t ALevel, std::string_view AText)
{
    // The engine, also the part of it that the plug-in links, writes English; the plug-in's own lines are in the
    // windows' language already and follow none of the engine's wordings.
    // Agents read the Kelm tab in English, so the line goes along as written.
    const Loc::TBilingual shown{Loc::TextOf(LogLines::All, AText), std::string(AText)};
    switch (ClampLogLevel(ALevel)) {
    case llWarning:
        PluginLogWarning(shown);
        break;
    case llError:
        PluginLogError(shown);
        break;
    default:
        PluginLogInfo(shown);
    }
}

} // namespace Kelm::Sbom
