/*
 * Sets up the list and context menu that the folder windows share, and carries out a confirmed
 * deletion from question to failure message. The deletion reloads the list before it reports
 * errors, so the message appears over rows that match the disk.
 */
#include "sbom/plugin/windows/DockForm.FolderList.h"

#include "common/ide/Kelm.OTAHelper.ListView.h"
#include "platform/os/Files.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Menus.h"
#include "sbom/plugin/SBOM.IdeFiles.h"
#include "sbom/plugin/ui/Tools.DM.h"
#include "sbom/plugin/ui/Tools.global.Explorer.h"
#include "sbom/plugin/ui/Tools.global.UI.h"

namespace Kelm::Sbom {

void PrepareFolderList(TListView& AList, TPopupMenu& AMenu, TListViewHelper& AHelper,
                       std::initializer_list<TFolderListColumn> AColumns, std::span<const char* const> ARowItems)
{
    AList.AddColumn("", 30);
    for (const auto& column : AColumns)
        AList.AddColumn(column.Caption, column.Width);
    AList.SetPopupMenu(&AMenu);
    AHelper.ImageIndexColumn = 0;
    if (DM) {
        AList.SetSmallImages(&DM->Images);
        AMenu.SetImages(&DM->Images);
    }
    // Runs each time the menu opens. The span is kept, not the names, so the array behind it must
    // outlive the menu. Each name must belong to a menu item of the list's owner by then.
    AMenu.OnPopup = [&AList, ARowItems] {
        const bool selected = AList.Selected() != nullptr;
        for (const auto* name : ARowItems)
            static_cast<TMenuItem*>(AList.Owner()->FindComponent(name))->SetVisible(selected);
    };
}

TListItem& AddFolderRow(TListView& AList, std::vector<std::string> ACells)
{
    auto& row = AList.Add({}, std::move(ACells));
    row.SetImageIndex(siLink);
    return row;
}

bool ConfirmAndDeleteFiles(const std::string& AQuestion, const TStringArray& AFiles, const std::string& AContext,
                           const std::function<void()>& AReload,
                           const std::function<std::string(const std::string&)>& AFailure)
{
    if (!ConfirmMessageBox(AQuestion))
        return false;
    const auto errors = DeleteFiles(AFiles, AContext);
    // Asks the disk and not the error text, so a file that was already missing is closed as well.
    for (const auto& file : AFiles)
        if (!FileExists(file))
            CloseDeletedFileInIde(file);
    AReload();
    if (!errors.empty())
        ShowMessageBox(AFailure(errors), mtError);
    // True means that the user agreed, even if some files stayed.
    return true;
}

} // namespace Kelm::Sbom
