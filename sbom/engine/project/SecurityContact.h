// Where vulnerabilities of a product are reported, as three settings and as CycloneDX external references. Any thread.
#pragma once

#include "sbom/engine/document/Tools.global.Records.h"

namespace Kelm::Sbom {

struct TSecurityContact
{
    std::string Email;
    std::string Url;
    std::string SecurityTxt; ///< The address of the file of RFC 9116.

    bool operator==(const TSecurityContact&) const = default;
};

/// As the settings keep it: trimmed, the e-mail without "mailto:".
TSecurityContact StoredSecurityContact(const TSecurityContact& AContact);
/// One reference for each of the three that is not blank.
std::vector<TSBOMExternalRef> SecurityExternalRefs(const TSecurityContact& AContact);
/// Takes the first reference of each of the three kinds out of the list.
TSecurityContact SplitSecurityRefs(std::vector<TSBOMExternalRef>& ARefs);
bool IsSecurityRefType(std::string_view AType);

enum TSecurityContactProblem { scpEmail = 1, scpUrl = 2, scpSecurityTxt = 3 };

/// In the order of the enumeration. An empty value is no problem.
std::vector<TSecurityContactProblem> SecurityContactProblems(const TSecurityContact& AContact);

} // namespace Kelm::Sbom
