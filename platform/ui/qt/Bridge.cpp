/*
 * Translates text, colours, fonts, keys, modifiers and cursors between the component layer and Qt,
 * and reaches a control's widgets through its peer. The conversions keep no state; both key
 * directions search one constant table, after the function keys and before letters and digits. A
 * font takes its family through the text conversion and its size through PixelSize. Guarded stands
 * apart: it runs a handler and hands whatever it throws to the application.
 */
#include "platform/ui/Application.h"
#include "platform/ui/qt/Peer.h"

#include <QFontMetrics>

namespace Kelm {
namespace {

// The first match wins in either direction, so order matters where a key appears twice. Key_Tab
// and Key_Backtab both become vkTab, but vkTab goes back to Key_Tab, and vkReturn to Key_Return.
constexpr std::pair<int, int> NamedKeys[] = {
    {vkBack, Qt::Key_Backspace}, {vkTab, Qt::Key_Tab},       {vkTab, Qt::Key_Backtab},     {vkReturn, Qt::Key_Return},
    {vkReturn, Qt::Key_Enter},   {vkShift, Qt::Key_Shift},   {vkControl, Qt::Key_Control}, {vkMenu, Qt::Key_Alt},
    {vkPause, Qt::Key_Pause},    {vkEscape, Qt::Key_Escape}, {vkSpace, Qt::Key_Space},     {vkPrior, Qt::Key_PageUp},
    {vkNext, Qt::Key_PageDown},  {vkEnd, Qt::Key_End},       {vkHome, Qt::Key_Home},       {vkLeft, Qt::Key_Left},
    {vkUp, Qt::Key_Up},          {vkRight, Qt::Key_Right},   {vkDown, Qt::Key_Down},       {vkInsert, Qt::Key_Insert},
    {vkDelete, Qt::Key_Delete},  {vkApps, Qt::Key_Menu},     {vkAdd, Qt::Key_Plus},        {vkSubtract, Qt::Key_Minus}};

// These keys have the same number on both sides, the ASCII code of the capital: 65 for A. Small
// letters are refused.
bool IsLetterOrDigit(int AKey)
{
    return (AKey >= 'A' && AKey <= 'Z') || (AKey >= '0' && AKey <= '9');
}

} // namespace

// An empty AWork throws inside the try and is reported like any other failure. An exception
// leaving HandleException would end the program, because of noexcept.
void Guarded(const std::function<void()>& AWork, const TComponent* ASender) noexcept
{
    try {
        AWork();
    } catch (...) {
        Application().HandleException(std::current_exception(), ASender);
    }
}

QWidget& WidgetOf(const TControl& AControl)
{
    return *AControl.Peer().Widget;
}

QWidget& ClientWidgetOf(const TControl& AControl)
{
    // There is no fallback to Widget, so the peer must have Client set even for a control without
    // a separate client area.
    return *AControl.Peer().Client;
}

void AdoptControl(TWinControl* AParent, TControl& AChild)
{
    AChild.Peer().Link(AParent);
}

QString ToQt(std::string_view AText)
{
    // The length is passed along, so the view needs no terminating zero.
    return QString::fromUtf8(AText.data(), std::ssize(AText));
}

std::string FromQt(const QString& AText)
{
    return AText.toStdString();
}

QColor ToQt(TColor AColor, int AAlpha)
{
    // Here AAlpha is ignored: no colour stays fully transparent.
    if (AColor == clNone)
        return Qt::transparent;
    const auto rgb = ColorToRGB(AColor);
    return {RedOf(rgb), GreenOf(rgb), BlueOf(rgb), std::clamp(AAlpha, 0, 255)};
}

namespace {

/// A negative height counts the characters alone, as Qt's pixel size does; a positive one the whole line, of which
/// the characters take the share that the family gives them.
int PixelSize(QFont AFont, const TFont& AStored)
{
    const int height = AStored.Height();
    if (height <= 0)
        return std::max(1, -height);
    AFont.setPixelSize(height);
    // With a height of 16 and a measured line of 19 pixels, 16 * 16 / 19 gives 13. Both lower
    // bounds of 1 matter: one prevents division by zero, the other a pixel size Qt rejects.
    return std::max(1, qRound(height * double(height) / std::max(1, QFontMetrics(AFont).height())));
}

} // namespace

QFont ToQt(const TFont& AFont)
{
    QFont font(ToQt(AFont.Name));
    // Measured before the style is set, so turning on bold leaves the pixel size alone.
    font.setPixelSize(PixelSize(font, AFont));
    font.setBold(AFont.Style.Has(fsBold));
    font.setItalic(AFont.Style.Has(fsItalic));
    font.setUnderline(AFont.Style.Has(fsUnderline));
    font.setStrikeOut(AFont.Style.Has(fsStrikeOut));
    return font;
}

int KeyFromQt(int AQtKey)
{
    if (AQtKey >= Qt::Key_F1 && AQtKey <= Qt::Key_F12)
        return AQtKey - Qt::Key_F1 + vkF1;
    for (const auto& [key, qtKey] : NamedKeys)
        if (qtKey == AQtKey)
            return key;
    return IsLetterOrDigit(AQtKey) ? AQtKey : vkNone;
}

int KeyToQt(int AKey)
{
    if (AKey >= vkF1 && AKey <= vkF12)
        return AKey - vkF1 + Qt::Key_F1;
    for (const auto& [key, qtKey] : NamedKeys)
        if (key == AKey)
            return qtKey;
    return IsLetterOrDigit(AKey) ? AKey : Qt::Key_unknown;
}

TShiftState ShiftFromQt(Qt::KeyboardModifiers AModifiers, Qt::MouseButtons AButtons)
{
    TShiftState shift;
    shift.Include(ssShift, AModifiers.testFlag(Qt::ShiftModifier));
    shift.Include(ssCtrl, AModifiers.testFlag(Qt::ControlModifier));
    shift.Include(ssAlt, AModifiers.testFlag(Qt::AltModifier));
    shift.Include(ssLeft, AButtons.testFlag(Qt::LeftButton));
    shift.Include(ssRight, AButtons.testFlag(Qt::RightButton));
    shift.Include(ssMiddle, AButtons.testFlag(Qt::MiddleButton));
    return shift;
}

Qt::KeyboardModifiers ShiftToQt(TShiftState AShift)
{
    Qt::KeyboardModifiers modifiers;
    modifiers.setFlag(Qt::ShiftModifier, AShift.Has(ssShift));
    modifiers.setFlag(Qt::ControlModifier, AShift.Has(ssCtrl));
    modifiers.setFlag(Qt::AltModifier, AShift.Has(ssAlt));
    return modifiers;
}

Qt::CursorShape CursorToQt(TCursor ACursor)
{
    // ACursor is the index, unchecked: entries must follow the numbering of TCursor, and values
    // must lie within 0 to 22.
    constexpr Qt::CursorShape shapes[] = {
        Qt::ArrowCursor,  Qt::ArrowCursor,     Qt::IBeamCursor,     Qt::PointingHandCursor, Qt::WaitCursor,
        Qt::CrossCursor,  Qt::SplitHCursor,    Qt::SplitVCursor,    Qt::DragMoveCursor,     Qt::ForbiddenCursor,
        Qt::BlankCursor,  Qt::SizeAllCursor,   Qt::SizeBDiagCursor, Qt::SizeFDiagCursor,    Qt::UpArrowCursor,
        Qt::SplitHCursor, Qt::SplitVCursor,    Qt::DragCopyCursor,  Qt::WaitCursor,         Qt::ForbiddenCursor,
        Qt::BusyCursor,   Qt::WhatsThisCursor, Qt::SizeAllCursor};
    return shapes[ACursor];
}

} // namespace Kelm
