/*
 * Pairs an English regular-expression message with its reading in the windows' language.
 */
#include "common/ide/Kelm.OTAHelper.RegexReasons.h"

namespace Kelm {

Loc::TBilingual RegexErrorText(std::string_view AEnglish)
{
    return {Loc::TextOf(RegexWordings::All, AEnglish), std::string(AEnglish)};
}

} // namespace Kelm
