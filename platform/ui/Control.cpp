#include "platform/ui/Control.h"

#include "platform/runtime/Unicode.h"
#include "platform/ui/ActionLink.h"
#include "platform/ui/Form.h"
#include "platform/ui/Hints.h"
#include "platform/ui/Menus.h"
#include "platform/ui/core/ClassInfo.h"
#include "platform/ui/core/Errors.h"
#include "platform/ui/core/WindowMirror.h"
#include "platform/ui/qt/DevicePixels.h"
#include "platform/ui/qt/MenuWidgets.h"
#include "platform/ui/qt/OnScreen.h"
#include "platform/ui/qt/Peer.h"
#include "platform/ui/qt/WindowFrame.h"

#include <QApplication>
#include <QScrollArea>
#include <algorithm>
#include <functional>
#include <limits>

namespace Kelm {
namespace {

constexpr std::size_t MirroredTextLimit = 8192;

void ChangeFont(TControl& AControl, const std::function<void(TFont&)>& AChange)
{
    auto font = AControl.Font();
    AChange(font);
    AControl.SetFont(font);
}

void ArrangeSiblings(const TControl& AControl)
{
    if (AControl.Parent() && AControl.Align() != alNone)
        AControl.Parent()->Peer().ArrangeChildren();
}

/// A change that a designer makes, as against one that reading a stored form makes.
bool IsDesignerChange(const TControl& AControl)
{
    const auto state = AControl.ComponentState();
    return state.Has(csDesigning) && !state.Has(csLoading);
}

/// The designed windowed controls beside AControl in AParent. A designer's own control that lies over the form, such
/// as its glass, is not designed and takes no place in the tab order.
std::vector<TWinControl*> DesignedSiblings(const TWinControl& AParent, const TWinControl& AControl)
{
    std::vector<TWinControl*> siblings;
    for (auto* sibling : AParent.Controls())
        if (auto* windowed = dynamic_cast<TWinControl*>(sibling);
            windowed && windowed != &AControl && windowed->ComponentState().Has(csDesigning) && windowed->InTabOrder())
            siblings.push_back(windowed);
    return siblings;
}

} // namespace

void TWinControl::SetTabOrder(int AValue)
{
    const auto* parent = Parent();
    // One without a place among its siblings' tab orders (an image) moves none of them.
    if (!parent || !ComponentState().Has(csDesigning) || !InTabOrder()) {
        TabOrder = AValue;
        return;
    }
    if (ComponentState().Has(csLoading)) {
        FStoredTabOrder = AValue;
        return;
    }
    const auto siblings = DesignedSiblings(*parent, *this);
    // A place beyond the last is the last, as the class library takes it.
    const int to = std::clamp(AValue, 0, static_cast<int>(siblings.size()));
    const int from = TabOrder;
    for (auto* sibling : siblings)
        if (to < from && sibling->TabOrder >= to && sibling->TabOrder < from)
            ++sibling->TabOrder;
        else if (to > from && sibling->TabOrder > from && sibling->TabOrder <= to)
            --sibling->TabOrder;
    TabOrder = to;
}

void TWinControl::Loaded()
{
    TControl::Loaded();
    TakeOpenTabPlaces();
    // The children stand in the order they were read; each stored place takes its child there, the last one read
    // winning a place that two claim, and one given no place or a place beyond the end keeps what is left.
    std::vector<TWinControl*> order;
    for (auto* control : FControls)
        if (auto* windowed = dynamic_cast<TWinControl*>(control);
            windowed && windowed->ComponentState().Has(csDesigning) && windowed->InTabOrder())
            order.push_back(windowed);
    std::vector<TWinControl*> places(order.size());
    for (auto* child : order)
        if (const auto stored = std::exchange(child->FStoredTabOrder, std::nullopt);
            stored && *stored >= 0 && static_cast<std::size_t>(*stored) < places.size())
            places[static_cast<std::size_t>(*stored)] = child;
    std::ranges::stable_sort(order, {}, &TWinControl::TabOrder);
    for (std::size_t i = 0; i < places.size(); ++i)
        if (places[i]) {
            std::erase(order, places[i]);
            order.insert(order.begin() + static_cast<std::ptrdiff_t>(i), places[i]);
        }
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i]->TabOrder = static_cast<int>(i);
}

