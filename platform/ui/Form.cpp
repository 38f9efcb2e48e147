/*
 * Runs the life of a form: showing, placing, activation, modal loops, closing and keyboard
 * answers. SetVisible fires OnShow, lets PrepareWindow set frame, modality, tab order, place and
 * owner, and only then makes the window visible. ShowModal waits in the message loop until
 * SetModalResult supplies a result that MayEndModal accepts, while Close asks the same questions
 * for an ordinary form. Event handlers may destroy the form, so the paths that go on afterwards
 * hold a TComponentRef and test it. Deletion through Release is deferred until the running
 * handlers are done.
 */
#include "platform/ui/Form.h"

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/ScopeGuard.h"
#include "platform/ui/Application.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Timer.h"
#include "platform/ui/core/WindowMirror.h"
#include "platform/ui/qt/MenuWidgets.h"
#include "platform/ui/qt/ModalFence.h"
#include "platform/ui/qt/Peer.h"
#include "platform/ui/qt/WindowFrame.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QWindow>

namespace Kelm {
namespace {

constexpr int FormMargin = 12;

// Does not own the forms. Activation moves a form to the front and a new form joins at the end, so
// the order runs from the most recently active one.
std::vector<TForm*> AllForms;

// Searches depth first in the order of Controls(). A hidden or disabled container hides its whole
// subtree from the search, and a form nested in another keeps its buttons to itself.
TButton* FindButton(const TWinControl& AParent, bool (TButton::*AFlag)() const)
{
    for (auto* control : AParent.Controls()) {
        if (!control->Showing() || !control->Enabled() || dynamic_cast<TForm*>(control))
            continue;
        if (auto* button = dynamic_cast<TButton*>(control); button && (button->*AFlag)())
            return button;
        if (const auto* container = dynamic_cast<TWinControl*>(control))
            if (auto* button = FindButton(*container, AFlag))
                return button;
    }
    return nullptr;
}

/// Enter and Escape arrive here when the focused control had no use for them.
bool AnswerDialogKey(TForm& AForm, int AKey)
{
    TButton* button = nullptr;
    if (AKey == vkReturn) {
        // Enter presses the focused button even if another one is the default; Escape takes no
        // notice of the focus.
        auto* focused = dynamic_cast<TButton*>(AForm.ActiveControl());
        button = focused ? focused : FindButton(AForm, &TButton::Default);
    } else if (AKey == vkEscape) {
        button = FindButton(AForm, &TButton::Cancel);
    }
    if (button)
        button->Click();
    // Only the pointer is compared here, as Click may have destroyed the button.
    return button != nullptr;
}

/// As on Windows, a button's accelerator needs no Alt while the focus is on a button, which takes no text: "n"
/// answers No in a message box.
QAbstractButton* ButtonOfMnemonic(const QWidget& AWindow, const QKeyEvent& AEvent)
{
    const auto text = AEvent.text();
    if ((AEvent.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) || text.size() != 1 ||
        !text[0].isLetterOrNumber() || !qobject_cast<QAbstractButton*>(AWindow.focusWidget()))
        return nullptr;
    // Both sides are compared as Alt shortcuts, which ignores case: "n" becomes "&n", hence Alt+N,
    // and matches a button labelled "&No".
    const auto wanted = QKeySequence::mnemonic(QStringLiteral("&") + text);
    for (auto* button : AWindow.findChildren<QAbstractButton*>())
        if (button->isVisible() && button->isEnabled() && QKeySequence::mnemonic(button->text()) == wanted)
            return button;
    return nullptr;
}

class TFormWidget : public QWidget
{
protected:
    void keyPressEvent(QKeyEvent* AEvent) override
    {
        bool answered = false;
        if (auto* form = dynamic_cast<TForm*>(ControlOf(this)))
            Guarded([&] { answered = AnswerDialogKey(*form, KeyFromQt(AEvent->key())); });
        // The accelerators are tried only when Enter or Escape found no button, so one key press
        // never clicks two.
        if (auto* button = answered ? nullptr : ButtonOfMnemonic(*this, *AEvent)) {
            button->click();
            answered = true;
        }
        AEvent->setAccepted(answered);
    }
};

TPeerSetup MakeFormWidget()
{
    // The outer widget is the window and the inner one holds the controls. The zero margins let
    // the client area fill what the layout gives it.
    auto* widget = new TFormWidget;
    auto* client = new QWidget;
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins({});
    layout->addWidget(client);
    return {widget, client, FormMargin, true};
}

// Links the tab stops depth first, a container's children coming before its next sibling.
// APrevious is a reference, so the chain runs on across the levels: A with children A1 and A2,
// then B, gives A, A1, A2, B.
void ChainTabStops(const TWinControl& AParent, QWidget*& APrevious)
{
    std::vector<TWinControl*> children;
    for (auto* control : AParent.Controls())
        if (auto* child = dynamic_cast<TWinControl*>(control))
            children.push_back(child);
    // A stable sort keeps controls with equal TabOrder in the order of Controls().
    std::ranges::stable_sort(children, {}, &TWinControl::TabOrder);
    for (const auto* child : children) {
        auto* widget = child->Peer().Focus;
        // Qt links only widgets of the same window, so a child that lives in another window is
        // passed over.
        if (child->TabStop() && widget->window() == WidgetOf(AParent).window()) {
            if (APrevious)
                QWidget::setTabOrder(APrevious, widget);
            else if (!widget->window()->focusWidget() && child->CanFocus())
                widget->setFocus();
            // The chain starts at the first stop that can take the focus. Later stops are linked
            // even if they can't at the moment, so they have their place once they can.
            if (APrevious || child->CanFocus())
                APrevious = widget;
        }
        ChainTabStops(*child, APrevious);
    }
}

/// ASize, with what is missing or too small taken from the layout.
QSize FittedSize(QWidget& AWindow, QSize ASize)
{
    // The style can change fonts and margins, so it has to be applied before the size hints are
    // read.
    AWindow.ensurePolished();
    const auto hint = AWindow.sizeHint();
    // A width of 0 takes the hint, and the minimum hint holds in either case. With a hint of 250
    // by 180 and nothing that wraps, a request of 300 by 0 becomes 300 by 180.
    const int width = std::max(ASize.width() > 0 ? ASize.width() : hint.width(), AWindow.minimumSizeHint().width());
    // Wrapped text needs more height the narrower it gets, so the height is worked out for the
    // width just chosen.
    const bool wraps = AWindow.hasHeightForWidth();
    const int wanted = wraps ? AWindow.heightForWidth(width) : hint.height();
    const int needed = wraps && AWindow.layout() ? AWindow.layout()->totalMinimumHeightForWidth(width) : 0;
    const QSize size(width, std::max(ASize.height() > 0 ? ASize.height() : wanted, needed));
    // The work area is applied last and so wins over the minimum of 160 by 40.
    return size.expandedTo({160, 40}).boundedTo(ToQt(Screen::WorkArea(FromQt(AWindow.pos()))).size());
}

} // namespace

std::vector<TForm*> Screen::Forms()
{
    return AllForms;
}

bool RouteFormEvent(TForm& AForm, QEvent& AEvent)
{
    if (AEvent.type() == QEvent::Close) {
        // An accepted close event would let Qt hide the window by itself; Close() decides instead.
        // Only a close that comes from the window system can be refused by the fence.
        AEvent.ignore();
        if (!AEvent.spontaneous() || !TModalFence::RefusesClose(WidgetOf(AForm)))
            AForm.Close();
        return true;
    }
    if (AEvent.type() == QEvent::WindowActivate) {
        std::erase(AllForms, &AForm);
        AllForms.insert(AllForms.begin(), &AForm);
        WindowMirror::Raise(AForm.Handle());
        Fire(AForm.OnActivate);
    } else if (AEvent.type() == QEvent::WindowDeactivate) {
        Fire(AForm.OnDeactivate);
    }
    return false;
}

TForm::TForm(TComponent* AOwner) : TForm(AOwner, MakeFormWidget()) {}

TForm::TForm(TComponent* AOwner, const TPeerSetup& ASetup) : TWinControl(AOwner, ASetup)
{
    Peer().IsWindow = true;
    // The qualified call records the hidden state without running the form's own SetVisible and
    // its events.
    TControl::SetVisible(false);
    AllForms.push_back(this);
}

TForm::~TForm()
{
    // Taken out first, so that nothing run by the steps below finds a dying form in the list. The
    // window is hidden before its children go.
    std::erase(AllForms, this);
    MarkDestroying();
    if (Peer().Widget)
        Peer().Widget->hide();
    ReleaseChildren();
    // The loop in ShowModal has to wake up to notice that the form is gone.
    if (FModal)
        WakeMessageLoop();
}

void TForm::SetText(const std::string& AText)
{
    TControl::SetText(AText);
    WidgetOf(*this).setWindowTitle(ToQt(AText));
}

TRect TForm::FrameRect() const
{
    return FromQt(WidgetOf(*this).frameGeometry());
}

// The first match wins: the active modal window, the popup parent, the window in which the owner
// sits, then the main form. The result is null for the main form itself.
TForm* TForm::OwnerForm() const
{
    for (auto* form : AllForms)
        if (form != this && form->Peer().Handle == WindowRegistry::ActiveModalWindow())
            return form;
    if (FPopupParent && FPopupParent != this && FPopupParent->Showing())
        return FPopupParent.Get();
    if (const auto* owner = dynamic_cast<TControl*>(Owner()))
        if (auto* form = dynamic_cast<TForm*>(ControlOf(WidgetOf(*owner).window()));
            form && form != this && form->Showing())
            return form;
    auto* main = Application().MainForm();
    return main != this ? main : nullptr;
}

void TForm::PrepareWindow()
{
    auto& widget = WidgetOf(*this);
    FAbove = Standalone || Application().MainForm() == this ? nullptr : OwnerForm();
    const auto flags = FrameFlags(FBorderStyle, FModal);
    // Qt completes flags without the customising hint by itself, so only their type can be compared.
    const bool customised = flags.testFlag(Qt::CustomizeWindowHint);
    // setWindowFlags hides a window and may rebuild it, so it is called only where the flags
    // differ or can't be compared.
    if (customised ? widget.windowFlags() != flags
                   : widget.windowType() != (flags & Qt::WindowType_Mask).toInt() ||
                         widget.windowFlags().testFlag(Qt::CustomizeWindowHint) || FBorderStyle == bsNone)
        widget.setWindowFlags(flags);
    widget.setWindowModality(FModal && !TModalFence::Guards(*this) ? Qt::ApplicationModal : Qt::NonModal);
    OrderTabStops();
    // Placed on the first showing only, so a form that is hidden and shown again stays where the
    // user left it.
    if (!std::exchange(FPlaced, true)) {
        const TWindowResize resize(Peer());
        PlaceWindow();
    }
    PinWindowSize(Peer(), !UserSizeable(FBorderStyle));
    // Creates the native window; without it windowHandle() could still be null in the lines below.
    widget.winId();
    auto* above = TModalFence::StaysAbove(*this);
    widget.windowHandle()->setTransientParent(above ? above : FAbove ? WidgetOf(*FAbove).windowHandle() : nullptr);
}

void TForm::PlaceWindow()
{
    auto& widget = WidgetOf(*this);
    widget.resize(FittedSize(
        widget, widget.testAttribute(Qt::WA_Resized) ? widget.size() : QSize(FWantedSize.Width, FWantedSize.Height)));
    // These positions leave the place to the form or the system, and a window that was moved
    // explicitly stays put.
    if (Position == poDesigned || Position == poDefault || Position == poDefaultPosOnly ||
        Position == poDefaultSizeOnly || widget.testAttribute(Qt::WA_Moved))
        return;
    const TForm* anchor = Position == poOwnerFormCenter  ? FAbove.Get()
                          : Position == poMainFormCenter ? Application().MainForm()
                                                         : nullptr;
    const auto center = (anchor && anchor->Showing() ? anchor->ScreenRect() : Screen::WorkArea()).CenterPoint();
    const auto area = Screen::WorkArea(center);
    // The outer max keeps the top left corner in view even if the window exceeds the area. With an
    // area from 0 to 1000, a width of 400 and a centre at 900, the left edge is min(700, 600) =
    // 600.
    widget.move(std::max(area.Left, std::min(center.X - Width() / 2, area.Right - Width())),
                std::max(area.Top, std::min(center.Y - Height() / 2, area.Bottom - Height())));
}

void TForm::SetVisible(bool AValue)
{
    const TComponentRef self(this);
    auto& widget = WidgetOf(*this);
    if (AValue && !Visible()) {
        Peer().EnsureCreated();
        // OnShow runs before the window is prepared, so a size or border that the handler sets
        // still counts.
        DoShow();
        if (self && widget.isWindow())
            PrepareWindow();
    } else if (!AValue && Visible()) {
        DoHide();
    }
    if (!self)
        return;
    TControl::SetVisible(AValue);
    if (AValue && widget.isWindow()) {
        BringToFront();
        widget.activateWindow();
    }
    // Hiding a modal form in code must supply a result, or ShowModal would go on waiting.
    if (!AValue && FModal && FModalResult == mrNone)
        SetModalResult(mrCancel);
}

TModalResult TForm::ShowModal()
{
    if (Visible() || FModal)
        throw EInvalidOpException("Cannot make a visible window modal");
    if (Application().Terminated())
        return mrCancel;
    const TComponentRef self(this);
    const TComponentRef before(Screen::ActiveForm());
    FModal = true;
    FModalResult = mrNone;
    WindowMirror::BeginModal(Handle());
    const auto fence = TModalFence::For(*this);
    // Runs on every way out, exceptions included. The handle is copied because the form may be
    // gone by then, and FModal is cleared before Hide so that SetVisible doesn't set a result of
    // its own.
    const TScopeGuard endModal([self, before, handle = Handle()] {
        if (self) {
            self->FModal = false;
            Guarded([&] { self->Hide(); });
        }
        WindowMirror::EndModal(handle);
        if (before && before->Showing())
            WidgetOf(*before).activateWindow();
    });
    Show();
    Application().RunUntil([&] { return !self || self->MayEndModal(); });
    // self is tested first, as FModalResult can't be read once the form is destroyed.
    return self && FModalResult != mrNone && !Application().Terminated() ? FModalResult : mrCancel;
}

// Called by the loop in ShowModal to test whether it may stop. A form that is already hidden ends
// without questions; a visible one goes through CloseQuery and DoClose.
bool TForm::MayEndModal()
{
    if (FModalResult == mrNone)
        return false;
    auto action = Visible() ? caNone : caHide;
    Guarded([&] {
        if (action == caNone && CloseQuery()) {
            action = caHide;
            DoClose(action);
        }
    });
    // A refusal clears the result, so the loop goes on until a new one is set.
    if (action == caNone)
        FModalResult = mrNone;
    else if (action == caFree)
        Release();
    return action != caNone;
}

void TForm::SetModalResult(TModalResult AValue)
{
    FModalResult = AValue;
    WakeMessageLoop();
}

void TForm::Close()
{
    // A modal form only gets its result here; MayEndModal asks CloseQuery later, so the question
    // is not put twice.
    if (FModal)
        return SetModalResult(mrCancel);
    const TComponentRef self(this);
    if (!CloseQuery() || !self)
        return;
    auto action = caHide;
    DoClose(action);
    if (!self || action == caNone)
        return;
    // Closing the main form ends the application, whichever action other than caNone was chosen.
    if (Application().MainForm() == this)
        Application().Terminate();
    else if (action == caFree)
        Release();
    else
        Hide();
}

bool TForm::CloseQuery()
{
    // Without a handler the answer stays true and the form may close.
    bool canClose = true;
    Fire(OnCloseQuery, canClose);
    return canClose;
}

void TForm::Release()
{
    Hide();
    // The caller may be one of the form's own event handlers, so the deletion waits until that has
    // returned.
    Defer(*this, [this] { delete this; });
}

void TForm::DoShow()
{
    Fire(OnShow);
}

void TForm::DoHide()
{
    Fire(OnHide);
}

void TForm::DoClose(TCloseAction& AAction)
{
    Fire(OnClose, AAction);
}

void TForm::SetClientSize(int AWidth, int AHeight)
{
    auto& widget = WidgetOf(*this);
    // The wanted height includes the menu bar, which lies inside the widget: 300 with a bar of 20
    // is kept as 320. A height of 0 leaves it to the layout.
    FWantedSize = {AWidth, AHeight > 0 ? AHeight + MenuBarHeight(widget) : 0};
    const TWindowResize resize(Peer());
    if (AWidth > 0 && AHeight > 0) {
        widget.resize(FWantedSize.Width, FWantedSize.Height);
        // Before the first showing nothing needs fitting, as PlaceWindow reads FWantedSize then.
        Peer().Resized();
    } else if (FPlaced)
        FitToContent();
}

void TForm::FitToContent()
{
    auto& widget = WidgetOf(*this);
    // Pending layout requests are delivered first, or the hints would still describe the old
    // content.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const TWindowResize resize(Peer());
    if (widget.layout())
        widget.layout()->activate();
    // The height of 0 makes FittedSize work it out anew, while a wanted width is kept.
    widget.resize(FittedSize(widget, {FWantedSize.Width, 0}));
}

void TForm::SetBorderStyle(TFormBorderStyle AValue)
{
    FBorderStyle = AValue;
    Mirror();
}

TWindowState TForm::WindowState() const
{
    const auto& widget = WidgetOf(*this);
    // A minimised window can still carry the maximised state in Qt, so minimised is tested first.
    return widget.isMinimized() ? wsMinimized : widget.isMaximized() ? wsMaximized : wsNormal;
}

void TForm::SetWindowState(TWindowState AValue)
{
    // Indexed by AValue, so the order has to match TWindowState.
    constexpr Qt::WindowState states[] = {Qt::WindowNoState, Qt::WindowMinimized, Qt::WindowMaximized};
    WidgetOf(*this).setWindowState(states[AValue]);
}

void TForm::SetIcon(const TBitmap& AIcon)
{
    WidgetOf(*this).setWindowIcon(QPixmap::fromImage(ToQt(AIcon)));
}

TMainMenu* TForm::Menu() const
{
    return dynamic_cast<TMainMenu*>(FMenu.Get());
}

void TForm::SetMenu(TMainMenu* AMenu)
{
    // A stored form gives its client size before its menu: the menu bar adds to the window and takes nothing from
    // the client area, or each reading of the form would make it smaller.
    auto& widget = WidgetOf(*this);
    // Worked out with the old bar still in place. A wanted height of 320 with a bar of 20 gives
    // 300, and a new bar of 24 then makes it 324.
    const int clientHeight = FWantedSize.Height > 0 ? FWantedSize.Height - MenuBarHeight(widget) : 0;
    FMenu = AMenu;
    SetMenuBar(widget, AMenu);
    if (clientHeight > 0)
        SetClientSize(FWantedSize.Width, clientHeight);
}

void TForm::OrderTabStops()
{
    QWidget* previous = nullptr;
    ChainTabStops(*this, previous);
}

TWinControl* TForm::ActiveControl() const
{
    return dynamic_cast<TWinControl*>(ControlOf(WidgetOf(*this).focusWidget()));
}

void TForm::SetActiveControl(TWinControl* AControl)
{
    // Null is ignored and leaves the focus where it is.
    if (AControl)
        AControl->SetFocus();
}

bool TForm::Active() const
{
    return WidgetOf(*this).isActiveWindow();
}

void TForm::Describe(TWindowInfo& AInfo) const
{
    TWinControl::Describe(AInfo);
    AInfo.Role = wrForm;
    // An owner that is being destroyed is reported as 0, so its handle is not passed on.
    if (!Parent())
        AInfo.Owner = FAbove && !FAbove->Destroying() ? FAbove->Peer().Handle : 0;
    AInfo.ToolWindow = FBorderStyle == bsToolWindow || FBorderStyle == bsSizeToolWin;
}

// Unlike a form, a frame has one plain widget, with no separate client widget and no margin.
TFrame::TFrame(TComponent* AOwner) : TWinControl(AOwner, {new QWidget, nullptr, 0, true}) {}

} // namespace Kelm
