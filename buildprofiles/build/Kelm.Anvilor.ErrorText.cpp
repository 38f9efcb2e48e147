/*
 * Chooses the wording of a caught error by its dynamic type: an EAnvilorError brings both
 * languages itself, everything else goes through Loc::ErrorText.
 */
#include "buildprofiles/build/Kelm.Anvilor.ErrorText.h"

#include "buildprofiles/model/Kelm.Anvilor.Model.Findings.h"
#include "common/ide/Kelm.OTAHelper.ErrorText.h"

namespace Kelm::Anvilor {

Loc::TBilingual AnvilorErrorText(const std::exception& AError)
{
    if (const auto* anvilor = dynamic_cast<const EAnvilorError*>(&AError))
        return anvilor->Bilingual();
    return Loc::ErrorText(AError);
}

} // namespace Kelm::Anvilor
