/*
 * Lies over the form being designed, paints the grid, the icons and the selection handles on top
 * of it, and turns mouse and keys into edits. PlaceOf gives a component's rectangle in the
 * surface's coordinates, and painting, hit tests and dragging all build on it. A press records
 * what is dragged and where it started, each move places it anew from that start, and the release
 * ends the change and reports it. Attach supplies the editor and the host; changes that the editor
 * announces lead to Refresh, which fits the surface to the host and repaints it.
 */
#include "workbench/designer/DesignSurface.h"

#include "platform/runtime/Text.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Fmx.h"
#include "platform/ui/Pages.h"
#include "platform/ui/qt/Bridge.h"
#include "workbench/designer/DesignGrid.h"
#include "workbench/designer/FormEditor.h"

#include <QPaintEvent>
#include <QPainter>
#include <QWidget>
#include <algorithm>

namespace Kelm::Workbench {

/// Paints nothing but what the surface draws, so the form shows through.
class TSurfaceWidget : public QWidget
{
public:
    // Without a background of its own, the widget leaves the form visible. With tracking off, Qt
    // sends moves only while a button is down. The focus policy lets a click or the Tab key bring
    // the keyboard here, which the Delete key needs.
    TSurfaceWidget()
    {
        setAttribute(Qt::WA_NoSystemBackground);
        setAutoFillBackground(false);
        setFocusPolicy(Qt::StrongFocus);
        setMouseTracking(false);
    }