// Stored tab orders that reach beyond the children that have a place count windows whose class does not publish
// its tab order (a cool bar, an action bar): the first children that may be such take those places.
void TWinControl::TakeOpenTabPlaces()
{
    const auto designed = [](TControl* AControl) {
        auto* windowed = dynamic_cast<TWinControl*>(AControl);
        return windowed && windowed->ComponentState().Has(csDesigning) ? windowed : nullptr;
    };
    int placed = 0;
    int highest = -1;
    for (auto* control : FControls)
        if (auto* windowed = designed(control); windowed && windowed->InTabOrder()) {
            ++placed;
            highest = std::max(highest, windowed->FStoredTabOrder.value_or(-1));
        }
    int open = highest + 1 - placed;
    std::vector<TWinControl*> taken;
    for (auto* control : FControls) {
        auto* windowed = designed(control);
        if (!windowed)
            continue;
        if (!windowed->InTabOrder() && open > 0 && windowed->TakeOpenTabPlace()) {
            --open;
            taken.push_back(windowed);
        } else if (windowed->InTabOrder()) {
            // Each stands where it was read among the others, which keep the places that they were given so far.
            for (auto* taker : std::exchange(taken, {}))
                taker->TabOrder = windowed->TabOrder;
        }
    }
    for (auto* taker : taken)
        taker->TabOrder = std::numeric_limits<int>::max();
}

void TWinControl::SetLoading(bool AValue)
{
    const bool ended = ComponentState().Has(csLoading) && !AValue;
    TControl::SetLoading(AValue);
    if (ended)
        Peer().ArrangeChildren();
}

TControl::TControl(TComponent* AOwner, const TPeerSetup& ASetup)
    : TComponent(AOwner), FPeer(std::make_unique<TControlPeer>(*this, ASetup))
{
    Margins.OnChanged = [this] { ArrangeParent(); };
}

TControl::~TControl()
{
    DestroyComponents();
    FPeer->Link(nullptr);
}

void TControl::SetName(const std::string& AName)
{
    // In a designer a control with a caption is captioned with its name ("Button1") and keeps following its name
    // while the two agree, so that a renamed button shows its new name until it is given a caption of its own.
    const bool captionFollows = IsDesignerChange(*this) && ClassInfo().FindProperty("Caption") && Caption() == Name();
    TComponent::SetName(AName);
    if (captionFollows)
        SetCaption(AName);
    Mirror();
}

void TControl::SetParent(TWinControl* AParent)
{
    if (AParent == FParent)
        return;
    if (const auto* container = dynamic_cast<TWinControl*>(this); container && container->ContainsControl(AParent))
        throw EComponentError("A control cannot have itself as its parent");
    FPeer->Link(AParent);
    if (!FPeer->Widget)
        return;
    if (AParent)
        AParent->InsertControl(*this);
    else
        FPeer->Widget->setParent(nullptr);
    // Also while a stored form is read: a control that it gives no place in the tab order is last.
    if (auto* windowed = dynamic_cast<TWinControl*>(this);
        windowed && AParent && ComponentState().Has(csDesigning) && windowed->InTabOrder())
        windowed->TabOrder = static_cast<int>(DesignedSiblings(*AParent, *windowed).size());
    if (!AParent && FPeer->IsWindow)
        FVisible = false;
    FPeer->ApplyVisibility();
    ArrangeSiblings(*this);
}

// The controls come first and what the form owns without a parent after them, as the IDE stores a form.
void TWinControl::GetChildren(const std::function<void(TComponent&)>& AProc, const TComponent& ARoot) const
{
    const TComponent* owner = ComponentState().Has(csInline) ? this : &ARoot;
    for (auto* control : std::vector(FControls))
        if (control->Owner() == owner)
            AProc(*control);
    TControl::GetChildren(AProc, ARoot);
}

