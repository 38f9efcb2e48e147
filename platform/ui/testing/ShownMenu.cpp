#include "platform/ui/testing/ShownMenu.h"

#include "platform/ui/qt/Bridge.h"
#include "platform/ui/testing/UiTest.h"

#include <QApplication>
#include <QMenu>

namespace Kelm::Testing {

TShownMenu ShownMenuHighlighting(int AEntry)
{
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu || AEntry < 0 || AEntry >= menu->actions().size())
        return {};
    auto* entry = menu->actions()[AEntry];
    menu->setActiveAction(entry);
    Pump();
    return {FromQt(menu->grab().toImage()), FromQt(menu->actionGeometry(entry))};
}

} // namespace Kelm::Testing
