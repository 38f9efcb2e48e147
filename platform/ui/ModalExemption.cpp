/*
 * Keeps exempt forms usable while another form is modal. TModalExemption registers a form;
 * TModalFence::For gathers the registered forms on show into a fence, which disables the rest,
 * notes the windows that must not close and filters application events until its destructor lifts
 * all this. The static queries read the two lists below, whose raw pointers the objects add and
 * remove themselves.
 */
#include "platform/ui/ModalExemption.h"

#include "platform/ui/Form.h"
#include "platform/ui/core/WindowMirror.h"
#include "platform/ui/qt/ModalFence.h"
#include "platform/ui/qt/Peer.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>

#include <algorithm>

namespace Kelm {
namespace {

std::vector<const TModalExemption*> Exemptions;
std::vector<const TModalFence*> Fences;

/// What a person reaches the form by: the form, or the pane that holds it, with its title and close box.
QWidget& ReachOf(const TForm& AForm)
{
    auto& widget = WidgetOf(AForm);
    auto* pane = qobject_cast<QDockWidget*>(widget.parentWidget());
    return pane ? *pane : widget;
}

/// Also across windows: a pane that floats is a window of its own, and still a child of the window it docks in, whose
/// state it shares (disabling that window disables the pane).
bool Descends(const QWidget& AWidget, const QWidget& AAncestor)
{
    for (const auto* widget = &AWidget; widget; widget = widget->parentWidget())
        if (widget == &AAncestor)
            return true;
    return false;
}

bool Contains(const std::vector<QPointer<QWidget>>& AWidgets, const QObject* AObject)
{
    return std::ranges::any_of(AWidgets, [&](const QPointer<QWidget>& AWidget) { return AWidget == AObject; });
}

} // namespace

TModalExemption::TModalExemption(TForm& AForm) : FForm(&AForm)
{
    Exemptions.push_back(this);
    WindowMirror::SetExempt(AForm.Handle(), true);
}

TModalExemption::~TModalExemption()
{
    std::erase(Exemptions, this);
    // The form may have gone first, and then there is no handle to reset.
    if (FForm)
        WindowMirror::SetExempt(FForm->Handle(), false);
}

TForm* TModalExemption::Form() const
{
    return FForm.Get();
}

// The choice is made once: a form exempted or shown after this call is not in the fence. Null
// means that no exempt form is on show, and no window is touched.
std::unique_ptr<TModalFence> TModalFence::For(const TForm& AModal)
{
    std::vector<QWidget*> reachable;
    for (const auto* exemption : Exemptions)
        if (const auto* form = exemption->Form(); form && form != &AModal && form->Showing())
            reachable.push_back(&ReachOf(*form));
    if (reachable.empty())
        return nullptr;
    return std::unique_ptr<TModalFence>(new TModalFence(AModal, reachable));
}

bool TModalFence::Guards(const TForm& AModal)
{
    return std::ranges::any_of(Fences, [&](const TModalFence* AFence) { return AFence->FModal == &AModal; });
}

// Judges by the state of the moment: a docked pane is no window and is passed over, but counts
// once it floats.
QWindow* TModalFence::StaysAbove(const TForm& AModal)
{
    for (const auto* fence : Fences)
        if (fence->FModal == &AModal)
            for (const auto& widget : fence->FReachable)
                if (widget && widget->isWindow() && widget->isVisible())
                    return widget->windowHandle();
    return nullptr;
}

bool TModalFence::RefusesClose(const QWidget& AWindow)
{
    return std::ranges::any_of(Fences,
                               [&](const TModalFence* AFence) { return Contains(AFence->FUnclosable, &AWindow); });
}

bool TModalFence::Confines(const TControl& AControl)
{
    return !Fences.empty() && std::ranges::any_of(Exemptions, [&](const TModalExemption* AExemption) {
        return AExemption->Form() == &AControl;
    });
}

TModalFence::TModalFence(const TForm& AModal, const std::vector<QWidget*>& AReachable) : FModal(&AModal)
{
    Fences.push_back(this);
    std::ranges::copy(AReachable, std::back_inserter(FReachable));
    const auto* modal = &WidgetOf(AModal);
    for (auto* window : QApplication::topLevelWidgets()) {
        const auto type = window->windowType();
        if (window == modal || !window->isVisible() || type == Qt::Popup || type == Qt::ToolTip)
            continue;
        // A pane P of main window M is inside M whether it is docked or floats, so M is never
        // disabled as a whole, only the children around P. A floating P is also a top-level
        // window, finds itself in this list and is left alone.
        std::vector<QWidget*> inside;
        std::ranges::copy_if(AReachable, std::back_inserter(inside),
                             [&](const QWidget* AWidget) { return Descends(*AWidget, *window); });
        if (std::ranges::count(inside, window) > 0)
            continue;
        FUnclosable.emplace_back(window);
        if (inside.empty())
            KeepOut(*window);
        else
            KeepOutAround(*window, inside);
    }
    // A form hears of its close before any filter does (RouteFormEvent); this is for the other windows.
    qApp->installEventFilter(this);
}

TModalFence::~TModalFence()
{
    std::erase(Fences, this);
    for (const auto& widget : FDisabled) {
        if (!widget)
            continue;
        // A control that was disabled meanwhile stays so.
        const auto* control = ControlOf(widget);
        // If the widget is not the control's own, the control's Enabled does not decide, and the
        // widget is enabled again.
        if (!control || &WidgetOf(*control) != widget || control->Enabled())
            widget->setEnabled(true);
    }
}

bool TModalFence::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if (AEvent->type() != QEvent::Close || !AEvent->spontaneous() || !Contains(FUnclosable, AWatched))
        return false;
    // A close event starts out accepted, so swallowing it without this would still close the
    // window.
    AEvent->ignore();
    return true;
}

// Records only what it disables itself. What was disabled before, by the program or an outer
// fence, stays off the list, so the destructor does not enable it.
void TModalFence::KeepOut(QWidget& AWidget)
{
    if (!AWidget.isEnabled())
        return;
    AWidget.setEnabled(false);
    FDisabled.emplace_back(&AWidget);
}

// Goes down only the branches that lead to a reachable widget and disables the others at their
// top. If M holds A and B, and A holds C and the reachable P, then B and C are disabled. Child
// windows are skipped because the constructor meets the visible ones among the top-level widgets.
void TModalFence::KeepOutAround(QWidget& AParent, const std::vector<QWidget*>& AReachable)
{
    for (auto* child : AParent.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow() || std::ranges::count(AReachable, child) > 0)
            continue;
        if (std::ranges::any_of(AReachable, [&](const QWidget* AWidget) { return Descends(*AWidget, *child); }))
            KeepOutAround(*child, AReachable);
        else
            KeepOut(*child);
    }
}

} // namespace Kelm
