#include "workbench/docking/PaneAccessible.h"

#include "platform/ui/qt/Accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QDockWidget>

namespace Kelm::Workbench {

namespace {

/// A pane as a window of its own on the bus, named by its title, with the buttons of its title bar and its form as
/// its children.
class TPaneAccessible : public QAccessibleWidget
{
public:
    explicit TPaneAccessible(QDockWidget* ADock) : QAccessibleWidget(ADock, QAccessible::Window) {}

    QString text(QAccessible::Text AKind) const override
    {
        return AKind == QAccessible::Name ? widget()->windowTitle() : QAccessibleWidget::text(AKind);
    }
};

QAccessibleInterface* PaneOf(const QString& AClassName, QObject* AObject)
{
    auto* dock = qobject_cast<QDockWidget*>(AObject);
    return dock && AClassName == QLatin1String("QDockWidget") ? new TPaneAccessible(dock) : nullptr;
}

} // namespace

void OfferPanesOnTheAccessibilityBus()
{
    static const bool installed = (InstallAccessibleFactory(PaneOf), true);
    static_cast<void>(installed);
}

} // namespace Kelm::Workbench
