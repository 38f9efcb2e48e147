// The export that writes the SBOM of a built project.
#include "platform/os/CaseBlind.h"
#include "platform/os/Path.h"
#include "platform/runtime/Unicode.h"
#include "sbom/engine/exports/ExportFrame.h"
#include "sbom/engine/generation/Project.h"
#include "sbom/engine/log/SbomLog.h"
#include "sbom/engine/log/SbomLogLines.h"
#include "sbom/engine/report/Tools.SBOMReport.h"

using namespace Kelm;
using namespace Kelm::Sbom;

namespace {

const std::string Prefix = "SBOM_GenerateFromProject: ";

TEngineResult ResultOf(TGenerationOutcome AOutcome)
{
    // There is no default label, so a compiler can warn when a new outcome is not handled.
    // goWriteFailed leaves the switch and shares the final return with values outside the
    // enumeration.
    switch (AOutcome) {
    case goSBOMWritten:
        return erDone;
    case goDisabled:
        return erGenerationDisabled;
    case goPlatformUnsupported:
        return erPlatformUnsupported;
    case goMapMissing:
        return erNoMapFile;
    case goMapStale:
        return erMapFileStale;
    case goMapUnreadable:
        return erMapUnreadable;
    case goScanFailure:
        return erScanIncomplete;
    case goWriteFailed:
        break;
    }
    return erSbomNotWritten;
}

// A platform given by the caller is passed on unchecked; whether it is supported shows later in
// the outcome. The choice of a default is logged, since the caller did not ask for that platform.
std::string PlatformOrDefault(const std::string& APlatform, const TProjectContext& AProject)
{
    if (!APlatform.empty())
        return APlatform;
    const auto platform = TPathResolver::GetDefaultPlatform(AProject);
    LOG.Log(Format(LogLines::NoPlatformGiven.English, Prefix, platform));
    return platform;
}

void HandOutPath(const std::string& APath, char16_t* ABuffer, std::int32_t ACapacity)
{
    // The length leaves out the terminator, hence the + 1: a path of 300 characters is logged as
    // needing 301. The message carries the whole path, so it can still be read there.
    if (const auto copy = CopyToCallerBuffer(APath, ABuffer, ACapacity); !copy.IsComplete)
        LOG.Log(Format(LogLines::OutputPathTruncatedNeedsChars.English, Prefix, copy.Length + 1, ACapacity, APath),
                llWarning);
}

void HandOutGaps(const TGenerationGaps& AGaps, char16_t* ABuffer, std::int32_t ACapacity, std::int32_t* ANeeded)
{
    // ANeeded is set whether or not the text fitted, so a caller can size a second buffer from it,
    // adding one for the terminator.
    const auto copy = CopyToCallerBuffer(AGaps.ToJsonText(), ABuffer, ACapacity);
    if (ANeeded)
        *ANeeded = copy.Length;
    if (!copy.IsComplete)
        LOG.Log(Format(LogLines::GapListTruncatedNeedsChars.English, Prefix, copy.Length + 1, ACapacity), llWarning);
}

} // namespace

std::int32_t SBOM_GenerateFromProject(const char16_t* AProjectFile, const char16_t* APlatform, const char16_t* AConfig,
                                      char16_t* APathBuffer, std::int32_t APathCapacity, char16_t* AGapBuffer,
                                      std::int32_t AGapCapacity, std::int32_t* AGapsNeeded) noexcept
{
    // Done outside the guarded body, so the count is 0 on every early return and on an exception.
    if (AGapsNeeded)
        *AGapsNeeded = 0;
    return Guarded(LogLines::GenerationFailed, [&]() -> std::int32_t {
        // Clears the gap text before the first check, so that a refused call does not leave the
        // text of an earlier one in the buffer.
        CopyToCallerBuffer("", AGapBuffer, AGapCapacity);
        const auto given = ToUtf8(AProjectFile);
        if (given.empty())
            return erInvalidArguments;
        const auto file = LocateFile(given);
        if (!file)
            return Refuse(erFileNotFound, Format(LogLines::ProjectFileNotFound.English, Prefix, given));
        if (IsCppProject(*file))
            return Refuse(erProjectTypeUnsupported, Format(LogLines::CppProjectUnsupported.English, Prefix, *file));

        // Built only after the checks above, and before the platform is chosen, because the
        // default platform is read from the project.
        const TProjectContext project(ExpandFileNameCase(*file));
        const auto platform = PlatformOrDefault(ToUtf8(APlatform), project);
        // Null and empty both mean "Release", and unlike the default platform this choice is not
        // logged.
        const auto config = AConfig && *AConfig ? ToUtf8(AConfig) : "Release";
        TProject run(project, SBOMReportProc);
        const auto outcome = run.AfterCompile(platform, config);

        // Handed out for every outcome, so a path in the buffer does not prove that an SBOM was
        // written. Only the result code tells that.
        HandOutPath(run.SBOMFile(), APathBuffer, APathCapacity);
        // Gaps are reported only for a written SBOM. Otherwise the buffer stays empty and the
        // count stays 0.
        if (outcome == goSBOMWritten)
            HandOutGaps(run.GenerationGaps(), AGapBuffer, AGapCapacity, AGapsNeeded);
        else if (outcome == goDisabled)
            LOG.Log(Format(LogLines::SBOMGenerationIsDisabledFor.English, Prefix, config, *file));
        return ResultOf(outcome);
    });
}
