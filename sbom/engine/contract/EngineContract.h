// What the SBOM engine module and its callers agree on: the exports, their result codes and the contract version.
//
// Texts cross as null-terminated UTF-16, and null means empty. Results go into buffers that the caller owns; their
// capacity counts characters with the terminator, a needed length counts them without. No exception leaves an export,
// and every text result is terminated. The engine has no locks: make one call at a time.
#pragma once

#include "common/ide/Kelm.OTAHelper.Loc.h"

#include "platform/runtime/Export.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Kelm::Sbom {

inline constexpr std::int32_t EngineContractVersion = 9;

enum TEngineResult : std::int32_t {
    erDone = 0,
    erFileNotFound = -1,
    erNoMapFile = -2,
    erEngineError = -3,
    erInvalidArguments = -4,
    erNoReportWriter = -5,
    erProjectTypeUnsupported = -6,
    erGenerationDisabled = -7,
    erSbomNotWritten = -8,
    erPlatformUnsupported = -9,
    erMapFileStale = -10,
    erScanIncomplete = -11,
    erSettingsInvalid = -12,
    erSettingsFailed = -13,
    erMapUnreadable = -14,
};

/// What a result code means, in the words of the engine's log table.
const Loc::TWording& EngineResultWording(std::int32_t ACode);
std::string_view EngineResultText(std::int32_t ACode);

/// Why an engine of that version must not be used; empty when it may.
std::string EngineContractProblem(bool AHasExport, std::int32_t AVersion);

} // namespace Kelm::Sbom

KELM_EXPORT std::int32_t SBOM_GetContractVersion() noexcept;
/// Returns the full length of the version text, whether or not it fitted.
KELM_EXPORT std::int32_t SBOM_GetVersion(char16_t* ABuffer, std::int32_t ACapacity) noexcept;

// These settings last until the next call or until the engine is unloaded; an empty one restores the default.

/// The level is 0 (information), 1 (warning) or 2 (error); the message is valid only during the call.
KELM_EXPORT void SBOM_SetLogCallback(void (*ACallback)(std::int32_t ALevel, const char16_t* AMessage)) noexcept;
KELM_EXPORT void SBOM_SetPaths(const char16_t* AExternalModulesDir, const char16_t* AVirtualSbomDir) noexcept;
KELM_EXPORT void SBOM_SetEnvOptionsFile(const char16_t* AFile) noexcept;
KELM_EXPORT void SBOM_SetDataDir(const char16_t* AFolder) noexcept;

/// A path buffer for SBOM_GenerateFromProject that holds the longest path either platform allows: a cut path names no
/// file, and the SBOM that was written would look missing.
constexpr std::int32_t SbomPathCapacity = 0x8000;

// The others return a TEngineResult.

/// Hands out the SBOM's path and the gap list (JSON).
KELM_EXPORT std::int32_t SBOM_GenerateFromProject(const char16_t* AProjectFile, const char16_t* APlatform,
                                                  const char16_t* AConfig, char16_t* APathBuffer,
                                                  std::int32_t APathCapacity, char16_t* AGapBuffer,
                                                  std::int32_t AGapCapacity, std::int32_t* AGapsNeeded) noexcept;

/// Hands out the validation result (JSON). Instead of erDone these return the number of error findings.
KELM_EXPORT std::int32_t SBOM_ValidateFileEx(const char16_t* AFile, const char16_t* AProfile, char16_t* ABuffer,
                                             std::int32_t ACapacity, std::int32_t* ANeeded) noexcept;
KELM_EXPORT std::int32_t SBOM_ValidateFile(const char16_t* AFile, const char16_t* AProfile, char16_t* ABuffer,
                                           std::int32_t ACapacity) noexcept;

/// Without AOutputFile, these two write beside the SBOM.
KELM_EXPORT std::int32_t SBOM_GenerateReport(const char16_t* ASbomFile, const char16_t* AOutputFile,
                                             const char16_t* AProfile, const char16_t* ABuildDataFile) noexcept;
KELM_EXPORT std::int32_t SBOM_ExportSpdx(const char16_t* ASbomFile, const char16_t* AOutputFile) noexcept;

KELM_EXPORT std::int32_t SBOM_ExportSettings(const char16_t* ATarget, const char16_t* AParts) noexcept;
/// Any ABackup but 0 saves the current settings first.
KELM_EXPORT std::int32_t SBOM_ImportSettings(const char16_t* ASource, const char16_t* AParts, const char16_t* AMode,
                                             std::int32_t ABackup) noexcept;
