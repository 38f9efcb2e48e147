/*
 * Translates single words through constant tables, one for each public function, all searched by
 * LookupPair. The results are views of string literals, so they stay valid for the whole run. A
 * new word needs only a new row in its table.
 */
#include "sbom/engine/spdx/SpdxVocabulary.h"

#include "platform/runtime/Text.h"

#include <span>

namespace Kelm::Sbom::Spdx {
namespace {

struct TPair
{
    std::string_view CycloneDx;
    std::string_view Spdx;
};

constexpr TPair SbomTypes[] = {
    {"design", "design"},       {"pre-build", "source"},    {"build", "build"},
    {"post-build", "analyzed"}, {"operations", "deployed"}, {"discovery", "analyzed"},
};

// Most words stay the same apart from their spelling; "cryptographic-asset" falls back to "other".
constexpr TPair Purposes[] = {
    {"application", "application"},
    {"framework", "framework"},
    {"library", "library"},
    {"container", "container"},
    {"platform", "platform"},
    {"operating-system", "operatingSystem"},
    {"device", "device"},
    {"device-driver", "deviceDriver"},
    {"firmware", "firmware"},
    {"file", "file"},
    {"machine-learning-model", "model"},
    {"data", "data"},
    {"cryptographic-asset", "other"},
};

// A word needs a row of its own to be found: "distribution-intake" has one, but "distribution" has
// none and gives an empty text. Both "vulnerability-assertion" and "exploitability-statement" lead
// to the same type.
constexpr TPair ReferenceTypes[] = {
    {"vcs", "vcs"},
    {"issue-tracker", "issueTracker"},
    {"website", "altWebPage"},
    {"advisories", "securityAdvisory"},
    {"mailing-list", "mailingList"},
    {"social", "socialMedia"},
    {"chat", "chat"},
    {"documentation", "documentation"},
    {"support", "support"},
    {"source-distribution", "sourceArtifact"},
    {"distribution-intake", "altDownloadLocation"},
    {"license", "license"},
    {"build-meta", "buildMeta"},
    {"build-system", "buildSystem"},
    {"release-notes", "releaseNotes"},
    {"security-contact", "securityOther"},
    {"threat-model", "securityThreatModel"},
    {"adversary-model", "securityAdversaryModel"},
    {"risk-assessment", "riskAssessment"},
    {"vulnerability-assertion", "vulnerabilityExploitabilityAssessment"},
    {"exploitability-statement", "vulnerabilityExploitabilityAssessment"},
    {"pentest-report", "securityPenTestReport"},
    {"static-analysis-report", "staticAnalysisReport"},
    {"dynamic-analysis-report", "dynamicAnalysisReport"},
    {"runtime-analysis-report", "runtimeAnalysisReport"},
    {"component-analysis-report", "componentAnalysisReport"},
    {"certification-report", "certificationReport"},
    {"rfc-9116", "securityPolicy"},
};

// The hyphens in the left column count: "sha-256" finds "sha256", whereas "SHA256" finds nothing.
constexpr TPair Algorithms[] = {
    {"MD5", "md5"},
    {"SHA-1", "sha1"},
    {"SHA-256", "sha256"},
    {"SHA-384", "sha384"},
    {"SHA-512", "sha512"},
    {"SHA3-256", "sha3_256"},
    {"SHA3-384", "sha3_384"},
    {"SHA3-512", "sha3_512"},
    {"BLAKE2b-256", "blake2b256"},
    {"BLAKE2b-384", "blake2b384"},
    {"BLAKE2b-512", "blake2b512"},
    {"BLAKE3", "blake3"},
};

// Compares whole words from the top and returns at the first match, so of two rows with the same
// left word the second would never be reached. An empty AText matches no row.
std::string_view LookupPair(std::string_view AText, std::span<const TPair> ATable)
{
    for (const auto& pair : ATable) {
        if (SameText(pair.CycloneDx, AText))
            return pair.Spdx;
    }
    return {};
}

} // namespace

std::string_view SbomTypeOf(std::string_view ALifecyclePhase)
{
    return LookupPair(ALifecyclePhase, SbomTypes);
}

std::string_view PrimaryPurposeOf(std::string_view AComponentType)
{
    return LookupPair(AComponentType, Purposes);
}

std::string_view ExternalRefTypeOf(std::string_view AReferenceType)
{
    return LookupPair(AReferenceType, ReferenceTypes);
}

std::string_view HashAlgorithmOf(std::string_view AAlgorithm)
{
    return LookupPair(AAlgorithm, Algorithms);
}

} // namespace Kelm::Sbom::Spdx
