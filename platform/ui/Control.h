// TControl, the base of everything on screen, and TWinControl, which has a handle, takes the focus and holds other
// controls. Main thread only.
//
// The owner frees a control; the parent only shows it. An exception that leaves a handler called for the user's input
// goes to TApplication::HandleException; when code fired the event, it goes to that code.
#pragma once

#include "platform/ui/ActionLink.h"
#include "platform/ui/Font.h"
#include "platform/ui/Input.h"
#include "platform/ui/Layout.h"
#include "platform/ui/core/Component.h"

#include <optional>

namespace Kelm {

class TBitmap;
class TControlPeer;
class TCustomAction;
class TCustomHint;
class TForm;
class TPopupMenu;
class TWinControl;
struct TPeerSetup;
struct TWindowInfo;
using TWindowHandle = std::uint64_t;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
enum TAnchorKind { akLeft, akTop, akRight, akBottom };
using TAnchors = TEnumSet<TAnchorKind>;
enum TDragMode { dmManual, dmAutomatic };
TTypeInfo TypeInfoOf(TAlign);
TTypeInfo TypeInfoOf(TAnchors);
TTypeInfo TypeInfoOf(TDragMode);

/// A hint that is about to be shown. Listeners may change it; an empty text shows nothing.
struct THintInfo
{
    std::string Text;
    /// Client coordinates. Leaving CursorRect hides the hint, and resting elsewhere asks again.
    TPoint CursorPos;
    TRect CursorRect;
};

/// The room that an aligned control keeps free around it when AlignWithMargins is set, 3 pixels a side unless the
/// form says otherwise.
class TMargins : public TPersistent
{
public:
    KELM_PUBLISHED
    TMargins() = default;
    explicit TMargins(int AEach) : Left(AEach), Top(AEach), Right(AEach), Bottom(AEach) {}

    int Left = 3;
    int Top = 3;
    int Right = 3;
    int Bottom = 3;
    /// Told when a tool or a stored form writes a side, so that what it holds is laid out anew.
    std::function<void()> OnChanged;

    void PropertyWritten() override
    {
        if (OnChanged)
            OnChanged();
    }
};

/// The room inside a control's edges that the controls aligned in it leave free.
class TPadding : public TMargins
{
public:
    KELM_PUBLISHED
    TPadding() : TMargins(0) {}
};

class TControl : public TComponent
{
public:
    KELM_PUBLISHED
    ~TControl() override;
    void SetName(const std::string& AName) override;

    TWinControl* Parent() const { return FParent; }
    void SetParent(TWinControl* AParent);
    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override;
    /// Takes a window control or null.
    void SetParentComponent(TComponent* AParent) override;
    /// Whether a designer may put other controls into this one: forms, frames, panels, group boxes, pages.
    virtual bool AcceptsControls() const { return false; }
    /// The nearest form, which may be this control.
    TForm* ParentForm() const;

    /// Caption and text are one thing. In captions "&" marks the accelerator.
    virtual std::string Text() const;
    virtual void SetText(const std::string& AText);
    std::string Caption() const { return Text(); }
    void SetCaption(const std::string& ACaption) { SetText(ACaption); }

    bool Visible() const { return FVisible; }
    virtual void SetVisible(bool AValue);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    /// Visible with all its parents, and not on a page behind another: the sense of the class library, in which a
    /// control scrolled out of its box still shows. The window registry's sense of "visible".
    bool Showing() const;
    /// What a person sees of it: Showing, and some of it inside each of its parents (not scrolled out of a box's
    /// view, not beyond its window's edge), on the screen, in a window that is not minimised. The one sense of
    /// "shown" for the control tools and the accessibility bus.
    bool OnScreen() const;
    /// OnScreen once the boxes around it have scrolled it into view, as a person scrolls to reach it.
    bool InReach() const;
    /// Scrolls the boxes around it until it is in view, as far as they can.
    void ScrollIntoView();
    /// A container that shows one of its children at a time in one place, as the dock site's tabs do, keeps the
    /// others out of sight: they stay Visible but are not Showing, nor is anything in them.
    bool Obscured() const { return FObscured; }
    void SetObscured(bool AValue);
    /// An event is delivered to the control or to one inside it: what runs now was set off there.
    bool IsHandlingEvent() const;
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool AValue);

