// Recognises the text of a licence file. It is deliberately narrow: a wrong licence in an SBOM is worse than none.
// Any thread.
#pragma once

#include <string>
#include <string_view>

namespace Kelm::Sbom {

// Exactly one of the two is not empty.
struct TDetectedLicense
{
    std::string Id;     // SPDX identifier
    std::string Reason; // why the text names none
};

TDetectedLicense DetectLicenseText(std::string_view AText);

} // namespace Kelm::Sbom
