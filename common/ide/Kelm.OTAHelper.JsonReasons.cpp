/*
 * Reads a JSON parser's message back through JsonWordings::All and keeps the English beside it.
 */
#include "common/ide/Kelm.OTAHelper.JsonReasons.h"

namespace Kelm {

Loc::TBilingual JsonErrorText(std::string_view AEnglish)
{
    return {Loc::TextOf(JsonWordings::All, AEnglish), std::string(AEnglish)};
}

} // namespace Kelm
