// The CISA minimum elements of one component. Private to the CISA rule set.
#pragma once

#include "sbom/engine/validation/FindingSite.h"

namespace Kelm::Sbom {

// The word by which a document says that it does not know.
inline constexpr char NoAssertion[] = "NOASSERTION";

bool IsNoAssertion(std::string_view AText);
// The first non-empty name in an "authors" array.
std::string_view FirstAuthorName(const TJson& AAuthors);

void CheckCisaComponent(const TFindingSite& ASite, const TJson& AComponent, bool ABeforeBuild);

} // namespace Kelm::Sbom
