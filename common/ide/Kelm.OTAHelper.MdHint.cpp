/*
 * Gives the module's shared markdown hint a subclass whose back and text colours are the base's
 * own, each passed through KelmThemeColor whenever they are asked for.
 */
#include "common/ide/Kelm.OTAHelper.MdHint.h"

#include "common/hints/Kelm.CompLib.MdHint.Component.h"
#include "common/hints/Kelm.CompLib.MdHint.h"
#include "common/ide/Kelm.Main.Theming.h"

namespace Kelm {
namespace {

class TKelmIdeMdHint : public TKelmMdHint
{
    TColors GetColors() const override
    {
        const auto colors = TKelmMdHint::GetColors();
        return {KelmThemeColor(colors.Back), KelmThemeColor(colors.Text)};
    }
};

} // namespace

void UseIdeMdHint()
{
    SetMdHintClass([]() -> TKelmMdHint* { return new TKelmIdeMdHint; });
}

} // namespace Kelm
