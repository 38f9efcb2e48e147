/*
 * Puts the engine's result codes into words from the log table and checks whether an engine's
 * contract version matches the one compiled in here.
 */
#include "sbom/engine/contract/EngineContract.h"

#include "sbom/engine/log/SbomLogLines.h"

namespace Kelm::Sbom {

const Loc::TWording& EngineResultWording(std::int32_t ACode)
{
    // A new TEngineResult value needs a row here. A code without one falls through to the unknown
    // wording, as does a positive count of error findings such as 3.
    static constexpr std::pair<TEngineResult, const Loc::TWording&> wordings[] = {
        {erDone, LogLines::ResultDone},
        {erFileNotFound, LogLines::ResultFileNotFound},
        {erNoMapFile, LogLines::ResultNoMapFile},
        {erEngineError, LogLines::ResultEngineError},
        {erInvalidArguments, LogLines::ResultInvalidArguments},
        {erNoReportWriter, LogLines::ResultNoReportWriter},
        {erProjectTypeUnsupported, LogLines::ResultProjectTypeUnsupported},
        {erGenerationDisabled, LogLines::ResultGenerationDisabled},
        {erSbomNotWritten, LogLines::ResultSbomNotWritten},
        {erPlatformUnsupported, LogLines::ResultPlatformUnsupported},
        {erMapFileStale, LogLines::ResultMapFileStale},
        {erScanIncomplete, LogLines::ResultScanIncomplete},
        {erSettingsInvalid, LogLines::ResultSettingsInvalid},
        {erSettingsFailed, LogLines::ResultSettingsFailed},
        {erMapUnreadable, LogLines::ResultMapUnreadable},
    };
    for (const auto& [code, wording] : wordings) {
        if (code == ACode)
            return wording;
    }
    return LogLines::ResultUnknown;
}

std::string_view EngineResultText(std::int32_t ACode)
{
    return EngineResultWording(ACode).English;
}

std::string EngineContractProblem(bool AHasExport, std::int32_t AVersion)
{
    // Both conditions count: without the export, even a matching AVersion is refused.
    if (AHasExport && AVersion == EngineContractVersion)
        return {};
    // Version 8 against 9 gives a text that names both numbers. Without the export, AVersion means
    // nothing, so a wording takes its place.
    return Format(LogLines::EngineMismatch.English,
                  AHasExport ? std::to_string(AVersion) : std::string(LogLines::NoContractExport.English),
                  EngineContractVersion);
}

} // namespace Kelm::Sbom
