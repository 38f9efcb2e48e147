// The area of the main window in which forms dock, float and share tabs. Main thread only.
//
// A docked form stays its maker's: freeing it takes its pane away. Its name identifies it in the saved layout.
#pragma once

#include "platform/ui/Form.h"

#include <list>
#include <memory>

class QDockWidget;
class QMainWindow;
class QObject;
class QTabBar;
class QWidget;

namespace Kelm::Workbench {

enum TDockSide { dsLeft, dsRight, dsBottom };

class TDockTabs;

/// The width that code gave the control, as the add-on's designer gives a frame one; 0 if it was given none.
int DesignedWidth(const TControl& AControl);

class TDockSite : public TWinControl
{
public:
    explicit TDockSite(TComponent* AOwner);
    ~TDockSite() override;

    /// The form in the middle, which cannot be moved or closed.
    void SetCenter(TForm& AForm);
    /// Adds a closed pane. ASide holds until the user moves it; it shares tabs with the panes already there. It first
    /// opens at the side's usual extent, or at AExtent if that is larger, but takes no more than a share of the area.
    void Add(TForm& AForm, TDockSide ASide, int AExtent = 0);
    /// Opens the form's pane and brings it to the front; the focus stays where it is.
    void Reveal(TForm& AForm);
    /// Reveals the pane and gives it the focus, as a window that a person opens from the menu takes it.
    void Present(TForm& AForm);
    void Conceal(TForm& AForm);
    /// Also true behind another tab.
    bool IsOpen(const TForm& AForm) const;

    /// Places, sizes and open states, as text. An empty or damaged one restores the default sizes.
    std::string Layout() const;
    void RestoreLayout(const std::string& ALayout);

    /// A pane is being closed, by the user or by `Conceal`.
    TSignal<TForm&> OnConcealing;

protected:
    void Resize() override;

private:
    struct TPane
    {
        TForm* Form;
        QDockWidget* Dock;
        TDockSide Side;
        bool HasSize = false;
        THook FormFreed;
        /// Across the main window's direction, as the user or the layout made it, not as a small window squeezed it.
        int Wanted = 0;
        /// When it first opens.
        int Opening = 0;
    };

    QMainWindow& Area() const;
    const TPane& PaneOf(const TForm& AForm) const;
    QDockWidget* OpenNeighbour(const TPane& APane) const;
    void GiveDefaultSizes();
    int OpeningExtentOf(const TPane& APane) const;
    /// Whether it lies beside the editors rather than below them.
    bool Beside(const TPane& APane) const;
    int ExtentOf(const TPane& APane) const;
    void RegrowPanes();
    void RemovePane(const TForm* AForm);
    /// The tab strips that the layout shows, each as a control of ours.
    void SyncTabStrips();
    void ObscurePanesBehindTabs();
    void SyncTabStripsSoon();
    TDockTabs& MakeTabStrip(QTabBar& ABar);
    TControl* FormOfDock(const QDockWidget* ADock) const;
    void CloseEmptiedPane(const QWidget& AForm);

    std::list<TPane> FPanes;
    std::vector<TDockTabs*> FTabStrips;
    /// Watches the layout, and ends every Qt connection of ours when it goes, before the children do.
    std::unique_ptr<QObject> FLayoutWatch;
    std::unique_ptr<QObject> FHideWatch;
    bool FTabSyncDue = false;
    TSize FSize;
    bool FAreaResizing = false;
};

} // namespace Kelm::Workbench
