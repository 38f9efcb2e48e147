// The external-reference types of CycloneDX 1.7, in the order in which they are offered for selection.
#pragma once

#include <string_view>

namespace Kelm::Sbom {

// clang-format off
inline constexpr std::string_view ExternalReferenceTypes[] = {
    "vcs", "issue-tracker", "website", "documentation", "license", "build-system", "build-meta", "distribution",
    "distribution-intake", "source-distribution", "release-notes", "advisories", "security-contact", "rfc-9116",
    "support", "mailing-list", "social", "chat", "bom", "model-card", "log", "configuration", "evidence", "formulation",
    "attestation", "threat-model", "adversary-model", "risk-assessment", "vulnerability-assertion",
    "exploitability-statement", "pentest-report", "static-analysis-report", "dynamic-analysis-report",
    "runtime-analysis-report", "component-analysis-report", "maturity-report", "certification-report",
    "codified-infrastructure", "quality-metrics", "poam", "electronic-signature", "digital-signature", "citation",
    "patent", "patent-family", "patent-assertion", "other",
};
// clang-format on

} // namespace Kelm::Sbom
