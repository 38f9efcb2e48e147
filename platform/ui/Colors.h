// Colours and the light and dark theme. The theme is for the main thread; the rest for any.
#pragma once

#include "platform/ui/core/Events.h"

#include <cstdint>

namespace Kelm {

struct TTypeInfo;

/// $00BBGGRR, as form files store it, or one of the system colours, which follow the theme.
enum TColor : std::uint32_t {
    clBlack = 0x000000,
    clMaroon = 0x000080,
    clGreen = 0x008000,
    clOlive = 0x008080,
    clNavy = 0x800000,
    clPurple = 0x800080,
    clTeal = 0x808000,
    clGray = 0x808080,
    clSilver = 0xC0C0C0,
    clRed = 0x0000FF,
    clLime = 0x00FF00,
    clYellow = 0x00FFFF,
    clBlue = 0xFF0000,
    clFuchsia = 0xFF00FF,
    clAqua = 0xFFFF00,
    clWhite = 0xFFFFFF,
    clMoneyGreen = 0xC0DCC0,
    clSkyBlue = 0xF0CAA6,
    clCream = 0xF0FBFF,
    clMedGray = 0xA4A0A0,
    clNone = 0x1FFFFFFF,
    clDefault = 0x20000000,
    clScrollBar = 0xFF000000,
    clBackground = 0xFF000001,
    clActiveCaption = 0xFF000002,
    clInactiveCaption = 0xFF000003,
    clMenu = 0xFF000004,
    clWindow = 0xFF000005,
    clWindowFrame = 0xFF000006,
    clMenuText = 0xFF000007,
    clWindowText = 0xFF000008,
    clCaptionText = 0xFF000009,
    clActiveBorder = 0xFF00000A,
    clInactiveBorder = 0xFF00000B,
    clAppWorkSpace = 0xFF00000C,
    clHighlight = 0xFF00000D,
    clHighlightText = 0xFF00000E,
    clBtnFace = 0xFF00000F,
    clBtnShadow = 0xFF000010,
    clGrayText = 0xFF000011,
    clBtnText = 0xFF000012,
    clInactiveCaptionText = 0xFF000013,
    clBtnHighlight = 0xFF000014,
    cl3DDkShadow = 0xFF000015,
    cl3DLight = 0xFF000016,
    clInfoText = 0xFF000017,
    clInfoBk = 0xFF000018,
    clHotLight = 0xFF00001A,
    clGradientActiveCaption = 0xFF00001B,
    clGradientInactiveCaption = 0xFF00001C,
    clMenuHighlight = 0xFF00001D,
    clMenuBar = 0xFF00001E
};
TTypeInfo TypeInfoOf(TColor);

constexpr TColor Rgb(int ARed, int AGreen, int ABlue)
{
    return static_cast<TColor>((ARed & 0xFF) | (AGreen & 0xFF) << 8 | (ABlue & 0xFF) << 16);
}

/// From the web's notation: HtmlColor(0x4CAF50).
constexpr TColor HtmlColor(std::uint32_t ARgb)
{
    return Rgb(static_cast<int>(ARgb >> 16), static_cast<int>(ARgb >> 8), static_cast<int>(ARgb));
}

/// Resolves a system colour by the current theme. The three parts do so too.
TColor ColorToRGB(TColor AColor);
int RedOf(TColor AColor);
int GreenOf(TColor AColor);
int BlueOf(TColor AColor);
/// AShare (0 to 1) of ATo, the rest of AFrom.
TColor BlendColors(TColor AFrom, TColor ATo, double AShare);
/// As accessibility guidelines measure it: 1 for one colour on itself, 21 for black on white.
double ContrastRatio(TColor AColor, TColor ABackground);
/// What body text needs by those guidelines.
inline constexpr double ReadableContrast = 4.5;
/// What a text colour aims at so that its text measures ReadableContrast on screen: anti-aliasing draws the thin
/// strokes of small glyphs lighter than their colour.
inline constexpr double TextColorContrast = 6.5;
/// What marks a control against the ground around it, such as a check box's border, a selected tab's bar or an
/// icon, needs by accessibility guidelines.
inline constexpr double MarkContrast = 3.0;
/// The colour if it reads on the background, else the colour nearest to it, towards white on a dark ground and
/// towards black on a light one, that does. For colours that mean something, such as a status, in either theme.
TColor LegibleOn(TColor AColor, TColor ABackground, double AMinimum = TextColorContrast);
/// What LegibleOn blends into the colour on that ground: white on a dark one, black on a light one.
TColor AwayFrom(TColor ABackground);
/// The share of that it blends in, from 0 for a colour that reads as it is to 1.
double LegibleShare(TColor AColor, TColor ABackground, double AMinimum = TextColorContrast);
/// The share that an icon's colour needs to stand out at MarkContrast on every ground it is shown on, the theme's
/// window colour, its button face, and the face that the style gives a hovered button; and the colour so moved.
double MarkShare(TColor AColor);
TColor MarkColor(TColor AColor);
/// Black or white, whichever reads better.
TColor TextColorOn(TColor ABackground);

enum TTheme { thLight, thDark };

TTheme CurrentTheme();
/// Every window follows at once.
void SetTheme(TTheme ATheme);
TSignal<>& ThemeChanged();

} // namespace Kelm
