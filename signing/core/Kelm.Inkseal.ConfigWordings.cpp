/*
 * Reads English answers back through Loc::ReadBack, with ConfigErrors::All as the table.
 */
#include "signing/core/Kelm.Inkseal.ConfigWordings.h"

namespace Kelm::Inkseal {

Loc::TBilingual ConfigErrorText(std::string_view AEnglish)
{
    return Loc::ReadBack(ConfigErrors::All, AEnglish);
}

} // namespace Kelm::Inkseal
