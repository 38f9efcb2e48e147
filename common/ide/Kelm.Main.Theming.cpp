/*
 * Sends both colour lookups through ActiveIdeTheming, whose null result selects the fallback. The
 * one-argument form passes the colour as its own fallback.
 */
#include "common/ide/Kelm.Main.Theming.h"

#include "platform/ide/IdeServices.h"

namespace Kelm {

TRef<IOTAIDEThemingServices> ActiveIdeTheming()
{
    const auto theming = IdeService<IOTAIDEThemingServices>();
    return theming && theming->GetIDEThemingEnabled() ? theming : nullptr;
}

TColor KelmThemeColor(TColor AColor, TColor ADefault)
{
    const auto theming = ActiveIdeTheming();
    return theming ? theming->GetSystemColor(AColor) : ADefault;
}

TColor KelmThemeColor(TColor AColor)
{
    return KelmThemeColor(AColor, AColor);
}

} // namespace Kelm
