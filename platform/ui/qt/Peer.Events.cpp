// Turns Qt's events into calls of the controls. Any handler may free its control, and the peer with it.
#include "platform/ui/qt/Peer.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/Hints.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Pages.h"
#include "platform/ui/RowControl.h"
#include "platform/ui/core/WindowRegistry.h"
#include "platform/ui/qt/MenuWidgets.h"
#include "platform/ui/qt/ModalFence.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QToolTip>

namespace Kelm {
namespace {

// The one drag that the application can have at a time. Source is null when there is none; Target
// is the control that last welcomed the drag, and turns null if that control is freed.
struct TDragState
{
    TControlPeer* Source = nullptr;
    TComponentRef<TControl> Target;
    TPoint TargetPos;
};
TDragState Drag;

// The position is mapped through the screen into AClient, since the event may have reached another
// widget of the control. Moves and wheel turns carry no button and so come out as mbLeft; whether
// a button is held is in Shift.
TMouseEvent ToMouseEvent(const QSinglePointEvent& AEvent, const QWidget& AClient)
{
    const auto button = AEvent.button() == Qt::RightButton    ? mbRight
                        : AEvent.button() == Qt::MiddleButton ? mbMiddle
                                                              : mbLeft;
    TMouseEvent event{FromQt(AClient.mapFromGlobal(AEvent.globalPosition().toPoint())), button,
                      ShiftFromQt(AEvent.modifiers(), AEvent.buttons())};
    event.Shift.Include(ssDouble, AEvent.type() == QEvent::MouseButtonDblClick);
    if (AEvent.type() == QEvent::Wheel)
        event.WheelDelta = static_cast<const QWheelEvent&>(AEvent).angleDelta().y();
    return event;
}

/// Text fields keep their editing keys even when a command has the same shortcut.
bool WidgetWantsKey(QWidget& AWidget, const QKeyEvent& AEvent)
{
    QKeyEvent question(QEvent::ShortcutOverride, AEvent.key(), AEvent.modifiers(), AEvent.text());
    // Events start out accepted, so without this every key would seem wanted.
    question.ignore();
    // Calling event() directly, which is public only in QObject, goes past the event filters: the
    // question reaches the widget alone.
    static_cast<QObject&>(AWidget).event(&question);
    return question.isAccepted();
}

// Tries the control's pop-up menu, then a form's main menu, then the action lists that the control
// owns, and stops at the first that takes the shortcut.
bool ExecuteShortCutOf(TControl& AControl, TShortCut AShortCut)
{
    if (auto* menu = AControl.PopupMenu()) {
        menu->PopupComponent = &AControl;
        if (menu->ExecuteShortCut(AShortCut))
            return true;
    }
    if (const auto* form = dynamic_cast<TForm*>(&AControl);
        form && form->Menu() && form->Menu()->ExecuteShortCut(AShortCut))
        return true;
    // A copy, since a command may add or free components while the list is walked.
    return std::ranges::any_of(std::vector(AControl.Components()), [&](TComponent* owned) {
        auto* actions = dynamic_cast<TActionList*>(owned);
        return actions && actions->ExecuteShortCut(AShortCut);
    });
}

// The nearest control wins: the walk goes from the focused control out through its parents, so a
// panel's shortcut comes before the same one of its form.
bool ExecuteShortCut(TControl& AFocused, TShortCut AShortCut)
{
    auto* main = Application().MainForm();
    for (auto* control = &AFocused; control; control = control->Parent()) {
        if (ExecuteShortCutOf(*control, AShortCut))
            return true;
        // A form docked in the main window and exempt from a modal one takes its own keys, but the main window's
        // commands stay out of reach as the modal form keeps them.
        if (control == main || TModalFence::Confines(*control))
            return false;
    }
    // Reached from a window that is not inside the main form, such as a second form. The main
    // form's shortcuts work there too, unless a modal form is open.
    return main && WindowRegistry::ModalLevel() == 0 && ExecuteShortCutOf(*main, AShortCut);
}

/// The pages that Ctrl+Tab or Ctrl+Shift+Tab turns from the control, if it is one of them.
TPageControl* PagesToTurn(TControl& AControl, const TKeyEvent& AEvent)
{
    if (AEvent.Key != vkTab || !AEvent.Shift.Has(ssCtrl) || AEvent.Shift.Has(ssAlt))
        return nullptr;
    return PagesTurnedFrom(AControl);
}

void HideCustomHint(const TControl& AControl)
{
    if (auto* hint = AControl.CustomHint(); hint && AControl.ShowHint())
        hint->TCustomHint::HideHint();
}

// The control and its parents, innermost first; empty when the widget belongs to no control that
// can hold the focus.
std::vector<TComponentRef<TWinControl>> FocusChain(const QWidget* AWidget)
{
    std::vector<TComponentRef<TWinControl>> chain;
    for (auto* control = dynamic_cast<TWinControl*>(ControlOf(AWidget)); control; control = control->Parent())
        chain.emplace_back(control);
    return chain;
}

} // namespace

// Entry point for the events of every widget that makes up a control. True means that the event is
// dealt with and the widget should not see it.
bool TControlPeer::Route(QWidget& AReceiver, QEvent& AEvent)
{
    auto* control = ControlOf(&AReceiver);
    if (!control || control->Destroying())
        return false;
    auto& peer = control->Peer();
    // The children are in place before the control's Resize runs, so a handler sees the new
    // layout. Nothing of the peer is touched after it, as the handler may have freed it.
    if (&AReceiver == peer.Client && AEvent.type() == QEvent::Resize) {
        peer.ArrangeChildren();
        peer.Mirror();
        control->Resize();
        return false;
    }
    // Qt counts Enter among the input events but not Leave; both belong to StateEvent.
    if (AEvent.isInputEvent() && AEvent.type() != QEvent::Enter)
        return peer.InputEvent(AReceiver, AEvent);
    if (AEvent.type() == QEvent::ToolTip)
        return peer.ShowHintAt(control->ScreenToClient(FromQt(static_cast<QHelpEvent&>(AEvent).globalPos())));
    if (&AReceiver == peer.Widget)
        return peer.StateEvent(AEvent);
    // An inner widget that moves, such as a scroll box's content, takes the children along without telling them.
    if (const auto* container = dynamic_cast<TWinControl*>(control); container && AEvent.type() == QEvent::Move)
        for (const auto* child : container->Controls())
            child->Mirror();
    return false;
}

bool TControlPeer::StateEvent(QEvent& AEvent)
{
    switch (AEvent.type()) {
    case QEvent::Show:
        // What the control holds is created and arranged before it is reported as shown. Hide
        // shares the rest, and ShowingChanged comes last because it may free the control.
        EnsureCreated();
        ArrangeChildren();
        NoteActivity();
        [[fallthrough]];
    case QEvent::Hide:
        WindowShown = AEvent.type() == QEvent::Show;
        Mirror();
        Control.ShowingChanged();
        return false;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowStateChange:
        Mirror();
        return false;
    case QEvent::FontChange:
        Control.StyleChanged();
        return false;
    case QEvent::Enter:
    case QEvent::Leave:
        Crossed(AEvent.type() == QEvent::Enter);
        return false;
    default:
        // Only a form that is a window of its own gets window events; one docked in another form
        // does not.
        auto* form = Widget->isWindow() ? dynamic_cast<TForm*>(&Control) : nullptr;
        return form && RouteFormEvent(*form, AEvent);
    }
}

void TControlPeer::Crossed(bool AEntered)
{
    const TComponentRef self(&Control);
    if (!AEntered)
        HideCustomHint(Control);
    // Tells the listeners of the control and of each parent, outwards, which control was crossed.
    // A listener may free the watcher or the control itself; either ends the walk.
    for (TComponentRef<TControl> watcher = self; watcher && self; watcher = watcher ? watcher->Parent() : nullptr)
        watcher->MouseCrossed.Emit(*self, AEntered);
    if (self)
        AEntered ? self->MouseEnter() : self->MouseLeave();
}

bool TControlPeer::InputEvent(QWidget& AReceiver, QEvent& AEvent)
{
    // While designing, a control reacts to no input at all.
    if (Control.Designing())
        return true;
    // Disabled widgets and scroll bars keep Qt's own behaviour.
    if (!AReceiver.isEnabled() || qobject_cast<QScrollBar*>(&AReceiver))
        return false;
    switch (AEvent.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::Wheel:
        return MouseEvent(AEvent.type(), ToMouseEvent(static_cast<QSinglePointEvent&>(AEvent), *Client));
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return KeyEvent(AReceiver, static_cast<QKeyEvent&>(AEvent));
    case QEvent::ContextMenu: {
        const auto& menu = static_cast<QContextMenuEvent&>(AEvent);
        // A menu asked for by key opens where the control says, if it names a place, and otherwise
        // where Qt's event puts it.
        const auto byKey = menu.reason() == QContextMenuEvent::Keyboard ? Control.KeyboardMenuPoint() : std::nullopt;
        return ContextMenu(byKey ? *byKey : Control.ScreenToClient(FromQt(menu.globalPos())));
    }
    default:
        return false;
    }
}

// The event is a copy that the handlers mark as handled, so the answer can still be read after one
// of them has freed the control.
bool TControlPeer::MouseEvent(QEvent::Type AType, TMouseEvent AEvent)
{
    const QPointer self(this);
    if (AType == QEvent::Wheel)
        Control.MouseWheel(AEvent);
    else if (AType == QEvent::MouseMove)
        MouseMoved(AEvent);
    else if (AType == QEvent::MouseButtonRelease)
        MouseReleased(AEvent);
    else
        MousePressed(AEvent);
    // A freed peer counts as handled, which keeps Qt from passing the event on to a widget that
    // may be gone.
    return AEvent.Handled || !self;
}

void TControlPeer::MousePressed(TMouseEvent& AEvent)
{
    const QPointer self(this);
    HideCustomHint(Control);
    // Qt would move the focus only after the handlers have run.
    if (FClicksOnRelease && (Widget->focusPolicy() & Qt::ClickFocus) != 0)
        Widget->setFocus(Qt::MouseFocusReason);
    const bool isDouble = AEvent.Shift.Has(ssDouble);
    // Remembered for a click or a drag. The second press of a double click clears it, so the
    // sequence gives one Click, from the first release, then DblClick, and no Click from the
    // second release.
    FPressedAt = AEvent.Button == mbLeft && !isDouble ? std::optional(AEvent.Pos) : std::nullopt;
    Control.MouseDown(AEvent);
    if (!self || !isDouble || AEvent.Button != mbLeft || AEvent.Handled)
        return;
    // Qt would take the focus back from whatever the handler has opened.
    const auto* focused = QApplication::focusWidget();
    Control.DblClick();
    // If DblClick moved the focus, say into an editor it opened, the event ends here; otherwise
    // the widget gets it as usual.
    AEvent.Handled = QApplication::focusWidget() != focused;
}

void TControlPeer::MouseMoved(TMouseEvent& AEvent)
{
    // A move without the left button means that the press is over, even if its release never
    // arrived; a drag still under way is cancelled.
    if (!AEvent.Shift.Has(ssLeft)) {
        FPressedAt.reset();
        EndDrag(false);
    } else if (FPressedAt && Control.DragMode == dmAutomatic && Control.CanDragFrom(*FPressedAt) &&
               ToQt(AEvent.Pos - *FPressedAt).manhattanLength() >= QApplication::startDragDistance()) {
        // With a drag distance of 10, a press at 20, 20 starts a drag on reaching 25, 26, as 5 + 6
        // is 11, but not at 24, 25, which gives 9.
        BeginDrag();
    }
    if (Dragging()) {
        // The widget must not select or scroll while the drag goes on.
        AEvent.Handled = true;
        DragTo(Control.ClientToScreen(AEvent.Pos));
        return;
    }
    const QPointer self(this);
    Control.MouseMoved.Emit(AEvent.Pos);
    if (self)
        Control.MouseMove(AEvent);
}

void TControlPeer::MouseReleased(TMouseEvent& AEvent)
{
    NoteActivity();
    // The release that ends a drag is a drop and calls neither MouseUp nor Click. It is not marked
    // as handled, so the widget still learns that the button is up.
    if (Dragging()) {
        EndDrag(true);
        return;
    }
    const QPointer self(this);
    // A click needs a press remembered here and a release within the client area. The exchange
    // stands first so that the press is forgotten whatever the other conditions say.
    const bool clicked = std::exchange(FPressedAt, {}) && FClicksOnRelease && Control.ClientRect().Contains(AEvent.Pos);
    Control.MouseUp(AEvent);
    if (self && clicked && !AEvent.Handled)
        Control.Click();
}

void TControlPeer::BeginDrag()
{
    if (Drag.Source)
        return;
    FPressedAt.reset();
    Drag = {this};
    // Pushes a cursor that EndDrag pops; DragTo only replaces it, so the two stay paired.
    QApplication::setOverrideCursor(CursorToQt(crDrag));
}

bool TControlPeer::Dragging() const
{
    return Drag.Source == this;
}

void TControlPeer::DragTo(TPoint AScreenPos)
{
    auto* target = FindControlAt(AScreenPos);
    const auto pos = target ? target->ScreenToClient(AScreenPos) : TPoint();
    // A disabled control is not asked whether it welcomes the drag.
    const bool welcome = target && WidgetOf(*target).isEnabled() && target->DragOver(Control, pos);
    // The former target is repainted, as IsDropTarget no longer holds for it.
    if (Drag.Target && Drag.Target != target)
        Drag.Target->Invalidate();
    Drag.Target = welcome ? target : nullptr;
    Drag.TargetPos = pos;
    QApplication::changeOverrideCursor(CursorToQt(welcome ? crDrag : crNoDrop));
}

void TControlPeer::EndDrag(bool ADrop)
{
    if (!Dragging())
        return;
    // The state is emptied before any handler runs, so a handler finds no drag in progress and may
    // start another.
    auto drag = std::exchange(Drag, {});
    QApplication::restoreOverrideCursor();
    if (drag.Target)
        drag.Target->Invalidate();
    if (!Alive())
        return;
    const TComponentRef source(&Control);
    // A cancelled drag reports a null target to OnEndDrag, as does a drop where nothing welcomed
    // it.
    if (!ADrop)
        drag.Target = nullptr;
    if (drag.Target)
        drag.Target->DragDrop(Control, drag.TargetPos);
    // DragDrop may have freed the source, or the target, which then is reported as null.
    if (source)
        Fire(source->OnEndDrag, drag.Target.Get());
}

bool IsDropTarget(const TControl& AControl)
{
    return Drag.Target == &AControl;
}

bool TControlPeer::KeyEvent(QWidget& AReceiver, const QKeyEvent& AEvent)
{
    const TComponentRef control(dynamic_cast<TWinControl*>(&Control));
    if (!control)
        return false;
    NoteActivity();
    // Whether the key types text. A letter does, and so does Enter, whose text is a control
    // character; Ctrl+C, whose text is one too, does not because Ctrl is held.
    const bool types =
        !AEvent.text().isEmpty() && (AEvent.text()[0].isPrint() || !(AEvent.modifiers() & Qt::ControlModifier));
    TKeyEvent event{KeyFromQt(AEvent.key()), ShiftFromQt(AEvent.modifiers()), types ? FromQt(AEvent.text()) : ""};
    auto* form = Control.ParentForm();
    // The form sees keys before the focused control if it asks to, but not when it is that
    // control, or it would get each key twice.
    const TComponentRef<TWinControl> previewer = form && form != control && form->KeyPreview ? form : nullptr;
    // Offers the key to the form, then to the control, until one handles it. A freed control
    // counts as handled too, so the code below does not use the receiver after that.
    const auto offer = [&](void (TWinControl::*handler)(TKeyEvent&)) {
        for (const auto& receiver : {previewer, control})
            if (receiver && !event.Handled)
                (receiver.Get()->*handler)(event);
        return event.Handled || !control;
    };

    if (AEvent.type() == QEvent::KeyRelease)
        return offer(&TWinControl::KeyUp);
    // Escape cancels a drag whichever control has the focus, before any shortcut or handler sees
    // it.
    if (event.Key == vkEscape && Drag.Source) {
        Drag.Source->EndDrag(false);
        return true;
    }
    const bool wanted = WidgetWantsKey(AReceiver, AEvent);
    // A key that the widget edits with neither turns pages nor runs a shortcut. A key that turns
    // pages is held back from the shortcuts, but the control's handlers get it first, further
    // down.
    const TComponentRef pages(wanted ? nullptr : PagesToTurn(Control, event));
    if (event.Key != vkNone && !wanted && !pages && ExecuteShortCut(Control, ShortCut(event.Key, event.Shift)))
        return true;
    // Shift must be the only modifier. This comes before KeyDown, so the handlers do not see the
    // key.
    if (event.Key == vkF10 && event.Shift == TShiftState{ssShift})
        return OpenContextMenuByKey(AReceiver);
    // KeyPress follows only for keys that type, and only if KeyDown has left the key alone.
    if (offer(&TWinControl::KeyDown) || (types && offer(&TWinControl::KeyPress)))
        return true;
    // Plain F10 comes after the handlers, which may thus take it for themselves.
    if (event.Key == vkF10 && event.Shift.IsEmpty() && OpenMenuBar(*AReceiver.window()))
        return true;
    // The pages take what the focused control has left alone.
    if (pages)
        pages->SelectNextPage(!event.Shift.Has(ssShift));
    return static_cast<bool>(pages);
}

// Shift+F10 is the keyboard's way to the context menu on Windows and in GTK; Qt knows only the Menu key, whose
// place for the menu this takes.
bool TControlPeer::OpenContextMenuByKey(QWidget& AReceiver)
{
    const auto pos = AReceiver.inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, pos, AReceiver.mapToGlobal(pos));
    // Sent as an ordinary event, so it comes back through InputEvent and opens the menu just as
    // the Menu key would.
    QApplication::sendEvent(&AReceiver, &menu);
    return true;
}

