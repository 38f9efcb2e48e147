// The exports that work on an existing SBOM: validation, the PDF report and the SPDX export.
#include "platform/os/CaseBlind.h"
#include "platform/os/Path.h"
#include "platform/runtime/Unicode.h"
#include "sbom/engine/document/Tools.global.Files.h"
#include "sbom/engine/exports/ExportFrame.h"
#include "sbom/engine/log/SbomLog.h"
#include "sbom/engine/log/SbomLogLines.h"
#include "sbom/engine/report/Tools.SBOMReport.h"
#include "sbom/engine/spdx/Tools.SpdxExport.h"
#include "sbom/engine/validation/KelmSBom.Validation.h"

using namespace Kelm;
using namespace Kelm::Sbom;

namespace {

struct TFileValidation
{
    TSBOMValidationResult Result;
    std::string Unreadable; ///< Why the file holds no document; that is a finding, not a failure.
};

TFileValidation Validate(const std::string& AFile, TSBOMProfile AProfile)
{
    auto reason = Format(LogLines::NotAJsonObject.English, AFile);
    try {
        if (const auto document = LoadJsonObject(AFile))
            return {ValidateSBOM(*document, AProfile)};
    } catch (const EEncodingError& error) {
        reason = error.what();
    } catch (const EJSONException& error) {
        reason = error.what();
    }
    return {ValidateCycloneDx(TJson()), reason};
}

std::int32_t ValidateInto(const std::string& AFile, const std::string& AProfile, char16_t* ABuffer,
                          std::int32_t ACapacity, std::int32_t* ANeeded)
{
    if (AFile.empty())
        return erInvalidArguments;
    const auto file = LocateFile(AFile);
    if (!file)
        return Refuse(erFileNotFound, Format(LogLines::SBOMValidateFileFileNotFound.English, AFile));
    const auto profile = TryParseProfile(AProfile);
    if (!profile)
        return Refuse(erInvalidArguments, Format(LogLines::ValidateUnknownProfile.English, AProfile));

    const auto [result, unreadable] = Validate(*file, *profile);
    const auto copy = CopyToCallerBuffer(FormatJson(result.ToJson()), ABuffer, ACapacity);
    if (ANeeded)
        *ANeeded = copy.Length;
    if (!copy.IsComplete)
        LOG.Log(Format(LogLines::SBOMValidateFileResultTruncatedNeeds.English, copy.Length + 1, ACapacity), llWarning);
    if (unreadable.empty())
        LOG.Log(Format(LogLines::SBOMValidateFile.English, ExtractFileName(*file), result.Summary()));
    else
        LOG.Log(Format(LogLines::SBOMValidateFile2.English, unreadable), llError);
    return result.CountOf(fsError);
}

} // namespace

std::int32_t SBOM_ValidateFileEx(const char16_t* AFile, const char16_t* AProfile, char16_t* ABuffer,
                                 std::int32_t ACapacity, std::int32_t* ANeeded) noexcept
{
    if (ANeeded)
        *ANeeded = 0;
    return Guarded(LogLines::ValidationError, [&] {
        try {
            return ValidateInto(Trim(ToUtf8(AFile)), ToUtf8(AProfile), ABuffer, ACapacity, ANeeded);
        } catch (const std::exception& error) {
            return Refuse(erEngineError, Format(LogLines::ValidationFailed.English, error.what()));
        }
    });
}

std::int32_t SBOM_ValidateFile(const char16_t* AFile, const char16_t* AProfile, char16_t* ABuffer,
                               std::int32_t ACapacity) noexcept
{
    return SBOM_ValidateFileEx(AFile, AProfile, ABuffer, ACapacity, nullptr);
}

std::int32_t SBOM_GenerateReport(const char16_t* ASbomFile, const char16_t* AOutputFile, const char16_t* AProfile,
                                 const char16_t* ABuildDataFile) noexcept
{
    return Guarded(LogLines::ReportError, [&]() -> std::int32_t {
        const auto given = ToUtf8(ASbomFile);
        const auto profile = ToUtf8(AProfile);
        if (given.empty())
            return erInvalidArguments;
        if (!IsKnownProfile(profile))
            return Refuse(erInvalidArguments, Format(LogLines::ReportUnknownProfile.English, profile));
        const auto sbomFile = LocateFile(given);
        if (!sbomFile)
            return erFileNotFound;
        if (!SBOMReportProc)
            return erNoReportWriter;

        if (const auto outputFile = ToSlashes(ToUtf8(AOutputFile)); outputFile.empty())
            SBOMReportProc(*sbomFile, ToUtf8(ABuildDataFile), profile);
        else
            WriteSBOMReport(*sbomFile, outputFile, ToUtf8(ABuildDataFile), profile);
        return erDone;
    });
}

std::int32_t SBOM_ExportSpdx(const char16_t* ASbomFile, const char16_t* AOutputFile) noexcept
{
    return Guarded(LogLines::SpdxError, [&] {
        const auto given = ToUtf8(ASbomFile);
        if (given.empty())
            return erInvalidArguments;
        const auto sbomFile = LocateFile(given);
        if (!sbomFile)
            return erFileNotFound;
        ExportSpdxFile(*sbomFile, ToSlashes(ToUtf8(AOutputFile)));
        return erDone;
    });
}
