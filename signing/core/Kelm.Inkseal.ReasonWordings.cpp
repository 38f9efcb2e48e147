/*
 * Hands English reasons to Loc::ReadBack, with SigningReasons::All as the table.
 */
#include "signing/core/Kelm.Inkseal.ReasonWordings.h"

namespace Kelm::Inkseal {

Loc::TBilingual SigningReasonText(std::string_view AEnglish)
{
    return Loc::ReadBack(SigningReasons::All, AEnglish);
}

} // namespace Kelm::Inkseal