    /// Relative to the parent's client area; for a form on the screen. In a layout, the layout sets them.
    TRect BoundsRect() const;
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    int Left() const { return BoundsRect().Left; }
    int Top() const { return BoundsRect().Top; }
    int Width() const { return BoundsRect().Width(); }
    int Height() const { return BoundsRect().Height(); }
    void SetLeft(int AValue);
    void SetTop(int AValue);
    void SetWidth(int AValue);
    void SetHeight(int AValue);
    /// What layouts respect. 0 leaves that direction as it is.
    void SetMinSize(int AWidth, int AHeight);
    void SetMaxSize(int AWidth, int AHeight);
    void SetFixedSize(int AWidth, int AHeight);
    /// For a parent without a layout.
    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign AValue);
    TAnchors Anchors{akLeft, akTop};
    /// Aligned, the control keeps its Margins free around it.
    bool AlignWithMargins() const { return FAlignWithMargins; }
    void SetAlignWithMargins(bool AValue);
    TMargins Margins;

    TRect ClientRect() const;
    int ClientWidth() const { return ClientRect().Width(); }
    int ClientHeight() const { return ClientRect().Height(); }
    TPoint ClientToScreen(TPoint APoint) const;
    TPoint ScreenToClient(TPoint APoint) const;
    /// In the widgets' logical pixels, as the points above.
    TRect ScreenRect() const;
    /// The same place in device pixels, as the display server, its images, its input and other programs have it;
    /// under a display scale larger than ScreenRect. What the window registry and the tools give.
    TRect DeviceScreenRect() const;
    void BringToFront();

    /// clDefault leaves the background to the theme. A colour that is set is the control's own, so that it no
    /// longer follows its parent's: ParentColor is false then.
    TColor Color() const { return FColor; }
    void SetColor(TColor AValue);
    bool ParentColor() const { return FParentColor; }
    /// True gives the colour back to the parent's (clDefault); a form keeps its own.
    void SetParentColor(bool AValue);
    /// The colour that is really behind the control's content.
    TColor BackgroundColor() const;
    /// The parent's font until one is set.
    const TFont& Font() const;
    /// No font of its own has been set.
    bool ParentFont() const;
    /// True drops the control's own font, which then follows the parent's again; false keeps the one it shows.
    void SetParentFont(bool AValue);
    void SetFont(const TFont& AFont);
    void SetFontStyle(TFontStyles AStyle);
    void SetFontColor(TColor AColor);
    void SetFontSize(int APoints);
    void SetFontName(const std::string& AName);
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor AValue);

    const std::string& Hint() const { return FHint; }
    void SetHint(const std::string& AHint) { FHint = AHint; }
    /// Both follow the parent until they are set. Hints are on unless switched off.
    bool ShowHint() const;
    void SetShowHint(bool AValue);
    /// No ShowHint of its own has been set. True follows the parent's again; false keeps what it shows.
    bool ParentShowHint() const;
    void SetParentShowHint(bool AValue);
    TCustomHint* CustomHint() const;
    void SetCustomHint(TCustomHint* AHint);
    TPopupMenu* PopupMenu() const;
    void SetPopupMenu(TPopupMenu* AMenu);
    /// The control takes caption, hint and state from the action, and a click executes it.
    TCustomAction* Action() const;
    void SetAction(TCustomAction* AAction);
    bool StoresProperty(std::string_view AName) const override { return !ShowsItsAction(*this, AName); }

    /// Does what a click does.
    virtual void Click();
    /// Asks for painting; Repaint paints at once.
    void Invalidate();
    void Repaint();
    /// The control draws itself into a picture, also when covered or off screen.
    TBitmap Screenshot() const;

    /// With dmAutomatic, moving the mouse with the left button down drags the control's content.
    TDragMode DragMode = dmManual;
    void BeginDrag();
    bool Dragging() const;
    void EndDrag(bool ADrop);

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;
    TNotifyEvent OnResize;
    std::function<void(TMouseEvent&)> OnMouseDown;
    std::function<void(TMouseEvent&)> OnMouseMove;
    std::function<void(TMouseEvent&)> OnMouseUp;
    std::function<void(TMouseEvent&)> OnMouseWheel;
    /// Before the popup menu opens; Handled keeps it shut.
    std::function<void(TPoint APos, bool& AHandled)> OnContextPopup;
    /// On the target, in its client coordinates. OnDragOver says whether a drop is welcome.
    std::function<bool(TControl& ASource, TPoint APos)> OnDragOver;
    std::function<void(TControl& ASource, TPoint APos)> OnDragDrop;
    /// On the source, with the control that took the drop or null.
    std::function<void(TControl* ATarget)> OnEndDrag;

    /// For helpers that watch a control without taking its events.
    TSignal<TPoint> MouseMoved;
    /// The mouse entered (true) or left (false) this control or one inside it.
    TSignal<TControl&, bool> MouseCrossed;
    TSignal<THintInfo&> HintRequested;

    TControlPeer& Peer() const { return *FPeer; }

