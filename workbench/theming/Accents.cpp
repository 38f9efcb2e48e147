#include "workbench/theming/Accents.h"

#include <array>

namespace Kelm::Workbench {

TColor AccentColor(TIDEThemeColor AColor)
{
    // By colour: in the light theme, in the dark one.
    constexpr std::array<std::array<std::uint32_t, 2>, itcOrange + 1> Shades{{
        {0x1750C4, 0x6CB0F5},
        {0xC62828, 0xFF7B72},
        {0x8A6D00, 0xE5C85C},
        {0x2A7D2E, 0x7FC47F},
        {0x7B3FB0, 0xC9A0F2},
        {0x6B7280, 0x9AA1AB},
        {0xB45309, 0xF0A65A},
    }};
    return HtmlColor(Shades.at(AColor)[CurrentTheme()]);
}

} // namespace Kelm::Workbench