    // Null until the body of the surface's constructor sets it, because the widget is created
    // before that, as an argument to the base class; paintEvent tests for this.
    TDesignSurface* Surface = nullptr;

protected:
    void paintEvent(QPaintEvent* /*AEvent*/) override
    {
        if (!Surface)
            return;
        QPainter painter(this);
        Guarded([&] { Surface->Paint(painter); }, Surface);
    }
};

namespace {

constexpr int HandleSize = 5;

/// A component that shows nothing of its own: a timer, a menu, an action list.
bool IsIconic(const TComponent& AComponent)
{
    return !dynamic_cast<const TControl*>(&AComponent) && !dynamic_cast<const Fmx::TControl*>(&AComponent) &&
           (!AComponent.HasParent() || !AComponent.GetParentComponent());
}

/// A page's place is its page control's: the page is chosen, never dragged.
bool IsMovable(const TComponent& AComponent)
{
    return !dynamic_cast<const TTabSheet*>(&AComponent);
}

// MoveTo writes the same two properties when an icon is dragged.
TPoint IconPos(const TComponent& AComponent)
{
    return {AComponent.DesignLeft(), AComponent.DesignTop()};
}

std::string ClassInitials(std::string_view AClassName)
{
    const auto name = BareClassName(AClassName);
    std::string initials;
    for (const char c : name)
        if (IsAsciiUpper(c) && initials.size() < 3)
            initials += c;
    // A single capital says too little, so the first three letters stand in: "ActionList" gives
    // "AL", but "Timer" gives "Tim". No more than three capitals are used.
    return initials.size() > 1 ? initials : std::string(name.substr(0, 3));
}

// The order is part of the contract with Resized: clockwise from the top left, so that 0, 2, 4 and
// 6 are the corners and 1, 3, 5 and 7 the middles of the sides.
std::array<TRect, 8> Handles(const TRect& ARect)
{
    const int midX = (ARect.Left + ARect.Right) / 2;
    const int midY = (ARect.Top + ARect.Bottom) / 2;
    const std::array<TPoint, 8> centres{{{ARect.Left, ARect.Top},
                                         {midX, ARect.Top},
                                         {ARect.Right, ARect.Top},
                                         {ARect.Right, midY},
                                         {ARect.Right, ARect.Bottom},
                                         {midX, ARect.Bottom},
                                         {ARect.Left, ARect.Bottom},
                                         {ARect.Left, midY}}};
    std::array<TRect, 8> handles;
    // Each square is centred on its point: for a corner at 10 it starts at 8 and is 5 wide.
    for (std::size_t i = 0; i < centres.size(); ++i)
        handles[i] = TRect::At(centres[i] - TPoint{HandleSize / 2, HandleSize / 2}, {HandleSize, HandleSize});
    return handles;
}

/// The rectangle with the handle dragged by (ADx, ADy); it keeps at least one pixel each way.
TRect Resized(TRect ARect, int AHandle, int ADx, int ADy)
{
    // Each side moves for the three handles that lie on it, so a corner moves two sides. A side
    // dragged past its opposite stops one pixel short of it: with Left 10 and Right 50, a drag by
    // 60 gives Left 49, not 70.
    if (AHandle == 0 || AHandle == 6 || AHandle == 7)
        ARect.Left = std::min(ARect.Left + ADx, ARect.Right - 1);
    if (AHandle >= 2 && AHandle <= 4)
        ARect.Right = std::max(ARect.Right + ADx, ARect.Left + 1);
    if (AHandle <= 2)
        ARect.Top = std::min(ARect.Top + ADy, ARect.Bottom - 1);
    if (AHandle >= 4 && AHandle <= 6)
        ARect.Bottom = std::max(ARect.Bottom + ADy, ARect.Top + 1);
    return ARect;
}

// Lists parents before their children, which ComponentAt and Paint rely on for what lies on top.
void CollectPlaced(TComponent& AComponent, const TComponent& ARoot, std::vector<TComponent*>& AOut)
{
    AComponent.GetChildren(
        [&](TComponent& AChild) {
            AOut.push_back(&AChild);
            // An inline component, such as a frame, is the root for its own children; asked with
            // the outer root, it would not list them.
            CollectPlaced(AChild, AChild.ComponentState().Has(csInline) ? AChild : ARoot, AOut);
        },
        ARoot);
}

} // namespace

TDesignSurface::TDesignSurface(TComponent* AOwner) : TWinControl(AOwner, {new TSurfaceWidget})
{
    static_cast<TSurfaceWidget&>(WidgetOf(*this)).Surface = this;
    SetTabStop(true);
}

void TDesignSurface::Attach(TFormEditor* AEditor, TWinControl* AHost)
{
    // An open change belongs to the previous editor's root, so it ends before the editor is
    // replaced.
    FChange.reset();
    FEditor = AEditor;
    FHost = AHost;
    FDragged.clear();
    // The new hook replaces the connection to the previous editor; with a null editor, an empty
    // one takes its place.
    FChanged = AEditor ? AEditor->OnChanged.Connect([this] { Refresh(); }) : THook();
    SetParent(AHost);
    Refresh();
}

void TDesignSurface::Cover()
{
    if (auto* host = FHost.Get()) {
        const auto client = host->ClientRect();
        // The bounds are set only if they differ, but the surface is raised each time: a control
        // added to the host since then could lie above it and take the clicks.
        if (BoundsRect() != TRect{0, 0, client.Width(), client.Height()})
            SetBounds(0, 0, client.Width(), client.Height());
        BringToFront();
    }
}

void TDesignSurface::Refresh()
{
    Cover();
    Invalidate();
}

std::vector<TComponent*> TDesignSurface::PlacedComponents() const
{
    std::vector<TComponent*> placed;
    if (FEditor)
        CollectPlaced(FEditor->Root(), FEditor->Root(), placed);
    return placed;
}

// An empty rectangle means that the component has no place on the surface, as for the host itself
// or a control that is not showing. Painting, hit tests and dragging pass over such components.
TRect TDesignSurface::PlaceOf(const TComponent& AComponent) const
{
    if (const auto* control = dynamic_cast<const TControl*>(&AComponent)) {
        if (control == FHost.Get() || !control->Showing())
            return {};
        // The way through screen coordinates works however many parents lie between the control
        // and the host.
        const auto screen = control->ScreenRect();
        return TRect::At(ScreenToClient(screen.TopLeft()), screen.Size());
    }
    if (const auto* fmx = dynamic_cast<const Fmx::TControl*>(&AComponent))
        return fmx->Visible || fmx->Designing() ? fmx->FormRect() : TRect{};
    if (IsIconic(AComponent)) {
        return TRect::At(IconPos(AComponent), {IconSize, IconSize});
    }
    return {};
}

// Null only without an editor; otherwise the root answers where nothing else lies, so a caller
// that has checked the editor can dereference the result.
TComponent* TDesignSurface::ComponentAt(TPoint APoint) const
{
    if (!FEditor)
        return nullptr;
    const auto placed = PlacedComponents();
    // Icons lie above the controls, and children above their parents.
    for (const bool icons : {true, false})
        for (auto component = placed.rbegin(); component != placed.rend(); ++component)
            if (IsIconic(**component) == icons && PlaceOf(**component).Contains(APoint)) {
                // A point on a tab yields that page; elsewhere on the page control, the control
                // itself is the answer.
                if (auto* pages = dynamic_cast<TPageControl*>(*component))
                    if (auto* page = PageAt(*pages, APoint))
                        return page;
                return *component;
            }
    return &FEditor->Root();
}

TTabSheet* TDesignSurface::PageAt(const TPageControl& APages, TPoint APoint) const
{
    for (int i = 0; i < APages.PageCount(); ++i) {
        const auto tab = APages.TabRect(i);
        // Tab rectangles are in the page control's coordinates, so the corner goes through the
        // screen to the surface's, while the size stays the same.
        const auto topLeft = ScreenToClient(APages.ClientToScreen({tab.Left, tab.Top}));
        if (!tab.IsEmpty() && APages.Page(i).TabVisible() &&
            TRect::At(topLeft, {tab.Width(), tab.Height()}).Contains(APoint))
            return &APages.Page(i);
    }
    return nullptr;
}

void TDesignSurface::Paint(QPainter& APainter) const
{
    if (!FEditor)
        return;
    const auto placed = PlacedComponents();
    const QRect area(0, 0, Width(), Height());
    TCanvas canvas(TCanvasTarget{&APainter, {0, 0, Width(), Height()}});
    // Painted in the order of the list, so that children come out above their parents.
    for (const auto* component : placed)
        if (const auto* fmx = dynamic_cast<const Fmx::TControl*>(component))
            fmx->Paint(canvas, fmx->FormRect());

    // The grid shows where nothing lies on the form itself.
    QRegion free(area);
    // Only direct children of the root are cut out of the grid; deeper ones count through the
    // parent that holds them.
    for (const auto* component : placed)
        if (!IsIconic(*component) && component->GetParentComponent() == &FEditor->Root())
            free -= ToQt(PlaceOf(*component));
    // The clip must not last beyond the grid, since the handles lie on the very components it cuts
    // out.
    APainter.save();
    APainter.setClipRegion(free);
    APainter.setPen(ToQt(clGrayText));
    for (int y = DesignGridSize; y < Height(); y += DesignGridSize)
        for (int x = DesignGridSize; x < Width(); x += DesignGridSize)
            APainter.drawPoint(x, y);
    APainter.restore();

    // Icons come after the controls, matching ComponentAt, which also finds them first.
    for (const auto* component : placed)
        if (IsIconic(*component))
            PaintIcon(canvas, *component, PlaceOf(*component));

    const auto selection = FEditor->GetSelections();
    // Black on a light form, light on a dark one; grey while more than one component is selected.
    const auto handleColor = ToQt(selection.size() > 1 ? clGrayText : clWindowText);
    for (const auto* component : selection) {
        // The root can be selected but gets no handles, nor does a component without a place.
        const auto rect = component == &FEditor->Root() ? TRect{} : PlaceOf(*component);
        if (rect.IsEmpty())
            continue;
        for (const auto& handle : Handles(rect))
            APainter.fillRect(ToQt(handle), handleColor);
    }
}

// The icon bears the initials of its class ("MM" for a main menu, "Tim" for a timer), and the name stands below it.
void TDesignSurface::PaintIcon(TCanvas& ACanvas, const TComponent& AComponent, const TRect& ARect) const
{
    ACanvas.FillRect(ARect, clBtnFace);
    ACanvas.FrameRect(ARect, clBtnShadow);
    ACanvas.Font.Color = clBtnText;
    ACanvas.TextRect(ARect, ClassInitials(AComponent.ClassName()), {.Alignment = taCenter, .Layout = tlCenter});
    // On the form's own colour, so that the grid does not run through it.
    const int width = std::min(ACanvas.TextWidth(AComponent.Name()) + 4, 3 * IconSize);
    const int left = (ARect.Left + ARect.Right - width) / 2;
    const TRect caption{left, ARect.Bottom + 1, left + width, ARect.Bottom + 1 + ACanvas.TextHeight()};
    ACanvas.FillRect(caption, clBtnFace);
    ACanvas.Font.Color = clWindowText;
    ACanvas.TextRect(caption, AComponent.Name(), {.Alignment = taCenter, .Ellipsis = true});
}

// Gives the index of the handle, or -1. Only a single selected component can be resized, and
// neither the root, an icon nor a page qualifies. ARect is of use to the caller only when a handle
// was found.
int TDesignSurface::HandleAt(TPoint APoint, TRect& ARect) const
{
    const auto selection = FEditor ? FEditor->GetSelections() : std::vector<TComponent*>();
    if (selection.size() != 1 || selection.front() == &FEditor->Root() || IsIconic(*selection.front()) ||
        !IsMovable(*selection.front()))
        return -1;
    ARect = PlaceOf(*selection.front());
    const auto handles = Handles(ARect);
    for (int i = 0; i < 8; ++i) {
        const auto& handle = handles[static_cast<std::size_t>(i)];
        // The target reaches one pixel beyond the drawn square on each side, so 7 by 7 pixels
        // respond instead of 5 by 5.
        if (handle.Inflated(1, 1).Contains(APoint))
            return i;
    }
    return -1;
}

void TDesignSurface::MouseDown(TMouseEvent& AEvent)
{
    TWinControl::MouseDown(AEvent);
    if (!FEditor)
        return;
    // A right click selects what lies under the pointer, unless it belongs to the selection already.
    if (AEvent.Button == mbRight) {
        SetFocus();
        if (auto* hit = ComponentAt(AEvent.Pos); !FEditor->IsSelected(*hit))
            FEditor->SelectComponent(hit);
        return;
    }
    if (AEvent.Button != mbLeft)
        return;
    SetFocus();
    FDragStart = AEvent.Pos;
    FMoved = false;
    FDragged.clear();
    TRect rect;
    // Handles are tested before components because they stick out over the edge, where the point
    // would otherwise hit a neighbour or the parent. A hit leaves the selection as it is.
    FHandle = HandleAt(AEvent.Pos, rect);
    if (FHandle >= 0) {
        FDragged.push_back({FEditor->GetSelections().front(), rect});
        return;
    }
    auto* hit = ComponentAt(AEvent.Pos);
    auto* page = dynamic_cast<TTabSheet*>(hit);
    // The active page is noted before the selection changes, because selecting a page can bring it
    // forward; the comparison further down shows whether it did.
    auto* chosen = page && page->PageControl() ? page->PageControl()->ActivePage() : nullptr;
    // A plain click on something already selected leaves the selection alone, so that several
    // components can be dragged together. Shift on the root does not toggle it, but is treated
    // like a plain click.
    if (AEvent.Shift.Has(ssShift) && hit != &FEditor->Root())
        FEditor->ToggleSelected(*hit);
    else if (!FEditor->IsSelected(*hit))
        FEditor->SelectComponent(hit);
    // A click on a tab brings its page forward, which the form stores as the page control's ActivePage.
    if (page && page->PageControl() && page->PageControl()->ActivePage() != chosen)
        FEditor->Modified();
    // The starting rectangles are recorded here, and each move applies the whole distance to them,
    // so that rounding does not add up from one move to the next.
    for (auto* selected : FEditor->GetSelections())
        if (selected != &FEditor->Root() && IsMovable(*selected) && !PlaceOf(*selected).IsEmpty())
            FDragged.push_back({selected, PlaceOf(*selected)});
}

void TDesignSurface::MouseMove(TMouseEvent& AEvent)
{
    TWinControl::MouseMove(AEvent);
    if (FDragged.empty())
        return;
    // The distance snaps, not the position: a component at 13 dragged by 10 moves 8 and lands at
    // 21, still off the grid. A drag by 3 gives 0, so a slight tremor during a click moves
    // nothing.
    const int dx = SnapToGrid(AEvent.Pos.X - FDragStart.X);
    const int dy = SnapToGrid(AEvent.Pos.Y - FDragStart.Y);
    // Once something has moved, a distance of zero is let through, or a component could not be
    // dragged back to its start.
    if (!FMoved && dx == 0 && dy == 0)
        return;
    // Opened at the first real movement and held until the button is released, so that one change
    // spans the whole drag and a mere click opens none.
    if (!std::exchange(FMoved, true) && FEditor)
        FChange.emplace(FEditor->Root());
    for (const auto& dragged : FDragged) {
        // The component may be gone since the button was pressed; the others still move.
        auto* component = dragged.Component.Get();
        if (!component)
            continue;
        MoveTo(*component, FHandle < 0 ? dragged.Start.Moved(dx, dy) : Resized(dragged.Start, FHandle, dx, dy));
    }
    Refresh();
}

void TDesignSurface::MouseUp(TMouseEvent& AEvent)
{
    TWinControl::MouseUp(AEvent);
    // Both facts are read before the drag state is cleared. The change is then closed before the
    // editor hears of the modification, and a press without movement reports nothing.
    const bool moved = std::exchange(FMoved, false) && !FDragged.empty();
    FDragged.clear();
    FHandle = -1;
    FChange.reset();
    if (moved && FEditor)
        FEditor->Modified();
}

// ARect is in the surface's coordinates; a control takes it in its parent's.
void TDesignSurface::MoveTo(TComponent& AComponent, const TRect& ARect)
{
    if (auto* control = dynamic_cast<TControl*>(&AComponent)) {
        const auto parent = PlaceOf(*control);
        const auto bounds = control->BoundsRect();
        // Here parent holds the control's own place on the surface. The distance from there to the
        // target is added to its bounds: with the place at 108, a target of 116 and Left 8, the
        // new Left is 16.
        control->SetBounds(bounds.Left + ARect.Left - parent.Left, bounds.Top + ARect.Top - parent.Top, ARect.Width(),
                           ARect.Height());
    } else if (auto* fmx = dynamic_cast<Fmx::TControl*>(&AComponent)) {
        const auto parent = fmx->FormRect();
        const auto bounds = fmx->BoundsRect();
        // The new size is set at the old corner first, and the rectangle then shifts by the same
        // kind of difference as above.
        fmx->SetBounds(TRect{bounds.Left, bounds.Top, bounds.Left + ARect.Width(), bounds.Top + ARect.Height()}.Moved(
            ARect.Left - parent.Left, ARect.Top - parent.Top));
    } else {
        // An icon has a fixed size, so only its corner is stored, and it cannot go beyond the top
        // or left edge.
        AComponent.SetDesignLeft(std::max(ARect.Left, 0));
        AComponent.SetDesignTop(std::max(ARect.Top, 0));
    }
}

void TDesignSurface::KeyDown(TKeyEvent& AEvent)
{
    TWinControl::KeyDown(AEvent);
    // Delete together with Shift, Ctrl or Alt is not taken here and stays unhandled.
    if (FEditor && AEvent.Key == vkDelete && AEvent.Shift.IsEmpty()) {
        FEditor->DeleteSelection(true);
        AEvent.Handled = true;
    }
}

} // namespace Kelm::Workbench
