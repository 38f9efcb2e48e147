// One generation run: from a project file and its build output to the SBOM, the build-data file, the VEX document and
// the report. A run that refuses to write says why in one error line and touches no file. It uses the module's
// configuration and caches, so callers make one run at a time.
#pragma once

#include "sbom/engine/detection/paths/Tools.PathResolver.h"
#include "sbom/engine/generation/GenerationGaps.h"
#include "sbom/engine/generation/ScannedBuild.h"

#include <functional>

namespace Kelm::Sbom {

enum TGenerationOutcome {
    goSBOMWritten,
    goDisabled, ///< For this configuration. The build is scanned all the same, to keep the build-data file current.
    goPlatformUnsupported,
    goMapMissing,
    goMapStale,
    goMapUnreadable, ///< No linked unit could be read from the MAP file.
    goScanFailure,   ///< The binary is missing, or its libraries could not be read completely.
    goWriteFailed
};

/// Writes the report beside the SBOM. What it raises is logged and does not fail the run.
using TReportWriter =
    std::function<void(const std::string& ASbomFile, const std::string& ADataFile, const std::string& AProfile)>;

class TProject
{
public:
    explicit TProject(const std::string& AFileName, TReportWriter AWriteReport = {});
    /// For a caller that has asked the project something already; its file is an absolute path as on disk.
    explicit TProject(TProjectContext AProject, TReportWriter AWriteReport = {});

    /// Runs with the settings of the saved project file; call it once. Only an unforeseen error raises.
    TGenerationOutcome AfterCompile(const std::string& APlatform, const std::string& AConfig);

    /// Where the SBOM is, or would have been.
    const std::string& SBOMFile() const { return FBuild.SBOMFile; }
    /// What the written SBOM could not state.
    const TGenerationGaps& GenerationGaps() const { return FGaps; }

private:
    void LoadSettings(const std::string& AConfig);
    void PlaceSBOM(const std::string& AOutputDir);
    void LocateOutput(const TProjectContext& AProject);
    std::optional<TGenerationOutcome> CheckMapFile(const std::string& APlatform) const;
    std::optional<TGenerationOutcome> ReadMapFile();
    /// Returns why the list of libraries may be incomplete.
    std::string Scan(const TProjectContext& AProject);
    TGenerationOutcome Refuse(TGenerationOutcome AOutcome, const std::string& AReason) const;
    TGenerationOutcome WriteFiles();
    bool WriteSBOM();
    void GenerateReport() const;

    TReportWriter FWriteReport;
    TScannedBuild FBuild;
    /// The project file as this run reads it, once.
    TProjectContext FProject;
    TGenerationGaps FGaps;
};

} // namespace Kelm::Sbom
