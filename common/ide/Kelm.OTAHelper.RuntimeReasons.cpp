/*
 * Reads English JSON and regular-expression messages back through one joined table.
 */
#include "common/ide/Kelm.OTAHelper.RuntimeReasons.h"

namespace Kelm {

Loc::TBilingual RuntimeErrorText(std::string_view AEnglish)
{
    return Loc::ReadBack(RuntimeWordings::All, AEnglish);
}

} // namespace Kelm
