// A project may keep a hand-written list of the vulnerabilities that concern it. After each SBOM that list becomes a
// VEX document whose entries link into exactly that SBOM.
#pragma once

#include "platform/runtime/Json.h"
#include "platform/runtime/Text.h"

namespace Kelm::Sbom {

class TGenerationGaps;

/// "App.vex-source.json" beside the project file.
std::string VexSourceFileName(std::string_view AProjectFile);
/// "App.vex.json" beside the SBOM.
std::string VexFileName(std::string_view ASbomFile);

struct TVexUnresolved
{
    std::string VulnerabilityId;
    std::string Ref; ///< Empty when the entry has none.
    std::string Reason;
};

struct TVexBuildResult
{
    TJson Document;
    TStringArray Omitted; ///< The vulnerabilities that affect nothing in the SBOM.
    std::vector<TVexUnresolved> Unresolved;
};

/// An entry of "affects" names a bom-ref, a purl (all versions if it has none) or a BOM-Link to either. Raises when
/// the source has no "vulnerabilities" or the SBOM no serial number.
TVexBuildResult BuildVexDocument(const TJson& AVexSource, const TJson& ASbom, std::string_view ATimestamp);

/// The step of a run that has just written the SBOM. Problems become log lines and gaps. When no document can be
/// written an earlier one is removed, since it points into an SBOM that is gone.
void WriteVex(const std::string& AProjectFile, const std::string& ASbomFile, std::string_view ATimestamp,
              TGenerationGaps& AGaps);

} // namespace Kelm::Sbom