bool TControlPeer::ContextMenu(TPoint APos)
{
    const TComponentRef control(&Control);
    bool handled = false;
    Fire(Control.OnContextPopup, APos, handled);
    // The handler may have shown a menu of its own or freed the control; in both cases nothing
    // more is opened.
    if (handled || !control)
        return true;
    auto* menu = Control.ContextMenuAt(APos);
    // False leaves the request to the widget, which may have a menu of its own.
    if (!menu || !menu->AutoPopup)
        return false;
    // Set before Popup, so that the menu's handlers know which control it was opened for.
    menu->PopupComponent = &Control;
    menu->Popup(Control.ClientToScreen(APos));
    return true;
}

bool TControlPeer::ShowHintAt(TPoint APos)
{
    // The buttons of a radio group are mere parts of it.
    auto& holder = Control.Parent() && Control.Parent()->InheritsFrom("TRadioGroup") ? *Control.Parent() : Control;
    // True although nothing is shown: with hints switched off the event ends here.
    if (!holder.ShowHint())
        return true;
    // A custom hint shows the description after "|" too; the tooltip only the text before it. What the listeners
    // put in its place stands as it is.
    auto* custom = holder.CustomHint();
    // "Save|Writes the file" gives "Save" for the tooltip and the whole text for a custom hint.
    // Without a bar find() returns npos, and substr keeps everything.
    const auto own = custom ? holder.Hint() : holder.Hint().substr(0, holder.Hint().find('|'));
    THintInfo info{own, APos, Control.ClientRect()};
    Control.HintRequested.Emit(info);
    // Only when no listener has changed the text may the hint of a cut-off cell replace it,
    // together with its position and rectangle.
    if (info.Text == own)
        if (auto cut = CutCellHint(Control, APos))
            info = std::move(*cut);
    if (info.Text.empty())
        return false;
    if (custom) {
        custom->ShowHint(info.Text);
        return true;
    }
    // Escaped because the tooltip is written as HTML, where a "<" in a hint would be read as
    // markup. The length compared below counts the escaped text.
    const auto text = ToQt(info.Text).toHtmlEscaped();
    // Text shorter than 80 stays on its own lines, longer text may wrap. Qt hides the tip once the
    // pointer leaves the rectangle given last.
    QToolTip::showText(ToQt(Control.ClientToScreen(APos)),
                       QString("<p style='white-space:%1'>%2</p>").arg(text.size() < 80 ? "pre" : "pre-wrap", text),
                       Client, ToQt(info.CursorRect));
    return true;
}

void TControlPeer::FocusMoved(QWidget* ATo)
{
    // A menu or another program taking the focus for a while is no reason to leave a control.
    static std::vector<TComponentRef<TWinControl>> entered;
    const auto chain = FocusChain(ATo);
    if (chain.empty())
        return;
    NoteActivity();
    // The new chain is stored before the handlers run, so a handler that moves the focus again is
    // compared with the right one.
    const auto before = std::exchange(entered, chain);
    const auto isOnlyIn = [](const TComponentRef<TWinControl>& control, const auto& other) {
        return control && !control->Destroying() &&
               std::ranges::count(other, control.Get(), &TComponentRef<TWinControl>::Get) == 0;
    };
    // Only controls on one side of the move are told. From one edit to another in the same panel,
    // the first gets DoExit and the second DoEnter, while the panel and the form, being in both
    // chains, hear nothing. Exits run from the inside out.
    for (const auto& control : before)
        if (isOnlyIn(control, chain))
            control->DoExit();
    // Entries run from the outermost control inwards. Each control is tested just before its call,
    // since an earlier handler may have freed it.
    for (const auto& control : chain | std::views::reverse)
        if (isOnlyIn(control, before))
            control->DoEnter();
}

} // namespace Kelm
