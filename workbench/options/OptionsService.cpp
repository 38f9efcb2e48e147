/*
 * Keeps the list of option pages, with the workbench's own page first, and opens the dialog from
 * the Tools menu. Each opening builds a new dialog from the current list, so a page registered
 * later appears the next time.
 */
#include "workbench/options/OptionsService.h"

#include "workbench/app/Workbench.h"
#include "workbench/options/AppearancePage.h"
#include "workbench/options/OptionsDialog.h"
#include "workbench/shell/Commands.h"

namespace Kelm::Workbench {

TOptionsService::TOptionsService(TWorkbench& AWorkbench) : FWorkbench(AWorkbench), FPages{NewAppearancePage(AWorkbench)}
{
    AWorkbench.Services().Add(this);
    AWorkbench.Commands().Add(mnTools, {.Name = "ToolsOptionsCommand",
                                        .Caption = Tr("&Options...", "&Optionen..."),
                                        .Icon = siSettings,
                                        .Execute = [this] { ShowDialog(); }});
}

void TOptionsService::RegisterAddInOptions(TRef<INTAAddInOptions> APage)
{
    // Null and a page that is already listed are ignored.
    if (APage && std::ranges::find(FPages, APage) == FPages.end())
        FPages.push_back(std::move(APage));
}

void TOptionsService::ShowDialog()
{
    // The pages have had their DialogClosed when Execute returns, so the settings they wrote there
    // are included in the save.
    if (TOptionsDialog(FPages).Execute())
        FWorkbench.Desktop().Save();
}

} // namespace Kelm::Workbench
