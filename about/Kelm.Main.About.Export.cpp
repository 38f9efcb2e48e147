// The one export of the module that holds the about dialog.
#include "about/Kelm.Main.Form.AboutModern.h"
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "platform/runtime/Export.h"
#include "platform/runtime/Text.h"
#include "platform/runtime/Unicode.h"

namespace Kelm::About {

KELM_EXPORT TShowKelmAboutDialog ShowKelmAboutDialog;

std::int32_t ShowKelmAboutDialog(std::uintptr_t AParent, const TKelmAboutInfo* AInfo)
try {
    const TKelmAboutInfo defaults;
    // A shorter record is not read past its size but replaced whole, its language included.
    const auto& info = AInfo && AInfo->StructSize >= defaults.StructSize ? *AInfo : defaults;
    // Set before the form exists, because its constructor already fetches texts.
    Loc::SetGerman(SameText(ToUtf8(info.LanguageTag), "de"));
    TfrmKelmAboutModern form(FindControl(AParent), info);
    return form.ShowModal() == mrOk ? -1 : 0;
} catch (...) {
    // No exception may leave the export, so a failure reads as not confirmed.
    return 0;
}

} // namespace Kelm::About
