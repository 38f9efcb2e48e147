// The glass over a designed form: it draws the grid, the icons of components that show nothing, the FMX controls and
// the selection handles, and turns the mouse and the Del key into the designer's commands. A person selects with a
// click (Shift adds), moves by dragging, resizes by a handle. Main thread only.
#pragma once

#include "platform/ui/Control.h"
#include "workbench/designer/DesignGrid.h"

namespace Kelm {
class TCanvas;
class TPageControl;
class TTabSheet;
} // namespace Kelm

namespace Kelm::Workbench {

class TFormEditor;

class TDesignSurface : public TWinControl
{
public:
    explicit TDesignSurface(TComponent* AOwner);

    /// Lies over AHost's whole client area, which shows AEditor's root (for an FMX form, a stand-in that the surface
    /// draws on). Null detaches.
    void Attach(TFormEditor* AEditor, TWinControl* AHost);
    /// After the form or the selection changed.
    void Refresh();

    /// A component's rectangle in the surface's coordinates: a control's, an icon's, an FMX control's. Empty for
    /// what has no place of its own (a menu entry, a control out of sight).
    TRect PlaceOf(const TComponent& AComponent) const;
    /// The topmost component at the point; the root where there is none. On a page control's tab, that tab's page.
    TComponent* ComponentAt(TPoint APoint) const;

    static constexpr int IconSize = DesignIconSize;

protected:
    void MouseDown(TMouseEvent& AEvent) override;
    void MouseMove(TMouseEvent& AEvent) override;
    void MouseUp(TMouseEvent& AEvent) override;
    void KeyDown(TKeyEvent& AEvent) override;

private:
    friend class TSurfaceWidget;
    struct TDragged
    {
        TComponentRef<TComponent> Component;
        TRect Start;
    };

    void Paint(class QPainter& APainter) const;
    TTabSheet* PageAt(const TPageControl& APages, TPoint APoint) const;
    void PaintIcon(TCanvas& ACanvas, const TComponent& AComponent, const TRect& ARect) const;
    std::vector<TComponent*> PlacedComponents() const;
    /// 0 to 7 clockwise from the top left; -1 for none.
    int HandleAt(TPoint APoint, TRect& ARect) const;
    void MoveTo(TComponent& AComponent, const TRect& ARect);
    void Cover();

    TFormEditor* FEditor = nullptr;
    TComponentRef<TWinControl> FHost;
    THook FChanged;
    std::vector<TDragged> FDragged;
    /// From the first move of a drag to its end.
    std::optional<TDesignChange> FChange;
    TPoint FDragStart;
    int FHandle = -1;
    bool FMoved = false;
};

} // namespace Kelm::Workbench
