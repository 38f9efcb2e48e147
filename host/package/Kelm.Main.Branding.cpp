/*
 * Adds the suite to the splash screen and the about box, both with a logo scaled down from a PNG
 * resource. Scaling splits the source into a grid of blocks and turns each into one pixel, either
 * an opaque average or the key colour. The about box entry is remembered by its index, which
 * guards against a second registration and is needed for the removal.
 */
#include "host/package/Kelm.Main.Branding.h"

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "host/package/Kelm.Main.VersionInfo.h"
#include "platform/ide/Branding.h"
#include "platform/os/Resources.h"
#include "platform/runtime/Arithmetic.h"
#include "platform/runtime/Failure.h"
#include "platform/runtime/Text.h"

namespace Kelm {
namespace {

constexpr int LogoSize = 24;

// Set only while an entry is registered.
std::optional<int> AboutBoxIndex;

/// Weighted by alpha, so that the colour of invisible pixels does not bleed into the edge.
TColor AverageColor(const TBitmap& ASource, const TRect& ABlock)
{
    std::int64_t alphas = 0, red = 0, green = 0, blue = 0;
    for (int y = ABlock.Top; y < ABlock.Bottom; ++y) {
        for (int x = ABlock.Left; x < ABlock.Right; ++x) {
            const int alpha = ASource.Alpha(x, y);
            const auto color = ASource.Pixel(x, y);
            alphas += alpha;
            red += RedOf(color) * alpha;
            green += GreenOf(color) * alpha;
            blue += BlueOf(color) * alpha;
        }
    }
    // Two opaque and two clear pixels in a 2 x 2 block add up to 510, below 4 * 128 = 512, and
    // give the key colour. Past this test alphas is above zero, so the divisions are defined.
    if (ABlock.IsEmpty() || alphas < ABlock.Width() * ABlock.Height() * 128)
        return clFuchsia;
    return Rgb(static_cast<int>(red / alphas), static_cast<int>(green / alphas), static_cast<int>(blue / alphas));
}

TBitmap SuiteLogo()
{
    return MakeSmallLogo(LoadPngResourceBitmap(OwnResources(), "KELMSUITELOGO"));
}

std::string Description(const TKelmVersionInfo& AHost)
{
    auto text = Loc::Text("About.HostDescription", "Plugin host for the Kelm Tool-Suite: shared services, options "
                                                   "pages and the Kelm menu for all Kelm plugins in the IDE.");
    for (const auto& line : {AHost.Company, AHost.Copyright, AHost.WebUrl}) {
        if (!line.empty())
            text += CrLf + line;
    }
    return text;
}

} // namespace

TBitmap MakeSmallLogo(const TBitmap& ALogo)
{
    // From 24 pixels a side upwards every block covers at least one source pixel.
    if (ALogo.Width() < LogoSize || ALogo.Height() < LogoSize)
        return {};
    // Block edges come from the same formula for x and x + 1, so neighbours meet without gap or
    // overlap. With a width of 48, pixel 5 averages columns 10 and 11.
    const auto column = [&](int x) { return MulDiv(x, ALogo.Width(), LogoSize); };
    const auto row = [&](int y) { return MulDiv(y, ALogo.Height(), LogoSize); };
    TBitmap small(LogoSize, LogoSize);
    for (int y = 0; y < LogoSize; ++y) {
        for (int x = 0; x < LogoSize; ++x)
            small.SetPixel(x, y, AverageColor(ALogo, {column(x), row(y), column(x + 1), row(y + 1)}));
    }
    return small;
}

void RegisterSplash()
{
    const auto splash = SplashScreenServices();
    if (const auto logo = splash ? SuiteLogo() : TBitmap(); !logo.Empty())
        splash->AddPluginBitmap(SuiteName, logo, false, GetKelmVersionInfo().Version, {});
}

void RegisterAboutBox()
{
    const auto aboutBox = IdeService<IOTAAboutBoxServices>();
    if (AboutBoxIndex || !aboutBox)
        return;
    const auto host = GetKelmVersionInfo();
    AboutBoxIndex = aboutBox->AddPluginInfo(SuiteName, Description(host), SuiteLogo(), false, host.Version, {});
}

void UnregisterAboutBox()
{
    if (const auto aboutBox = IdeService<IOTAAboutBoxServices>(); aboutBox && AboutBoxIndex)
        CatchFailure([&] { aboutBox->RemovePluginInfo(*AboutBoxIndex); });
    // Forgotten even when the removal failed or the service has gone, so a later registration adds
    // a new entry.
    AboutBoxIndex.reset();
}

} // namespace Kelm
