// The rules of BSI TR-03183-2 for one component. Private to the BSI rule set.
#pragma once

#include "sbom/engine/validation/DocumentQueries.h"
#include "sbom/engine/validation/FindingSite.h"

namespace Kelm::Sbom {

// Whose contact details are asked for, and where the guideline asks for them.
struct TCreatorRule
{
    std::string_view Subject;
    std::string_view Reference;
    std::string_view Suggestion;
};

void CheckCreatorContact(const TFindingSite& ASite, const TJson& AHolder, const TCreatorRule& ARule);
// Name, version, creator, licences, hash and "bsi:" properties.
void CheckComponentBsi(const TFindingSite& ARoot, const TPlacedComponent& AEntry);

} // namespace Kelm::Sbom
