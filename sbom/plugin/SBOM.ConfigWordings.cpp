/*
 * Looks up an answered English text among all the contract's wordings.
 */
#include "sbom/plugin/SBOM.ConfigWordings.h"

namespace Kelm::Sbom {

Loc::TBilingual ConfigErrorText(std::string_view AEnglish)
{
    return Loc::ReadBack(ConfigErrors::All, AEnglish);
}

} // namespace Kelm::Sbom
