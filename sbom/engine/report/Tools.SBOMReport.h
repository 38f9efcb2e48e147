// The PDF report of a CycloneDX SBOM: the product, its validation and gaps, all components, licence and origin
// summaries, and the findings. One call at a time.
#pragma once

#include "platform/os/OsError.h"

#include <string>

namespace Kelm::Sbom {

struct EFileNotFoundException : EInOutError
{
    using EInOutError::EInOutError;
};

/// Without ABuildDataFile the build data is looked for beside the SBOM. The output file is replaced whole or not at
/// all. A failure is logged and raised.
void WriteSBOMReport(const std::string& ASbomFile, const std::string& AOutputFile, const std::string& ABuildDataFile,
                     const std::string& AProfile);

/// "App.cdx.json" gives "App.cdx.pdf" in the same folder.
void ReportToDefaultPdf(const std::string& ASbomFile, const std::string& ABuildDataFile, const std::string& AProfile);

/// How the engine asks for a report: ReportToDefaultPdf, unless somebody has taken the report writer out.
extern decltype(&ReportToDefaultPdf) SBOMReportProc;

} // namespace Kelm::Sbom