void TWinControl::SetChildOrder(TComponent& AChild, int AOrder)
{
    const auto found = std::ranges::find(FControls, &AChild);
    if (found == FControls.end())
        return;
    auto* child = *found;
    FControls.erase(found);
    // The class library counts the place among the siblings that are windows as the child is, or that are not: it
    // keeps the two apart, and a stored form lists those that are not first. A window's place counts from the first
    // child, so the others come off it.
    const auto windowed = [](const TControl* AControl) {
        const auto* control = dynamic_cast<const TWinControl*>(AControl);
        return control && control->InTabOrder();
    };
    if (windowed(child))
        AOrder = std::max(0, AOrder - static_cast<int>(std::ranges::count_if(FControls, std::not_fn(windowed))));
    auto place = FControls.end();
    int count = 0;
    for (auto at = FControls.begin(); at != FControls.end(); ++at)
        if (windowed(*at) == windowed(child)) {
            place = std::next(at);
            if (count++ == AOrder) {
                place = at;
                break;
            }
        }
    if (count == 0)
        place = windowed(child) ? FControls.end() : FControls.begin();
    if (place != FControls.end())
        WidgetOf(*child).stackUnder(&WidgetOf(**place));
    else
        WidgetOf(*child).raise();
    FControls.insert(place, child);
    FPeer->ArrangeChildren();
}

TComponent* TControl::GetParentComponent() const
{
    return FParent;
}

void TControl::SetParentComponent(TComponent* AParent)
{
    SetParent(ParentOfClass<TWinControl>(AParent));
}

TForm* TControl::ParentForm() const
{
    if (auto* form = dynamic_cast<TForm*>(const_cast<TControl*>(this)))
        return form;
    return FParent ? FParent->ParentForm() : nullptr;
}

std::string TControl::Text() const
{
    return FText;
}

void TControl::SetText(const std::string& AText)
{
    FText = AText;
    Mirror();
    Invalidate();
}

void TControl::SetVisible(bool AValue)
{
    FVisible = AValue;
    FPeer->ApplyVisibility();
    ArrangeSiblings(*this);
}

void TControl::SetObscured(bool AValue)
{
    if (std::exchange(FObscured, AValue) != AValue)
        FPeer->ApplyVisibility();
}

bool TControl::Showing() const
{
    return FPeer->Widget->isVisible();
}

bool TControl::OnScreen() const
{
    return IsOnScreen(*FPeer->Widget);
}

bool TControl::InReach() const
{
    return IsOnScreen(*FPeer->Widget, TReach::AfterScrolling);
}

void TControl::ScrollIntoView()
{
    for (auto* widget = FPeer->Widget->parentWidget(); widget && !widget->isWindow(); widget = widget->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(widget); area && area->widget())
            area->ensureWidgetVisible(FPeer->Widget, 0, 0);
}

bool TControl::IsHandlingEvent() const
{
    return Kelm::IsHandlingEvent(FPeer->Widget);
}

void TControl::SetEnabled(bool AValue)
{
    if (std::exchange(FEnabled, AValue) == AValue)
        return;
    FPeer->Widget->setEnabled(AValue);
    Mirror();
}

TRect TControl::BoundsRect() const
{
    return FromQt(FPeer->Widget->geometry());
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    const TWindowResize resize(*FPeer);
    FPeer->Widget->setGeometry(ALeft, ATop, AWidth, AHeight);
    FPeer->Resized();
    ArrangeSiblings(*this);
    Mirror();
}

void TControl::SetLeft(int AValue)
{
    FPeer->Widget->move(AValue, Top());
}

void TControl::SetTop(int AValue)
{
    FPeer->Widget->move(Left(), AValue);
}

void TControl::SetWidth(int AValue)
{
    const TWindowResize resize(*FPeer);
    FPeer->Widget->resize(AValue, Height());
    FPeer->Resized();
    ArrangeSiblings(*this);
}

void TControl::SetHeight(int AValue)
{
    const TWindowResize resize(*FPeer);
    FPeer->Widget->resize(Width(), AValue);
    FPeer->Resized();
    ArrangeSiblings(*this);
}

void TControl::SetMinSize(int AWidth, int AHeight)
{
    if (AWidth > 0)
        FPeer->Widget->setMinimumWidth(AWidth);
    if (AHeight > 0)
        FPeer->Widget->setMinimumHeight(AHeight);
}

void TControl::SetMaxSize(int AWidth, int AHeight)
{
    if (AWidth > 0)
        FPeer->Widget->setMaximumWidth(AWidth);
    if (AHeight > 0)
        FPeer->Widget->setMaximumHeight(AHeight);
}

void TControl::SetFixedSize(int AWidth, int AHeight)
{
    if (AWidth > 0)
        FPeer->Widget->setFixedWidth(AWidth);
    if (AHeight > 0)
        FPeer->Widget->setFixedHeight(AHeight);
}

