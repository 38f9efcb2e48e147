// The strip of tabs under panes that share one place of the dock site, as a tab set of the component layer, so that
// add-ons and agents find it among the site's controls: its tabs are the panes' captions, each with its form as the
// tab's object. Main thread only.
//
// The strip itself belongs to Qt's dock layout, which makes, fills and reuses it; this control only stands for it and
// reads it again whenever the layout may have changed it.
#pragma once

#include "platform/ui/Control.h"
#include "platform/ui/core/Strings.h"

#include <functional>

class QTabBar;
class QDockWidget;

namespace Kelm::Workbench {

class TDockTabs : public TWinControl
{
public:
    KELM_PUBLISHED
    /// AFormOf names the form in a dock, or null for a dock that holds none of ours.
    TDockTabs(TComponent* AOwner, QTabBar& ABar, std::function<TControl*(const QDockWidget*)> AFormOf);

    const QTabBar* Bar() const;
    /// Reads the strip's tabs and the panes behind them again.
    void Sync();

    TStringList& Tabs() { return FTabs; }
    /// -1 without tabs.
    int TabIndex() const;
    /// Brings the pane behind that tab forward, as a click on the tab does.
    void SetTabIndex(int AIndex);

private:
    std::function<TControl*(const QDockWidget*)> FFormOf;
    TStringList FTabs;
};

} // namespace Kelm::Workbench
