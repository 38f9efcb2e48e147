#include "workbench/docking/DockTabs.h"

#include "platform/ui/core/ClassBuilder.h"
#include "platform/ui/qt/Bridge.h"

#include <QTabBar>

namespace Kelm::Workbench {

const TClassInfo& TDockTabs::StaticClass()
{
    static const TClassInfo info = TClassBuilder<TDockTabs, TWinControl>("TDockTabs")
                                       .Part("Tabs", &TDockTabs::Tabs)
                                       .Property("TabIndex", &TDockTabs::TabIndex, &TDockTabs::SetTabIndex, -1);
    return info;
}

TDockTabs::TDockTabs(TComponent* AOwner, QTabBar& ABar, std::function<TControl*(const QDockWidget*)> AFormOf)
    : TWinControl(AOwner, {.Widget = &ABar, .Borrowed = true}), FFormOf(std::move(AFormOf))
{}

const QTabBar* TDockTabs::Bar() const
{
    return &WidgetAs<QTabBar>(*this);
}

void TDockTabs::Sync()
{
    const auto& bar = *Bar();
    std::vector<std::string> captions;
    std::vector<TControl*> forms;
    for (int index = 0; index < bar.count(); ++index) {
        captions.push_back(FromQt(bar.tabText(index)));
        // The dock layout keeps the address of the dock behind a tab as the tab's data; it is only compared.
        forms.push_back(FFormOf(reinterpret_cast<const QDockWidget*>(bar.tabData(index).value<quintptr>())));
    }
    if (captions != FTabs.ToVector())
        FTabs.Assign(std::move(captions));
    for (int index = 0; index < FTabs.Count(); ++index)
        FTabs.PutObject(index, forms[size_t(index)]);
    Mirror();
}

int TDockTabs::TabIndex() const
{
    return Bar()->currentIndex();
}

void TDockTabs::SetTabIndex(int AIndex)
{
    auto& bar = WidgetAs<QTabBar>(*this);
    // The layout hears of the change as of a click and brings that dock forward.
    if (AIndex >= 0 && AIndex < bar.count() && AIndex != bar.currentIndex())
        bar.setCurrentIndex(AIndex);
}

} // namespace Kelm::Workbench
