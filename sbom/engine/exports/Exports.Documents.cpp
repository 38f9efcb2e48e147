// The exports that work on an existing SBOM: validation, the PDF report and the SPDX export.
#include "platform/os/CaseBlind.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/runtime/Unicode.h"
#include "sbom/engine/document/Tools.global.Files.h"
#include "sbom/engine/exports/ExportFrame.h"
#include "sbom/engine/log/SbomLog.h"
#include "sbom/engine/log/SbomLogLines.h"
#include "sbom/engine/report/Tools.SBOMReport.h"
#include "sbom/engine/spdx/Tools.SpdxExport.h"
#include "sbom/engine/validation/KelmSBom.Validation.h"

#include <mutex>
#include <optional>
#include <utility>

using namespace Kelm;
using namespace Kelm::Sbom;

namespace {

/// What a validation hands to its caller: the result's text, its error count and the line that sums it up.
struct TValidationAnswer
{
    std::string Json;
    std::int32_t Errors = 0;
    std::string Line;
    TLogLevel Level = llInfo;
};

TValidationAnswer AnswerOf(const TSBOMValidationResult& AResult, std::string ALine, TLogLevel ALevel)
{
    return {AResult.Format(), AResult.CountOf(fsError), std::move(ALine), ALevel};
}

TValidationAnswer Validate(const std::string& AFile, TSBOMProfile AProfile)
{
    auto reason = Format(LogLines::NotAJsonObject.English, AFile);
    std::optional<TSBOMValidationResult> result;
    try {
        if (const auto document = LoadJsonObject(AFile))
            result = ValidateSBOM(*document, AProfile);
    } catch (const EEncodingError& error) {
        reason = error.what();
    } catch (const EJSONException& error) {
        reason = error.what();
    }
    if (result)
        return AnswerOf(*result, Format(LogLines::SBOMValidateFile.English, ExtractFileName(AFile), result->Summary()),
                        llInfo);
    // A file that holds no document is a finding, not a failure.
    return AnswerOf(ValidateCycloneDx(TJson()), Format(LogLines::SBOMValidateFile2.English, reason), llError);
}

/// The answer that did not fit the caller's buffer, kept for the call that comes again with room for it, so that a
/// large result costs one validation and not two. It serves only a call for the same file and profile while the file
/// is as it was, and only once; any other call drops it.
class TUntakenAnswer
{
public:
    std::optional<TValidationAnswer> Take(const std::string& AFile, TSBOMProfile AProfile)
    {
        const std::scoped_lock lock(FLock);
        auto kept = std::exchange(FKept, std::nullopt);
        if (kept && kept->File == AFile && kept->Profile == AProfile && IsUnchanged(kept->Facts, AFile))
            return std::move(kept->Answer);
        return std::nullopt;
    }

    /// AFacts are those from before the file was read: a change while it was read must not pass for the kept state.
    void Keep(const std::string& AFile, TSBOMProfile AProfile, const std::optional<TFileFacts>& AFacts,
              TValidationAnswer AAnswer)
    {
        const std::scoped_lock lock(FLock);
        if (AFacts)
            FKept = {AFile, AProfile, *AFacts, std::move(AAnswer)};
        else
            FKept.reset();
    }

private:
    static bool IsUnchanged(const TFileFacts& AFacts, const std::string& AFile)
    {
        const auto now = GetFileFacts(AFile);
        return now && now->Identity == AFacts.Identity && now->Size == AFacts.Size && now->Modified == AFacts.Modified;
    }

    struct TKept
    {
        std::string File;
        TSBOMProfile Profile;
        TFileFacts Facts;
        TValidationAnswer Answer;
    };
    std::mutex FLock;
    std::optional<TKept> FKept;
};

TUntakenAnswer UntakenAnswer;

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

    const auto facts = GetFileFacts(*file);
    auto answer = UntakenAnswer.Take(*file, *profile);
    if (!answer)
        answer = Validate(*file, *profile);
    const auto copy = CopyToCallerBuffer(answer->Json, ABuffer, ACapacity);
    if (ANeeded)
        *ANeeded = copy.Length;
    if (!copy.IsComplete)
        LOG.Log(Format(LogLines::SBOMValidateFileResultTruncatedNeeds.English, copy.Length + 1, ACapacity), llWarning);
    LOG.Log(answer->Line, answer->Level);
    const auto errors = answer->Errors;
    // A call without room for any text asks how much it needs.
    if (!copy.IsComplete || !ABuffer || ACapacity <= 0)
        UntakenAnswer.Keep(*file, *profile, facts, std::move(*answer));
    return errors;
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
