// SPDX's words for those of CycloneDX. Look-ups ignore case and give an empty text for a word without counterpart.
#pragma once

#include <string_view>

namespace Kelm::Sbom::Spdx {

std::string_view SbomTypeOf(std::string_view ALifecyclePhase);
std::string_view PrimaryPurposeOf(std::string_view AComponentType);
std::string_view ExternalRefTypeOf(std::string_view AReferenceType);
std::string_view HashAlgorithmOf(std::string_view AAlgorithm);

} // namespace Kelm::Sbom::Spdx
