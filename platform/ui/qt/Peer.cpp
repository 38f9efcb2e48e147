#include "platform/ui/qt/Peer.h"

#include "platform/ui/Actions.h"
#include "platform/ui/core/WindowMirror.h"

#include <QFont>
#include <QLayout>
#include <unordered_map>

namespace Kelm {
namespace {

std::unordered_map<const QWidget*, TControl*> ControlsByWidget;
std::unordered_map<TWindowHandle, TControl*> ControlsByHandle;
std::vector<QPointer<QWidget>> Dispatching;
std::vector<QPointer<QWidget>> Disposed;

/// The form that a designer shows takes its own stored size wherever the designer puts it, whatever its alignment or
/// anchors say: those are for the parent that the running program gives it.
bool IsDesignedRoot(const TControl& AControl)
{
    return !AControl.Owner() && AControl.ComponentState().Has(csDesigning);
}

/// Handlers may free controls while the list is walked.
void ForEachControl(const std::function<void(TControl&)>& AVisit)
{
    std::vector<TWindowHandle> handles;
    for (const auto& entry : ControlsByHandle)
        handles.push_back(entry.first);
    for (const auto handle : handles)
        if (const auto found = ControlsByHandle.find(handle);
            found != ControlsByHandle.end() && !found->second->Destroying())
            Guarded([&] { AVisit(*found->second); });
}

class TControlFont : public TFont
{
public:
    explicit TControlFont(TControl& AControl) : FControl(AControl) {}
    std::string ClassName() const override { return "TFont"; }
    void PropertyWritten() override { FControl.SetFont(*this); }

private:
    TControl& FControl;
};

/// Moves the two ends of one dimension when the parent has grown by AGrowth.
void FollowAnchors(int& ANear, int& AFar, bool ANearAnchored, bool AFarAnchored, int AGrowth)
{
    if (!AFarAnchored)
        return;
    AFar += AGrowth;
    if (!ANearAnchored)
        ANear += AGrowth;
}

/// What an aligned child takes across its strip: its size, at least what it needs, at most what it may have.
QSize StripSize(const QWidget& AChild)
{
    // An explicit minimum stands in for the hint, as it does in Qt's own layouts.
    auto minimum = AChild.minimumSizeHint();
    if (AChild.minimumWidth() > 0)
        minimum.setWidth(AChild.minimumWidth());
    if (AChild.minimumHeight() > 0)
        minimum.setHeight(AChild.minimumHeight());
    return AChild.size().expandedTo(minimum).boundedTo(AChild.maximumSize());
}

/// The visible children of one alignment in the order that they take their strips. A designed form stacks them as the
/// class library does, by their places: the one nearest the side that they share first, of two at one place the
/// earlier. Elsewhere they come in the order they were made.
std::vector<TControl*> InStripOrder(const TWinControl& AContainer, TAlign AAlign)
{
    std::vector<TControl*> aligned;
    for (auto* child : AContainer.Controls())
        if (child->Align() == AAlign && child->Visible() && !IsDesignedRoot(*child))
            aligned.push_back(child);
    if (!AContainer.ComponentState().Has(csDesigning))
        return aligned;
    const auto nearness = [AAlign](const TControl* AChild) {
        const auto bounds = AChild->BoundsRect();
        switch (AAlign) {
        case alTop:
            return bounds.Top;
        case alBottom:
            return -bounds.Bottom;
        case alLeft:
            return bounds.Left;
        case alRight:
            return -bounds.Right;
        default:
            return 0;
        }
    };
    std::ranges::stable_sort(aligned, {}, nearness);
    return aligned;
}

/// Cuts the child's strip off the free area.
TRect TakeStrip(TRect& AFree, TAlign AAlign, QSize ASize)
{
    TRect strip = AFree;
    if (AAlign == alTop)
        AFree.Top = strip.Bottom = strip.Top + ASize.height();
    else if (AAlign == alBottom)
        AFree.Bottom = strip.Top = strip.Bottom - ASize.height();
    else if (AAlign == alLeft)
        AFree.Left = strip.Right = strip.Left + ASize.width();
    else if (AAlign == alRight)
        AFree.Right = strip.Left = strip.Right - ASize.width();
    return strip;
}

/// The rectangle less the room of each side.
TRect Inside(TRect ARect, const TMargins& ARoom)
{
    ARect.Left += ARoom.Left;
    ARect.Top += ARoom.Top;
    ARect.Right = std::max(ARect.Left, ARect.Right - ARoom.Right);
    ARect.Bottom = std::max(ARect.Top, ARect.Bottom - ARoom.Bottom);
    return ARect;
}

} // namespace

// A control of a form in the designer keeps its tab stop for the form's sake, but would swallow every key.
QWidget* FirstTabStopIn(const QWidget& AContainer, const QWidget& AFrom)
{
    const auto takesTab = [&](const QWidget& AWidget) {
        const auto* control = ControlOf(&AWidget);
        return AContainer.isAncestorOf(&AWidget) && AWidget.isVisibleTo(&AContainer) && AWidget.isEnabled() &&
               (AWidget.focusPolicy() & Qt::TabFocus) != 0 && !(control && control->Designing());
    };
    for (auto* widget = AFrom.nextInFocusChain(); widget && widget != &AFrom; widget = widget->nextInFocusChain())
        if (takesTab(*widget))
            return widget;
    return nullptr;
}

bool IsHandlingEvent(const QWidget* AWidget)
{
    for (const auto& receiver : Dispatching)
        for (const QObject* object = receiver; object; object = object->parent())
            if (object == AWidget)
                return true;
    return false;
}

TDispatchScope::TDispatchScope(QWidget& AWidget)
{
    Dispatching.emplace_back(&AWidget);
}

TDispatchScope::~TDispatchScope()
{
    Dispatching.pop_back();
}

void DisposeWidget(QWidget* AWidget)
{
    if (!AWidget || !IsHandlingEvent(AWidget)) {
        delete AWidget;
        return;
    }
    AWidget->hide();
    if (!AWidget->isWindow())
        AWidget->setParent(nullptr);
    Disposed.emplace_back(AWidget);
}

void DeleteDisposedWidgets()
{
    for (const auto& widget : std::exchange(Disposed, {}))
        DisposeWidget(widget);
}

TControl* ControlOf(const QWidget* AWidget)
{
    for (; AWidget; AWidget = AWidget->isWindow() ? nullptr : AWidget->parentWidget())
        if (const auto found = ControlsByWidget.find(AWidget); found != ControlsByWidget.end())
            return found->second;
    return nullptr;
}

TWinControl* FindControl(TWindowHandle AHandle)
{
    const auto found = ControlsByHandle.find(AHandle);
    return found == ControlsByHandle.end() ? nullptr : dynamic_cast<TWinControl*>(found->second);
}

TControlPeer::TControlPeer(TControl& AControl, const TPeerSetup& ASetup)
    : Control(AControl), Widget(ASetup.Widget), Client(ASetup.Client ? ASetup.Client : ASetup.Widget),
      Handle(WindowMirror::Add()), Margin(ASetup.Margin), FClicksOnRelease(ASetup.ClicksOnRelease),
      FBorrowed(ASetup.Borrowed), FFilledItself(Client->autoFillBackground())
{
    ControlsByWidget[Widget] = &Control;
    ControlsByHandle[Handle] = &Control;
}

TControlPeer::~TControlPeer()
{
    EndDrag(false);
    WindowMirror::Remove(Handle);
    ControlsByHandle.erase(Handle);
    if (Widget)
        ControlsByWidget.erase(Widget);
    else // A container that placed the widget itself has deleted it.
        std::erase_if(ControlsByWidget, [this](const auto& entry) { return entry.second == &Control; });
    if (!FBorrowed)
        DisposeWidget(Widget);
}

void TControlPeer::Link(TWinControl* AParent)
{
    if (auto* old = std::exchange(Control.FParent, AParent)) {
        std::erase(old->FControls, &Control);
        old->RemoveControl(Control);
    }
    if (AParent)
        AParent->FControls.push_back(&Control);
    Mirror();
}

void TControlPeer::ApplyVisibility()
{
    const bool shown = Control.Visible() && !Control.Obscured();
    if (IsWindow || Widget->parentWidget() || !shown)
        Widget->setVisible(shown);
    else // It must not open as a window, but it shall appear with whatever widget takes it in.
        Widget->setAttribute(Qt::WA_WState_ExplicitShowHide, false);
}

void TControlPeer::EnsureCreated()
{
    if (!std::exchange(FCreated, true))
        Control.CreateWnd();
}

TFont& TControlPeer::PublishedFont()
{
    if (!FPublishedFont)
        FPublishedFont = std::make_unique<TControlFont>(Control);
    return *FPublishedFont = Control.Font();
}

void TControlPeer::DropFont()
{
    Font.reset();
    // Empty ones resolve nothing, so the widget takes its parent's again.
    Widget->setFont(QFont());
    ApplyPalette();
    Control.StyleChanged();
    Control.Invalidate();
}

void TControlPeer::ApplyPalette()
{
    QPalette palette;
    if (Control.Color() != clDefault)
        palette.setColor(Client->backgroundRole(), ToQt(Control.Color()));
    if (Font && Font->Color != clWindowText)
        for (const auto group : {QPalette::Active, QPalette::Inactive})
            for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
                palette.setColor(group, role, ToQt(Font->Color));
    Widget->setPalette(palette);
    Client->setAutoFillBackground(FFilledItself || Control.Color() != clDefault);
}

void TControlPeer::Restyle()
{
    if (Font)
        Widget->setFont(ToQt(*Font));
    if (Font || Control.Color() != clDefault || Client->autoFillBackground() != FFilledItself)
        ApplyPalette();
    Control.StyleChanged();
    Control.Invalidate();
}

void TControlPeer::RestyleAll()
{
    ForEachControl([](TControl& control) { control.Peer().Restyle(); });
}

void TControlPeer::UpdateShownActions()
{
    ForEachControl([](TControl& control) {
        if (auto* action = control.Action(); action && control.Showing())
            action->Update();
    });
}

void TControlPeer::ArrangeChildren()
{
    const auto* container = dynamic_cast<TWinControl*>(&Control);
    // While a stored form is read the children's places are not all there yet: they are arranged once it is read.
    if (!container || !Alive() || PlacesChildren || Client->layout() || container->ComponentState().Has(csLoading))
        return;
    auto free = container->AlignRect();
    // Sizes are provisional until the control has been shown.
    const auto before = FCreated ? std::exchange(FArrangedSize, free.Size()).value_or(free.Size()) : free.Size();
    for (auto* child : container->Controls()) {
        if (IsDesignedRoot(*child))
            continue;
        auto bounds = child->BoundsRect();
        const auto anchors = child->Anchors;
        FollowAnchors(bounds.Left, bounds.Right, anchors.Has(akLeft), anchors.Has(akRight),
                      free.Width() - before.Width);
        FollowAnchors(bounds.Top, bounds.Bottom, anchors.Has(akTop), anchors.Has(akBottom),
                      free.Height() - before.Height);
        if (child->Align() == alNone && bounds != child->BoundsRect()) {
            WidgetOf(*child).setGeometry(ToQt(bounds));
            child->Peer().Resized();
        }
    }
    free = Inside(free, container->Padding);
    for (const auto align : {alTop, alBottom, alLeft, alRight, alClient})
        for (auto* child : InStripOrder(*container, align)) {
            auto& widget = WidgetOf(*child);
            const auto margins = child->AlignWithMargins() ? child->Margins : TMargins(0);
            const auto size = StripSize(widget) + QSize(margins.Left + margins.Right, margins.Top + margins.Bottom);
            widget.setGeometry(ToQt(Inside(TakeStrip(free, align, size), margins)));
            child->Peer().Resized();
        }
}

void TControlPeer::Resized()
{
    // A widget off the screen hears of its new size only when it is shown. Until then what is aligned in it is
    // placed at once, so that a designed form's controls tell their real bounds before the form is shown.
    if (Widget->isVisible())
        return;
    ArrangeChildren();
    if (auto* container = dynamic_cast<TWinControl*>(&Control))
        container->ResizedOffScreen();
}

} // namespace Kelm
