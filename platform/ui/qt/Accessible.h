// How the widgets of the controls offer themselves on the accessibility bus. Qt makes an object for each, and for
// the parts of some (a view's cells, a tab strip's tabs, a menu's entries); its objects say "showing" for anything
// that is not hidden, wherever it lies. Each goes out through a stand-in that passes everything on and says what the
// screen shows instead (IsOnScreen): the one place for it, whichever object Qt or the layer made. Main thread only.
#pragma once

#include <QAccessible>

namespace Kelm {

/// Installs a factory of the layer's own objects, behind the stand-ins.
void InstallAccessibleFactory(QAccessible::InterfaceFactory AFactory);

/// The application puts the stand-ins in front once, before a window shows.
void ReportOnScreenToTheAccessibilityBus();

} // namespace Kelm