protected:
    TControl(TComponent* AOwner, const TPeerSetup& ASetup);

    /// Each of these fires its event.
    virtual void DblClick();
    virtual void MouseDown(TMouseEvent& AEvent);
    virtual void MouseMove(TMouseEvent& AEvent);
    virtual void MouseUp(TMouseEvent& AEvent);
    virtual void MouseWheel(TMouseEvent& AEvent);
    virtual void MouseEnter();
    virtual void MouseLeave();
    virtual void Resize();
    virtual bool DragOver(TControl& ASource, TPoint APos);
    virtual void DragDrop(TControl& ASource, TPoint APos);
    /// Whether pressing the mouse there can begin an automatic drag.
    virtual bool CanDragFrom(TPoint APos);
    /// The menu for a right click or the menu key; this one gives the nearest PopupMenu up the parents.
    virtual TPopupMenu* ContextMenuAt(TPoint APos);
    /// Where a context menu opened from the keyboard appears, in client coordinates, such as by the focused item;
    /// without one, at the caret or in the middle.
    virtual std::optional<TPoint> KeyboardMenuPoint() const { return std::nullopt; }

    /// Once, just before the control is first seen; the object is complete by then.
    virtual void CreateWnd() {}
    virtual void ShowingChanged() {}
    /// The theme, the font or the colour changed.
    virtual void StyleChanged() {}
    /// Adds what the window registry shows of this kind of control. Call Mirror when that has changed.
    virtual void Describe(TWindowInfo& AInfo) const;
    void Mirror() const;
    void MirrorDescendants() const;

private:
    void ArrangeParent();
    friend class TControlPeer;
    friend class TWinControl;

    std::unique_ptr<TControlPeer> FPeer;
    TWinControl* FParent = nullptr;
    std::string FText;
    std::string FHint;
    TAlign FAlign = alNone;
    bool FAlignWithMargins = false;
    TColor FColor = clDefault;
    bool FParentColor = true;
    TCursor FCursor = crDefault;
    bool FVisible = true;
    bool FObscured = false;
    bool FEnabled = true;
};

class TWinControl : public TControl
{
public:
    KELM_PUBLISHED
    ~TWinControl() override;

    TWindowHandle Handle() const;
    const std::vector<TControl*>& Controls() const { return FControls; }
    bool ContainsControl(const TControl* AControl) const;

    /// Becomes the parent of the controls in the layout and keeps them arranged. Replaces an earlier layout.
    void SetLayout(const TLayoutItem& ALayout);
    /// Where the aligned controls go: the client area less what a frame or caption takes of it.
    virtual TRect AlignRect() const { return ClientRect(); }
    TPadding Padding;

    /// Its controls that the root owns, then what it owns without a parent when it is the root, as the class
    /// library stores a form: the menus and timers come last.
    void GetChildren(const std::function<void(TComponent&)>& AProc, const TComponent& ARoot) const override;
    /// Among its controls that are windows as the child is, or that are not, which also stack and align in that
    /// order.
    void SetChildOrder(TComponent& AChild, int AOrder) override;

    bool CanFocus() const;
    bool Focused() const;
    void SetFocus();
    /// Gives the focus to the first control inside that Tab reaches; false when there is none.
    bool SelectFirst();
    bool TabStop() const;
    void SetTabStop(bool AValue);
    /// Whether it has a place among its siblings' tab orders. The class library draws some controls that are windows
    /// here without a window of their own (an image, a paint box); they have none and store none.
    virtual bool InTabOrder() const { return true; }
    /// Offered, once a stored form is read, a place in the tab order that its siblings' stored tab orders leave
    /// open; true where it takes it.
    virtual bool TakeOpenTabPlace() { return false; }
    /// Among its siblings; equal values keep the order of the layout.
    int TabOrder = 0;
    /// In a designer the control moves to that place among its designed siblings, which make room or close up, so
    /// that no two share a place and the others keep their order; elsewhere it takes the number as it is. While a
    /// stored form is read the number waits until all the siblings are there (Loaded).
    void SetTabOrder(int AValue);

    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    std::function<void(TKeyEvent&)> OnKeyDown;
    std::function<void(TKeyEvent&)> OnKeyUp;
    /// After OnKeyDown, for a key that types something.
    std::function<void(TKeyEvent&)> OnKeyPress;

    /// The stored tab orders of the children take effect, as the class library fixes a parent's tab list up.
    void Loaded() override;
    /// Once the form is read, the aligned children are arranged from the places that it gave them.
    void SetLoading(bool AValue) override;

protected:
    TWinControl(TComponent* AOwner, const TPeerSetup& ASetup);

    virtual void KeyDown(TKeyEvent& AEvent);
    virtual void KeyUp(TKeyEvent& AEvent);
    virtual void KeyPress(TKeyEvent& AEvent);
    virtual void DoEnter();
    virtual void DoExit();
    /// Puts a new child's widget where it belongs; this one puts it on the client area.
    virtual void InsertControl(TControl& AChild);
    /// The child may be half destroyed.
    virtual void RemoveControl(TControl& AChild);
    /// After its size was set while it is off the screen, where Qt lays nothing out until it is shown.
    virtual void ResizedOffScreen() {}
    /// Frees the owned components and lets go of the other children. Destructors of containers call it first.
    void ReleaseChildren();

private:
    friend class TControl;
    friend class TControlPeer;
    void TakeOpenTabPlaces();
    std::vector<TControl*> FControls;
    /// What a stored form gave, until Loaded.
    std::optional<int> FStoredTabOrder;
};

/// Null when the handle is gone.
TWinControl* FindControl(TWindowHandle AHandle);
/// The innermost control at a point of the screen, disabled ones included.
TControl* FindControlAt(TPoint AScreenPoint);

} // namespace Kelm