void TControl::SetAlign(TAlign AValue)
{
    FAlign = AValue;
    ArrangeParent();
}

void TControl::SetAlignWithMargins(bool AValue)
{
    FAlignWithMargins = AValue;
    ArrangeParent();
}

void TControl::ArrangeParent()
{
    if (FParent)
        FParent->Peer().ArrangeChildren();
}

TRect TControl::ClientRect() const
{
    // Until it is shown, a widget passes no size on to the client area inside it; a form's menu bar lies above that.
    const auto& widget = *FPeer->Widget;
    if (widget.testAttribute(Qt::WA_PendingResizeEvent))
        return FromQt(widget.rect().adjusted(0, 0, 0, -MenuBarHeight(widget)));
    return FromQt(FPeer->Client->rect());
}

TPoint TControl::ClientToScreen(TPoint APoint) const
{
    return FromQt(FPeer->Client->mapToGlobal(ToQt(APoint)));
}

TPoint TControl::ScreenToClient(TPoint APoint) const
{
    return FromQt(FPeer->Client->mapFromGlobal(ToQt(APoint)));
}

TRect TControl::ScreenRect() const
{
    return TRect::At(FromQt(FPeer->Widget->mapToGlobal(QPoint())), BoundsRect().Size());
}

TRect TControl::DeviceScreenRect() const
{
    return ToDevicePixels(*FPeer->Widget, ToQt(ScreenRect()));
}

void TControl::BringToFront()
{
    FPeer->Widget->raise();
    WindowMirror::Raise(FPeer->Handle);
}

void TControl::SetColor(TColor AValue)
{
    FParentColor = false;
    if (std::exchange(FColor, AValue) != AValue)
        FPeer->Restyle();
}

void TControl::SetParentColor(bool AValue)
{
    // A form has no parent to follow, also where the designer shows it inside a box of its own: its colour stays.
    const bool follows = FParent && (FParent->ComponentState().Has(csDesigning) || !ComponentState().Has(csDesigning));
    if (AValue && follows)
        SetColor(clDefault);
    FParentColor = AValue;
}

TColor TControl::BackgroundColor() const
{
    if (FColor != clDefault && FColor != clNone)
        return FColor;
    return FParent ? FParent->BackgroundColor() : clBtnFace;
}

const TFont& TControl::Font() const
{
    static const TFont standard;
    return FPeer->Font ? *FPeer->Font : FParent ? FParent->Font() : standard;
}

bool TControl::ParentFont() const
{
    return !FPeer->Font;
}

void TControl::SetParentFont(bool AValue)
{
    if (AValue == ParentFont())
        return;
    if (AValue)
        FPeer->DropFont();
    else
        SetFont(Font());
}

void TControl::SetFont(const TFont& AFont)
{
    if (FPeer->Font == AFont)
        return;
    FPeer->Font = AFont;
    FPeer->Restyle();
}

void TControl::SetFontStyle(TFontStyles AStyle)
{
    ChangeFont(*this, [&](TFont& font) { font.Style = AStyle; });
}

void TControl::SetFontColor(TColor AColor)
{
    ChangeFont(*this, [&](TFont& font) { font.Color = AColor; });
}

void TControl::SetFontSize(int APoints)
{
    ChangeFont(*this, [&](TFont& font) { font.Size = APoints; });
}

void TControl::SetFontName(const std::string& AName)
{
    ChangeFont(*this, [&](TFont& font) { font.Name = AName; });
}

void TControl::SetCursor(TCursor AValue)
{
    if (std::exchange(FCursor, AValue) == AValue)
        return;
    if (AValue == crDefault)
        FPeer->Client->unsetCursor();
    else
        FPeer->Client->setCursor(CursorToQt(AValue));
}

bool TControl::ShowHint() const
{
    return FPeer->ShowHint ? *FPeer->ShowHint : !FParent || FParent->ShowHint();
}

void TControl::SetShowHint(bool AValue)
{
    FPeer->ShowHint = AValue;
}

bool TControl::ParentShowHint() const
{
    return !FPeer->ShowHint;
}

void TControl::SetParentShowHint(bool AValue)
{
    if (AValue)
        FPeer->ShowHint.reset();
    else
        FPeer->ShowHint = ShowHint();
}

