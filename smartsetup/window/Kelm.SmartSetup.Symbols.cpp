#include "smartsetup/window/Kelm.SmartSetup.Symbols.h"

#include "platform/os/Resources.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Text.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Images.h"

#include <algorithm>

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

/// On a dark ground the grey of a symbol is turned over, so that its dark outline with a pale rim becomes a pale one
/// with a dark rim: it reads on the ground and, by its rim, on a selected row. Coloured parts stay.
TBitmap ForTheTheme(TBitmap APicture)
{
    constexpr int GreyTolerance = 32;
    if (CurrentTheme() != thDark)
        return APicture;
    for (int y = 0; y < APicture.Height(); ++y)
        for (int x = 0; x < APicture.Width(); ++x) {
            const auto color = APicture.Pixel(x, y);
            const int red = RedOf(color), green = GreenOf(color), blue = BlueOf(color);
            const int alpha = APicture.Alpha(x, y);
            if (alpha > 0 && std::max({red, green, blue}) - std::min({red, green, blue}) < GreyTolerance)
                APicture.SetPixel(x, y, Rgb(255 - red, 255 - green, 255 - blue), alpha);
        }
    return APicture;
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
