// Checks a parsed SBOM against CycloneDX 1.7, BSI TR-03183-2 and the CISA minimum elements. Content never makes a check
// raise: every problem becomes a finding, and a value that is no object counts as an unreadable document. Time and
// memory grow linearly with the document. Any thread.
#pragma once

#include "sbom/engine/validation/KelmSBom.Validation.Result.h"

namespace Kelm::Sbom {

enum TSBOMProfile { spCycloneDX, spBSI, spCISA2026 };

// Ignores case and surrounding blanks; the empty name is CycloneDX.
std::optional<TSBOMProfile> TryParseProfile(std::string_view AName);
bool IsKnownProfile(std::string_view AName);
std::string_view ProfileKeyword(TSBOMProfile AProfile);

// One rule set each.
TSBOMValidationResult ValidateCycloneDx(const TJson& ADocument);
TSBOMValidationResult ValidateBsi(const TJson& ADocument);
TSBOMValidationResult ValidateCisa(const TJson& ADocument);

// The CycloneDX rules, followed by those of the profile.
TSBOMValidationResult ValidateSBOM(const TJson& ADocument, TSBOMProfile AProfile);
// Nothing for an unknown profile.
std::optional<TSBOMValidationResult> ValidateSBOM(const TJson& ADocument, std::string_view AProfileName);

} // namespace Kelm::Sbom