TCustomHint* TControl::CustomHint() const
{
    auto* own = dynamic_cast<TCustomHint*>(FPeer->CustomHint.Get());
    return own || !FParent ? own : FParent->CustomHint();
}

void TControl::SetCustomHint(TCustomHint* AHint)
{
    FPeer->CustomHint = AHint;
}

TPopupMenu* TControl::PopupMenu() const
{
    return dynamic_cast<TPopupMenu*>(FPeer->PopupMenu.Get());
}

void TControl::SetPopupMenu(TPopupMenu* AMenu)
{
    FPeer->PopupMenu = AMenu;
}

TCustomAction* TControl::Action() const
{
    return dynamic_cast<TCustomAction*>(FPeer->Action.Get());
}

void TControl::SetAction(TCustomAction* AAction)
{
    FPeer->Action = AAction;
    FPeer->ActionFollower.Follow(*this, AAction);
}

void TControl::Click()
{
    if (OnClick)
        Fire(OnClick);
    else if (auto* action = Action())
        action->Execute();
}

void TControl::Invalidate()
{
    FPeer->Client->update();
}

void TControl::Repaint()
{
    FPeer->Client->repaint();
}

TBitmap TControl::Screenshot() const
{
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    return FromQt(FPeer->Widget->grab().toImage());
}

void TControl::BeginDrag()
{
    FPeer->BeginDrag();
}

bool TControl::Dragging() const
{
    return FPeer->Dragging();
}

void TControl::EndDrag(bool ADrop)
{
    FPeer->EndDrag(ADrop);
}

void TControl::DblClick()
{
    Fire(OnDblClick);
}

void TControl::MouseDown(TMouseEvent& AEvent)
{
    Fire(OnMouseDown, AEvent);
}

void TControl::MouseMove(TMouseEvent& AEvent)
{
    Fire(OnMouseMove, AEvent);
}

void TControl::MouseUp(TMouseEvent& AEvent)
{
    Fire(OnMouseUp, AEvent);
}

void TControl::MouseWheel(TMouseEvent& AEvent)
{
    Fire(OnMouseWheel, AEvent);
}

void TControl::MouseEnter()
{
    Fire(OnMouseEnter);
}

void TControl::MouseLeave()
{
    Fire(OnMouseLeave);
}

void TControl::Resize()
{
    Fire(OnResize);
}

bool TControl::DragOver(TControl& ASource, TPoint APos)
{
    return OnDragOver && OnDragOver(ASource, APos);
}

void TControl::DragDrop(TControl& ASource, TPoint APos)
{
    Fire(OnDragDrop, ASource, APos);
}

bool TControl::CanDragFrom(TPoint)
{
    return true;
}

TPopupMenu* TControl::ContextMenuAt(TPoint)
{
    for (const auto* control = this; control; control = control->FParent)
        if (auto* menu = control->PopupMenu())
            return menu;
    return nullptr;
}

void TControl::Describe(TWindowInfo& AInfo) const
{
    AInfo.Title = FText;
}

void TControl::Mirror() const
{
    if (Destroying() || !FPeer->Widget)
        return;
    // Readers of the registry meet the screen as the display server has it, in device pixels.
    const auto& widget = *FPeer->Widget;
    TWindowInfo info{.Handle = FPeer->Handle,
                     .ClassName = ClassName(),
                     .Name = Name(),
                     .Rect = DeviceScreenRect(),
                     .ClientRect = ToDevicePixels(widget, ToQt(TRect::At(ClientToScreen({}), ClientRect().Size()))),
                     .Visible = Showing(),
                     .Enabled = FEnabled,
                     .Minimized = FPeer->Widget->isMinimized(),
                     .Designing = Designing()};
    // A control that lies in a window of its own, apart from its parent's, as a pane floats, is a top-level window
    // that stays above its parent's.
    const bool apart = FParent && FPeer->Widget->window() != FParent->FPeer->Widget->window();
    if ((FPeer->Widget->isWindow() || apart) && QGuiApplication::platformName() == "xcb")
        info.NativeWindow = static_cast<std::uint32_t>(FPeer->Widget->window()->internalWinId());
    if (apart) {
        const TControl* root = FParent;
        while (root->FParent)
            root = root->FParent;
        info.Owner = root->FPeer->Handle;
    } else if (FParent) {
        const auto origin = FParent->DeviceScreenRect().TopLeft();
        info.Parent = FParent->FPeer->Handle;
        info.Rect = info.Rect.Moved(-origin.X, -origin.Y);
        info.ClientRect = info.ClientRect.Moved(-origin.X, -origin.Y);
    }
    Describe(info);
    if (info.Title.size() > MirroredTextLimit)
        info.Title = Utf16Left(info.Title, MirroredTextLimit);
    // Readers list a window as soon as it shows. It counts as shown only once all that it holds is shown too, and its
    // children, which may have mirrored themselves while it was still hidden, go first: so no reader finds a dialog
    // without its texts and buttons.
    if (FPeer->Widget->isWindow()) {
        info.Visible = info.Visible && FPeer->WindowShown;
        if (std::exchange(FPeer->MirroredVisible, info.Visible) != info.Visible && info.Visible)
            MirrorDescendants();
    }
    WindowMirror::Update(std::move(info));
}

