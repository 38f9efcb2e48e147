#include "smartsetup/window/Kelm.SmartSetup.Symbols.h"

#include "platform/os/Resources.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Text.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Images.h"

#include <algorithm>
#include <map>
#include <optional>

namespace Kelm::SmartSetup {
namespace {

TBitmap SymbolPicture(std::string_view AName, std::string_view ASize)
{
    const auto resource = SymbolResourceName(AName) + "_" + std::string(ASize);
    const auto bytes = OwnResources().Find(resource);
    auto picture = bytes ? TBitmap::FromBytes(*bytes) : std::nullopt;
    if (!picture)
        throw EInvalidOpException("The symbol resource " + resource + " is missing");
    return *std::move(picture);
}

bool IsGrey(TColor AColor)
{
    constexpr int GreyTolerance = 32;
    const int red = RedOf(AColor), green = GreenOf(AColor), blue = BlueOf(AColor);
    return std::max({red, green, blue}) - std::min({red, green, blue}) < GreyTolerance;
}

/// Calls AChange with each pixel that shows and is not grey, or is, and sets what it returns.
template <typename TChange>
void ChangePixels(TBitmap& APicture, bool AGrey, const TChange& AChange)
{
    for (int y = 0; y < APicture.Height(); ++y)
        for (int x = 0; x < APicture.Width(); ++x)
            if (const int alpha = APicture.Alpha(x, y); alpha > 0 && IsGrey(APicture.Pixel(x, y)) == AGrey)
                APicture.SetPixel(x, y, AChange(APicture.Pixel(x, y)), alpha);
}

/// The colour of most opaque pixels that are not grey, such as the orange of "update available"; none when the
/// symbol is grey.
std::optional<TColor> InkOf(const TBitmap& APicture)
{
    std::map<TColor, int> counts;
    for (int y = 0; y < APicture.Height(); ++y)
        for (int x = 0; x < APicture.Width(); ++x)
            if (APicture.Alpha(x, y) == 255 && !IsGrey(APicture.Pixel(x, y)))
                ++counts[APicture.Pixel(x, y)];
    const auto most = std::ranges::max_element(counts, {}, [](const auto& AEntry) { return AEntry.second; });
    return most == counts.end() ? std::nullopt : std::optional(most->first);
}

/// The colours of a symbol, moved all by one share towards black on a light ground and towards white on a dark one,
/// as far as its ink needs to stand out as a mark must on the theme's ground of lists and of tool bars.
TBitmap StandingOut(TBitmap APicture)
{
    const auto ink = InkOf(APicture);
    if (!ink)
        return APicture;
    const double share = MarkShare(*ink);
    const TColor away = AwayFrom(clWindow);
    if (share > 0)
        ChangePixels(APicture, false, [&](TColor AColor) { return BlendColors(AColor, away, share); });
    return APicture;
}

/// On a dark ground the grey of a symbol is turned over, so that its dark outline with a pale rim becomes a pale one
/// with a dark rim: it reads on the ground and, by its rim, on a selected row.
TBitmap GreysForTheTheme(TBitmap APicture)
{
    if (CurrentTheme() == thDark)
        ChangePixels(APicture, true, [](TColor AColor) {
            return Rgb(255 - RedOf(AColor), 255 - GreenOf(AColor), 255 - BlueOf(AColor));
        });
    return APicture;
}

/// The symbol as the current theme shows it.
TBitmap ForTheTheme(TBitmap APicture)
{
    return GreysForTheTheme(StandingOut(std::move(APicture)));
}

} // namespace

std::string SymbolResourceName(std::string_view AName)
{
    return "SYM_" + ReplaceAll(UpperCase(AName), "-", "_");
}

int SymbolIndex(std::string_view AName)
{
    const auto found = std::find(SymbolNames.begin(), SymbolNames.end(), AName);
    return found == SymbolNames.end() ? -1 : static_cast<int>(found - SymbolNames.begin());
}

void LoadSymbols(TImageCollection* ACollection)
{
    if (!ACollection)
        return;
    for (const auto name : SymbolNames)
        ACollection->Add(std::string(name),
                         {ForTheTheme(SymbolPicture(name, "16")), ForTheTheme(SymbolPicture(name, "32"))});
}

} // namespace Kelm::SmartSetup
