// The menu bar of a form. Private to platform/ui.
#pragma once

class QWidget;

namespace Kelm {

class TMainMenu;

/// Puts a bar that follows the menu on top of the window's layout; null removes it.
void SetMenuBar(QWidget& AWindow, TMainMenu* AMenu);
int MenuBarHeight(const QWidget& AWindow);
/// Opens the first menu of the window's bar, as F10 does on desktops; false when it has none to open.
bool OpenMenuBar(QWidget& AWindow);

} // namespace Kelm