void TControl::MirrorDescendants() const
{
    if (const auto* container = dynamic_cast<const TWinControl*>(this))
        for (const auto* child : container->Controls()) {
            child->Mirror();
            child->MirrorDescendants();
        }
}

TWinControl::TWinControl(TComponent* AOwner, const TPeerSetup& ASetup) : TControl(AOwner, ASetup)
{
    Padding.OnChanged = [this] { Peer().ArrangeChildren(); };
}

TWinControl::~TWinControl()
{
    ReleaseChildren();
}

void TWinControl::ReleaseChildren()
{
    DestroyComponents();
    while (!FControls.empty())
        FControls.back()->SetParent(nullptr);
}

TWindowHandle TWinControl::Handle() const
{
    Mirror();
    return FPeer->Handle;
}

bool TWinControl::ContainsControl(const TControl* AControl) const
{
    return AControl && (AControl == this || ContainsControl(AControl->Parent()));
}

void TWinControl::InsertControl(TControl& AChild)
{
    WidgetOf(AChild).setParent(FPeer->Client);
}

void TWinControl::RemoveControl(TControl&) {}

bool TWinControl::CanFocus() const
{
    const auto& widget = *FPeer->Widget;
    return widget.isEnabled() && (widget.isWindow() || widget.isVisibleTo(widget.window()));
}

bool TWinControl::Focused() const
{
    return ControlOf(QApplication::focusWidget()) == this;
}

void TWinControl::SetFocus()
{
    FPeer->Focus->setFocus();
}

bool TWinControl::SelectFirst()
{
    const auto& widget = *FPeer->Widget;
    auto* first = FirstTabStopIn(widget, widget);
    if (first)
        first->setFocus(Qt::TabFocusReason);
    return first != nullptr;
}

bool TWinControl::TabStop() const
{
    return (FPeer->Focus->focusPolicy() & Qt::TabFocus) != 0;
}

void TWinControl::SetTabStop(bool AValue)
{
    if (AValue != TabStop())
        FPeer->Focus->setFocusPolicy(AValue ? Qt::StrongFocus : Qt::ClickFocus);
}

void TWinControl::KeyDown(TKeyEvent& AEvent)
{
    Fire(OnKeyDown, AEvent);
}

void TWinControl::KeyUp(TKeyEvent& AEvent)
{
    Fire(OnKeyUp, AEvent);
}

void TWinControl::KeyPress(TKeyEvent& AEvent)
{
    Fire(OnKeyPress, AEvent);
}

void TWinControl::DoEnter()
{
    Fire(OnEnter);
}

void TWinControl::DoExit()
{
    Fire(OnExit);
}

TControl* FindControlAt(TPoint AScreenPoint)
{
    if (QApplication::activePopupWidget()) // An open menu or drop-down list has the mouse to itself.
        return nullptr;
    const auto point = ToQt(AScreenPoint);
    auto* window = QApplication::topLevelAt(point);
    // Hint windows are in the way but take no mouse, and off screen there is no stacking order to ask.
    if (auto* active = QApplication::activeWindow();
        active && active->geometry().contains(point) &&
        (!window || window->windowType() == Qt::ToolTip || QApplication::platformName() == "offscreen"))
        window = active;
    if (!window)
        return nullptr;
    const auto* child = window->childAt(window->mapFromGlobal(point));
    return ControlOf(child ? child : window);
}

} // namespace Kelm
