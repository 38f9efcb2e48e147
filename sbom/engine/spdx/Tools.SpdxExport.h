// Turns a CycloneDX SBOM into an SPDX 3.0.1 document (JSON-LD), whatever its validity. What has no place in SPDX, or
// had to be invented, is reported in notes. Time and memory grow linearly with the document.
#pragma once

#include "platform/runtime/Json.h"
#include "platform/runtime/Text.h"

namespace Kelm::Sbom {

struct TSpdxExportResult
{
    int Elements = 0; ///< The entries of "@graph", the creation information included.
    TStringArray Notes;
};

struct TSpdxDocument
{
    TJson Document;
    TSpdxExportResult Result;
};

/// Throws EJSONException when the SBOM describes no component. Any thread.
TSpdxDocument BuildSpdxDocument(const TJson& ASbom);

/// Reads, converts, writes and logs. Without AOutputFile, "App.cdx.json" gives "App.spdx.json". Credentials and
/// queries are taken out of all URLs.
TSpdxExportResult ExportSpdxFile(const std::string& ASbomFile, const std::string& AOutputFile);

} // namespace Kelm::Sbom
