#include "sbom/engine/contract/EngineContract.h"

#include <fmt/core.h>

namespace Kelm::Sbom {

std::string_view EngineResultText(std::int32_t ACode)
{
    constexpr std::pair<TEngineResult, std::string_view> texts[] = {
        {erDone, "SBOM written"},
        {erFileNotFound, "project file not found"},
        {erNoMapFile, "no MAP file"},
        {erEngineError, "error in the SBOM engine"},
        {erInvalidArguments, "invalid arguments"},
        {erNoReportWriter, "PDF report not generated"},
        {erProjectTypeUnsupported, "project type not supported yet"},
        {erGenerationDisabled, "SBOM generation is disabled in the saved .dproj"},
        {erSbomNotWritten, "SBOM file could not be written"},
        {erPlatformUnsupported, "platform not supported"},
        {erMapFileStale, "MAP file belongs to another build"},
        {erScanIncomplete, "binary missing or its libraries not read completely"},
        {erSettingsInvalid, "settings package invalid"},
        {erSettingsFailed, "settings could not be read or written"},
        {erMapUnreadable, "no linked unit could be read from the MAP file"},
    };
    for (const auto& [code, text] : texts) {
        if (code == ACode)
            return text;
    }
    return "unknown result";
}

std::string EngineContractProblem(bool AHasExport, std::int32_t AVersion)
{
    if (AHasExport && AVersion == EngineContractVersion)
        return {};
    return fmt::format(
        "the SBOM engine does not match - engine interface {}, expected {}. Engine, plugin and command line tools are built and installed together: rebuild and reload them (or run the setup again)",
        AHasExport ? std::to_string(AVersion) : "none (built before the check existed)", EngineContractVersion);
}

} // namespace Kelm::Sbom
