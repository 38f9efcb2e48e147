// The SBOM plug-in's dock windows and the "SBOM" menu that shows them. One table lists the windows; the menu, the
// plug-in's start and stop and the refreshes after settings files change all walk it. Main thread only.
#pragma once

#include "platform/ide/Services.h"
#include "platform/runtime/Interface.h"

#include <span>
#include <string_view>

namespace Kelm {
class TMenuItem;
}

namespace Kelm::Sbom {

/// Where a window's item sits in the "SBOM" menu.
enum class TSbomMenuGroup {
    /// Above "Project Settings": the windows about the active project.
    Project,
    /// Below it: the windows over the shared folders of the data folder.
    Folders,
};

/// One dock window. `DockWindow<TWindow>` fills the hooks from a `TDockableFormBase` class.
struct TSbomWindow
{
    TSbomMenuGroup Group;
    /// The menu item's name; its caption's key is "Menu." + Name.
    std::string_view Name;
    std::string_view Caption;
    void (*UseNTAServices)(const TRef<INTAServices>&);
    void (*RegisterClass)();
    void (*UnregisterClass)();
    void (*Show)();
    /// Reloads the window's list from its folder; null for a window that shows no shared folder.
    void (*RefreshList)();
};

/// A window class's hooks. A class with a static `RefreshList()` is refreshed after a settings import.
template <typename TWindow>
constexpr TSbomWindow DockWindow(TSbomMenuGroup AGroup, std::string_view AName, std::string_view ACaption)
{
    void (*refresh)() = nullptr;
    if constexpr (requires { TWindow::RefreshList(); })
        refresh = [] { TWindow::RefreshList(); };
    return {AGroup,
            AName,
            ACaption,
            [](const TRef<INTAServices>& ANTA) { TWindow::UseNTAServices(ANTA); },
            [] { TWindow::RegisterClass(); },
            [] { TWindow::UnregisterClass(); },
            [] { TWindow::Show(); },
            refresh};
}

/// Menu and registration order; `Done` goes the other way.
std::span<const TSbomWindow> SbomWindows();

/// Hands the IDE's services to every window class and registers it.
void RegisterSbomWindows(const TRef<INTAServices>& ANTA);
/// Unregisters in reverse order (this frees the windows), then clears their services.
void UnregisterSbomWindows();

/// After a settings import: every window that shows a shared folder reloads it.
void RefreshSbomWindowLists();
/// After the component entries were saved: the Virtual SBOMs window names the entries' virtual SBOMs anew.
void RefreshVirtualSbomsWindow();

/// The children of the "SBOM" item, in the menu's order.
void AddSbomMenuItems(TMenuItem& ARoot);

} // namespace Kelm::Sbom
