#include "sbom/plugin/SBOM.EngineLog.h"

#include "common/ide/Kelm.OTAHelper.ErrorText.h"
#include "common/plugin/Kelm.Plugin.Services.h"
#include "platform/os/OsError.h"
#include "sbom/engine/contract/EngineContract.h"
#include "sbom/engine/log/SbomLog.h"
#include "sbom/engine/log/SbomLogLines.h"
#include "sbom/engine/validation/FindingTexts.h"

namespace Kelm::Sbom {

std::int32_t ClampLogLevel(std::int32_t ALevel)
{
    return ALevel >= llInfo && ALevel <= llError ? ALevel : llInfo;
}

Loc::TBilingual EngineText(std::string_view AEnglish)
{
    return Loc::ReadBack(LogLines::All, AEnglish);
}

Loc::TBilingual EngineErrorText(const std::exception& AError)
{
    // Any other message is read back with the engine's wordings, which read the platform's texts inside it as well.
    if (const auto* osError = dynamic_cast<const EOSError*>(&AError); osError && !osError->GermanMessage.empty())
        return Loc::ErrorText(AError);
    return EngineText(AError.what());
}

std::string FindingText(std::string_view AEnglish)
{
    return Loc::TextOf(FindingTexts::All, AEnglish);
}

Loc::TBilingual EngineResultCaption(std::int32_t ACode)
{
    const auto& wording = EngineResultWording(ACode);
    return Loc::FormatBoth(wording.Key, RuntimePattern(wording.English));
}

void ForwardEngineLog(std::int32_t ALevel, std::string_view AText)
{
    // The engine, also the part of it that the plug-in links, writes English; agents read the Kelm tab in English, so
    // the line goes along as written.
    ForwardPluginLog(ALevel, EngineText(AText));
}

void ForwardPluginLog(std::int32_t ALevel, const Loc::TBilingual& AText)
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
