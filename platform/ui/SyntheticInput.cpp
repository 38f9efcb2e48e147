/*
 * Turns requests for mouse and key input into Qt events and hands them straight to a widget with
 * QApplication::sendEvent, so the handlers run before the call returns. Clicks are built from
 * SendMouse() steps, while SendKey() and SendText() both end in Type(). Grabber carries the
 * pressed widget from one SendMouse() call to the next, so a press should be followed by its
 * release. Handlers may free the control or its widgets at any step, which is why both are held by
 * references that turn null.
 */
#include "platform/ui/SyntheticInput.h"

#include "platform/ui/core/WindowRegistry.h"
#include "platform/ui/qt/Peer.h"

#include <QApplication>
#include <QKeyEvent>

namespace Kelm {
namespace {

/// Gets the mouse from the press to the release.
QPointer<QWidget> Grabber;

// A control without an entry in the registry is refused just like a disabled one.
bool TakesInput(const TControl& AControl)
{
    AControl.Peer().Mirror();
    const auto info = WindowRegistry::Find(AControl.Peer().Handle);
    return info && info->Enabled;
}

// childAt() gives null where no child lies under the point, and the control's own widget is then
// the target.
QWidget& WidgetAt(const TControl& AControl, QPoint AScreenPos)
{
    auto& widget = WidgetOf(AControl);
    auto* child = widget.childAt(widget.mapFromGlobal(AScreenPos));
    return child ? *child : widget;
}

// Climbs from the clicked widget to the nearest one that accepts focus by click. If none does, the
// focus stays where it is.
void FocusByClick(QWidget* AWidget)
{
    while (AWidget && (AWidget->focusPolicy() & Qt::ClickFocus) == 0)
        AWidget = AWidget->parentWidget();
    if (AWidget)
        AWidget->setFocus(Qt::MouseFocusReason);
}

void Type(TWinControl& AControl, int AQtKey, TShiftState AShift, const QString& AText)
{
    const TComponentRef control(&AControl);
    if (!TakesInput(AControl))
        return;
    const QPointer window(WidgetOf(AControl).window());
    // A focus that is already somewhere inside the control is left there, so an inner editor keeps
    // it.
    if (!AControl.ContainsControl(ControlOf(window->focusWidget())))
        AControl.SetFocus();
    for (const auto type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        // The handler of the key press may have freed the control or closed its window, and then
        // there is no release.
        if (!control || !window)
            return;
        QKeyEvent event(type, AQtKey, ShiftToQt(AShift), AText);
        // Looked up for each event, as the press may open or close a popup and the release must
        // follow.
        auto* popup = QApplication::activePopupWidget();
        auto* root = popup ? popup : window.data();
        QApplication::sendEvent(root->focusWidget() ? root->focusWidget() : root, &event);
    }
}

} // namespace

void SendMouse(TControl& AControl, TMouseStep AStep, TPoint APos, TMouseButton AButton, TShiftState AShift)
{
    if (!TakesInput(AControl))
        return;
    // Indexed by AStep, so the order must match TMouseStep.
    constexpr QEvent::Type types[] = {QEvent::MouseMove, QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                      QEvent::MouseButtonDblClick};
    constexpr Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton};
    const auto screenPos = ToQt(AControl.ClientToScreen(APos));
    const bool presses = AStep == msDown || AStep == msDoubleDown;
    // A move or release goes to the widget that got the press, even when the point now lies over
    // another child, but only within the same window.
    const bool grabbed = !presses && Grabber && WidgetOf(AControl).window() == Grabber->window();
    const QPointer receiver(grabbed ? Grabber.data() : &WidgetAt(AControl, screenPos));
    const bool held = presses || (AStep == msMove && (grabbed || AShift.Has(ssLeft)));
    if (presses)
        FocusByClick(receiver);
    // A press stores its receiver and a release clears it. A move keeps it while the button counts
    // as held, and otherwise clears it too.
    Grabber = held ? receiver : nullptr;
    // The focus change above runs handlers that may have freed the receiver.
    if (!receiver)
        return;
    QMouseEvent event(types[AStep], receiver->mapFromGlobal(screenPos), screenPos,
                      AStep == msMove ? Qt::NoButton : buttons[AButton], held ? buttons[AButton] : Qt::NoButton,
                      ShiftToQt(AShift));
    QApplication::sendEvent(receiver, &event);
    if (receiver && AStep == msUp && AButton == mbRight) {
        QContextMenuEvent menu(QContextMenuEvent::Mouse, receiver->mapFromGlobal(screenPos), screenPos);
        QApplication::sendEvent(receiver, &menu);
    }
}

void SendMouseClick(TControl& AControl, TPoint APos, TMouseButton AButton, TShiftState AShift)
{
    const TComponentRef control(&AControl);
    for (const auto step : {msDown, msUp})
        if (control)
            SendMouse(AControl, step, APos, AButton, AShift);
}

// In Qt the double-click event stands in for the second press, hence down, up, double down, up.
void SendMouseDoubleClick(TControl& AControl, TPoint APos)
{
    const TComponentRef control(&AControl);
    for (const auto step : {msDown, msUp, msDoubleDown, msUp})
        if (control)
            SendMouse(AControl, step, APos);
}

void SendMouseWheel(TControl& AControl, TPoint APos, int ADelta)
{
    const auto screenPos = ToQt(AControl.ClientToScreen(APos));
    // Qt offers only a real wheel's events to the parents.
    for (QPointer receiver = TakesInput(AControl) ? &WidgetAt(AControl, screenPos) : nullptr; receiver;) {
        QWheelEvent event(receiver->mapFromGlobal(screenPos), screenPos, {}, {0, ADelta}, {}, {}, Qt::NoScrollPhase,
                          false);
        // An event that is not accepted goes on to the parent, with the position mapped anew,
        // until a widget takes it or the window has had it.
        const bool taken = QApplication::sendEvent(receiver, &event) && event.isAccepted();
        receiver = taken || !receiver || receiver->isWindow() ? nullptr : receiver->parentWidget();
    }
}

void SendKey(TWinControl& AControl, int AKey, TShiftState AShift)
{
    const bool printable = AKey == vkSpace || (AKey >= '0' && AKey <= 'Z');
    const bool control = AKey == vkReturn || AKey == vkTab || AKey == vkBack || AKey == vkEscape;
    // The key code serves as the character: 'A' gives "a", with Shift "A", and with Ctrl or Alt no
    // text at all.
    const QString text =
        (printable || control) && !AShift.Has(ssCtrl) && !AShift.Has(ssAlt) ? QString(QChar(AKey)) : QString();
    Type(AControl, KeyToQt(AKey), AShift, AShift.Has(ssShift) ? text : text.toLower());
}

void SendText(TWinControl& AControl, const std::string& AText)
{
    const TComponentRef control(&AControl);
    // Goes by whole code points, so that a character outside the basic plane arrives as one key
    // and not as two halves.
    for (const char32_t character : ToQt(AText).toUcs4()) {
        if (!control)
            return;
        if (character == '\n' || character == '\t')
            SendKey(AControl, character == '\n' ? vkReturn : vkTab);
        else
            Type(AControl, static_cast<int>(QChar::toUpper(character)), {}, QString::fromUcs4(&character, 1));
    }
}

void MovePointer(TPoint AScreenPos)
{
    QCursor::setPos(ToQt(AScreenPos));
}

} // namespace Kelm
