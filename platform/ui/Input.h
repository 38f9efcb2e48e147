// Keys, shortcuts, mouse events and cursors. Plain values; any thread.
#pragma once

#include "platform/runtime/Geometry.h"
#include "platform/ui/core/EnumSet.h"

#include <string>

namespace Kelm {

struct TTypeInfo;

/// Letters and digits are their capital characters: `Key == 'C'`.
enum TKey : int {
    vkNone = 0,
    vkBack = 8,
    vkTab = 9,
    vkReturn = 13,
    vkShift = 16,
    vkControl = 17,
    vkMenu = 18,
    vkPause = 19,
    vkEscape = 27,
    vkSpace = 32,
    vkPrior = 33,
    vkNext = 34,
    vkEnd = 35,
    vkHome = 36,
    vkLeft = 37,
    vkUp = 38,
    vkRight = 39,
    vkDown = 40,
    vkInsert = 45,
    vkDelete = 46,
    vkApps = 93,
    vkAdd = 107,
    vkSubtract = 109,
    vkF1 = 112,
    vkF2,
    vkF3,
    vkF4,
    vkF5,
    vkF6,
    vkF7,
    vkF8,
    vkF9,
    vkF10,
    vkF11,
    vkF12
};

enum TShiftKey { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TEnumSet<TShiftKey>;

struct TKeyEvent
{
    int Key = vkNone;
    TShiftState Shift;
    /// What the key types; empty for others.
    std::string Text = {};
    /// Set it to keep the key from the control.
    bool Handled = false;
};

enum TMouseButton { mbLeft, mbRight, mbMiddle };

struct TMouseEvent
{
    /// Client coordinates.
    TPoint Pos;
    TMouseButton Button = mbLeft;
    TShiftState Shift = {};
    /// Of the wheel: 120 a notch, positive away from the user.
    int WheelDelta = 0;
    bool Handled = false;
};

/// A key plus modifier bits; 0 for none.
using TShortCut = int;
inline constexpr TShortCut scShift = 0x2000, scCtrl = 0x4000, scAlt = 0x8000;

TShortCut ShortCut(int AKey, TShiftState AShift = {});
/// "Shift+Ctrl+F9". A text that names no shortcut gives 0.
std::string ShortCutToText(TShortCut AShortCut);
TShortCut TextToShortCut(std::string_view AText);

/// A caption without its "&" marks; "&&" gives one "&".
std::string StripHotkey(std::string_view ACaption);
/// A caption that shows the text as it stands, such as an address with "&" in it.
std::string QuoteHotkeys(std::string_view AText);

/// The class library's cursors; those after crNoDrop only in the order they were added here.
enum TCursor {
    crDefault,
    crArrow,
    crIBeam,
    crHandPoint,
    crHourGlass,
    crCross,
    crSizeWE,
    crSizeNS,
    crDrag,
    crNoDrop,
    crNone,
    crSize,
    crSizeNESW,
    crSizeNWSE,
    crUpArrow,
    crHSplit,
    crVSplit,
    crMultiDrag,
    crSQLWait,
    crNo,
    crAppStart,
    crHelp,
    crSizeAll
};
TTypeInfo TypeInfoOf(TCursor);

} // namespace Kelm
