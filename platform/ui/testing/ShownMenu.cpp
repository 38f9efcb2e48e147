/*
 * Highlights one entry of an open QMenu or of a combo box's list, lets Qt handle the events that
 * follow, and grabs the picture together with the entry's rectangle. An index out of range gives a
 * default TShownMenu before anything is opened or highlighted.
 */
#include "platform/ui/testing/ShownMenu.h"

#include "platform/ui/ComboBox.h"
#include "platform/ui/qt/Bridge.h"
#include "platform/ui/testing/UiTest.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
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

TShownMenu ShownDropDownHighlighting(TComboBox& ABox, int AEntry)
{
    auto& box = dynamic_cast<QComboBox&>(WidgetOf(ABox));
    if (AEntry < 0 || AEntry >= box.count())
        return {};
    box.showPopup();
    auto* list = box.view();
    const auto entry = box.model()->index(AEntry, 0);
    list->setCurrentIndex(entry);
    TShownMenu shown;
    if (PumpUntil([&] { return list->isVisible(); })) {
        Pump();
        // The viewport is grabbed and not the whole list, because visualRect() counts in the
        // viewport's coordinates.
        shown = {FromQt(list->viewport()->grab().toImage()), FromQt(list->visualRect(entry))};
    }
    box.hidePopup();
    if (!PumpUntil([&] { return !list->isVisible(); }))
        return {};
    return shown;
}

} // namespace Kelm::Testing
