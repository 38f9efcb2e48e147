// The Qt side of a control. Private to platform/ui; main thread only.
#pragma once

#include "platform/ui/ActionLink.h"
#include "platform/ui/qt/Bridge.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

class QKeyEvent;
class QMouseEvent;

namespace Kelm {

/// Owns the widget, applies the control's state to it and turns its events into calls of the control. It is also the
/// context of the control's Qt connections, so that they end with the control.
class TControlPeer : public QObject
{
public:
    TControlPeer(TControl& AControl, const TPeerSetup& ASetup);
    ~TControlPeer() override;

    /// Sees every event of every widget first; true keeps it from the widget.
    static bool Route(QWidget& AReceiver, QEvent& AEvent);
    static void FocusMoved(QWidget* ATo);
    static void RestyleAll();
    static void UpdateShownActions();

    /// Calls the handler for a signal of a widget, unless the control is being freed.
    template <class TSender, class TSignalPointer>
    void On(TSender& ASender, TSignalPointer ASignal, std::function<void()> AHandler)
    {
        connect(&ASender, ASignal, this, [this, AHandler] {
            if (!Control.Destroying())
                Guarded(TNotifyEvent(AHandler), &Control);
        });
    }

    void Link(TWinControl* AParent);
    void ApplyVisibility();
    void Restyle();
    void EnsureCreated();
    void Mirror() { Control.Mirror(); }
    /// Places the children by their Align and Anchors.
    void ArrangeChildren();
    /// After the widget's size was set from code.
    void Resized();
    /// The font as a part whose properties can be written.
    TFont& PublishedFont();
    /// The control follows its parent's font again.
    void DropFont();

    void BeginDrag();
    bool Dragging() const;
    void EndDrag(bool ADrop);

    TControl& Control;
    QPointer<QWidget> Widget;
    QWidget* const Client;
    /// The widget that takes the focus.
    QWidget* Focus = Widget;
    const TWindowHandle Handle;
    const int Margin;
    /// May be shown without a parent.
    bool IsWindow = false;
    /// The widget arranges the children, though it has no layout.
    bool PlacesChildren = false;
    /// A window that has had its show event: it and all that it holds are visible.
    bool WindowShown = false;
    /// A window that the registry shows as visible.
    bool MirroredVisible = false;
    /// A window whose size only code changes (WindowFrame.h).
    bool PinnedSize = false;
    std::optional<TFont> Font;
    std::optional<bool> ShowHint;
    TComponentRef<TComponent> CustomHint;
    TComponentRef<TComponent> PopupMenu;
    TComponentRef<TComponent> Action;
    TActionFollower ActionFollower;

private:
    bool Alive() const { return !Control.Destroying(); }
    bool StateEvent(QEvent& AEvent);
    bool InputEvent(QWidget& AReceiver, QEvent& AEvent);
    void Crossed(bool AEntered);
    bool MouseEvent(QEvent::Type AType, TMouseEvent AEvent);
    void MousePressed(TMouseEvent& AEvent);
    void MouseMoved(TMouseEvent& AEvent);
    void MouseReleased(TMouseEvent& AEvent);
    void DragTo(TPoint AScreenPos);
    bool KeyEvent(QWidget& AReceiver, const QKeyEvent& AEvent);
    bool OpenContextMenuByKey(QWidget& AReceiver);
    bool ContextMenu(TPoint APos);
    bool ShowHintAt(TPoint APos);
    void ApplyPalette();

    std::unique_ptr<TFont> FPublishedFont;
    std::optional<TPoint> FPressedAt;
    std::optional<TSize> FArrangedSize;
    const bool FClicksOnRelease;
    const bool FBorrowed;
    const bool FFilledItself;
    bool FCreated = false;
};

/// Notes for as long as it lives that the widget is handling an event.
class TDispatchScope
{
public:
    explicit TDispatchScope(QWidget& AWidget);
    TDispatchScope(const TDispatchScope&) = delete;
    TDispatchScope& operator=(const TDispatchScope&) = delete;
    ~TDispatchScope();
};

/// The widget or a part of it is handling an event.
bool IsHandlingEvent(const QWidget* AWidget);

/// Deletes the widget, at once or, while it or a part of it is handling an event, in a later DeleteDisposedWidgets.
/// Qt's deleteLater would not wait for a modal loop that was started from that event.
void DisposeWidget(QWidget* AWidget);
void DeleteDisposedWidgets();

/// A drag is over the control, and it would take the drop.
bool IsDropTarget(const TControl& AControl);
/// Starts the wait for the next idle moment.
void NoteActivity();
/// Does at once what the next idle moment would do: updates the actions of visible controls and emits Idle.
void IdleNow();
/// Makes the innermost message loop look at its condition again.
void WakeMessageLoop();
/// For a top-level form's close request and changes of activation.
bool RouteFormEvent(TForm& AForm, QEvent& AEvent);

/// The first widget inside AContainer that Tab reaches after AFrom, in the order in which Tab goes, leaving out
/// controls in design state; null if none.
QWidget* FirstTabStopIn(const QWidget& AContainer, const QWidget& AFrom);

/// The keys that have a number of ours; vkNone and Qt::Key_unknown for others.
int KeyFromQt(int AQtKey);
int KeyToQt(int AKey);
TShiftState ShiftFromQt(Qt::KeyboardModifiers AModifiers, Qt::MouseButtons AButtons = {});
Qt::KeyboardModifiers ShiftToQt(TShiftState AShift);
Qt::CursorShape CursorToQt(TCursor ACursor);

} // namespace Kelm
