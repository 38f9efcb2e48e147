/*
 * Leads a file through the export: load, strip the URLs, validate, convert, write and log.
 * BuildSpdxDocument is the conversion alone, for callers that already hold the document; it
 * neither strips nor validates.
 */
#include "sbom/engine/spdx/Tools.SpdxExport.h"

#include "sbom/engine/document/Tools.global.FileNames.h"
#include "sbom/engine/document/Tools.global.Files.h"
#include "sbom/engine/document/Tools.global.Urls.h"
#include "sbom/engine/log/SbomLog.h"
#include "sbom/engine/log/SbomLogLines.h"
#include "sbom/engine/spdx/SpdxBuilder.h"
#include "sbom/engine/validation/KelmSBom.Validation.h"

namespace Kelm::Sbom {
namespace {

TJson LoadForExport(const std::string& ASbomFile)
{
    auto sbom = LoadJsonObject(ASbomFile);
    if (!sbom)
        throw EJSONException(Format(LogLines::IsNoJsonObject.English, ASbomFile));
    // Stripping comes before validation and conversion, so both see the shortened URLs.
    StripAndLogUrls(*sbom, "SPDX: ");
    // Errors are only logged as a warning, and the export goes on with the document as it is.
    if (const int errors = ValidateCycloneDx(*sbom).CountOf(fsError))
        LOG.Log(Format(LogLines::SPDXTheSBOMHasError.English, ASbomFile, errors), llWarning);
    return std::move(*sbom);
}

} // namespace

TSpdxDocument BuildSpdxDocument(const TJson& ASbom)
{
    return Spdx::TSpdxBuilder(ASbom).Build();
}

TSpdxExportResult ExportSpdxFile(const std::string& ASbomFile, const std::string& AOutputFile)
{
    const auto outputFile = AOutputFile.empty() ? SpdxFileNameFor(ASbomFile) : AOutputFile;
    // Loading and conversion finish before anything is written, so an exception from either leaves
    // an existing output file as it was.
    const auto [document, result] = BuildSpdxDocument(LoadForExport(ASbomFile));
    WriteJsonFileAtomic(outputFile, document);
    for (const auto& note : result.Notes)
        LOG.Log(Format(LogLines::SPDX.English, note), llWarning);
    LOG.Log(Format(LogLines::SPDXWrittenElements.English, outputFile, result.Elements));
    return result;
}

} // namespace Kelm::Sbom
