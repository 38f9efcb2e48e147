/*
 * Shows the external modules as rows of a list and runs the context menu's commands on them.
 * LoadList attaches each module's name and file paths to its row, and Selected hands them to the
 * commands. A command that changed files ends in LoadList, which destroys the rows and their data;
 * commands that need the data across a reload therefore work on a copy.
 */
#include "sbom/plugin/windows/DockForm.ExternalModules.h"

#include "common/ide/Kelm.OTAHelper.Loc.Controls.h"
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "platform/os/Files.h"
#include "sbom/engine/detection/imports/Tools.ExternalModules.h"
#include "sbom/engine/environment/Tools.global.DataFolder.h"
#include "sbom/plugin/SBOM.IdeFiles.h"
#include "sbom/plugin/dialogs/form.ExternalModuleEdit.h"
#include "sbom/plugin/ui/Tools.DM.h"
#include "sbom/plugin/ui/Tools.global.Explorer.h"

namespace Kelm::Sbom {
namespace {

/// The items that show only with a selected row.
constexpr const char* RowItems[] = {"miEdit", "miView", "miSep1", "miDelete"};

} // namespace

TfrmExternalModulesFrame::TfrmExternalModulesFrame(TComponent* AOwner) : TBaseFrame(AOwner)
{
    SetName("frmExternalModulesFrame");
    // The names in RowItems are looked up only when the menu opens, so BuildMenu can make the
    // items after this call.
    PrepareFolderList(lvModules, pmModules, FSortHelper,
                      {{"Name", 200}, {"Version", 100}, {"Files", 60}, {"PURL", 360}}, RowItems);
    lvModules.SetHint("### External modules\n\nPackages that a project does not compile but loads at run time, such "
                      "as a vendor's library. Each is an SBOM in the data folder's `ExternalModules` folder with a "
                      "`.meta.json` beside it that names its library files.\n\n**Files** counts those names; an "
                      "imported library of that name is attributed to the module when an SBOM is generated.\n\nA "
                      "double click edits the module. Files added by another program show after **Refresh All**.");
    lvModules.OnDblClick = [this] { miEditClick(); };
    BuildMenu();
    SetLayout(Column({Grow(lvModules)}).Margin(0));
    LoadList();
    // Comes after the columns and menu items have been made with their English captions.
    LocalizeComponents(*this);
}

void TfrmExternalModulesFrame::BuildMenu()
{
    // The names given here are the ones that RowItems refers to; a renamed item has to be renamed
    // there as well.
    auto& menu = pmModules.Items();
    menu.Add("miAdd", "Add...", [this] { miAddClick(); });
    menu.Add("miEdit", "Edit...", [this] { miEditClick(); });
    menu.AddSeparator("miSep0");
    menu.Add("miView", "View SBOM", [this] { miViewClick(); });
    menu.Add("miShowInExplorer", "Show in Explorer", [this] { miShowInExplorerClick(); }).SetImageIndex(siExplorer);
    menu.AddSeparator("miSep1");
    menu.Add("miDelete", "Delete", [this] { miDeleteClick(); });
    menu.AddSeparator("miSep2");
    menu.Add("miRefresh", "Refresh All", [this] { LoadList(); });
}

void TfrmExternalModulesFrame::LoadList()
{
    // Frees the data of all rows, so every pointer that Selected returned before is invalid from
    // here on.
    lvModules.Clear();
    for (const auto& module : LoadExternalModules()) {
        AddFolderRow(lvModules, {module.Name, module.Version, std::to_string(module.Files.size()), module.Purl}).Data =
            TExternalModuleItemData{module.Name, module.CdxFile, module.MetaFile};
    }
    // The rows were added in the order of LoadExternalModules, so the sort the user chose has to
    // be put back.
    FSortHelper.Reapply();
}

// Points into the selected row and stays valid only until the next LoadList. The type named in the
// cast must be exactly the one LoadList stores, or the result is null.
const TExternalModuleItemData* TfrmExternalModulesFrame::Selected() const
{
    const auto* row = lvModules.Selected();
    return row ? std::any_cast<TExternalModuleItemData>(&row->Data) : nullptr;
}

void TfrmExternalModulesFrame::miAddClick()
{
    if (TfrmExternalModuleEdit::NewModule())
        LoadList();
}

void TfrmExternalModulesFrame::miEditClick()
{
    // A double click also arrives here, possibly without a selected row.
    const auto* selected = Selected();
    if (!selected)
        return;
    // The list may be reloaded while the dialog is open, which frees the row's data.
    const auto module = *selected;
    if (TfrmExternalModuleEdit::Edit(module.CdxFile, module.MetaFile))
        LoadList();
}

void TfrmExternalModulesFrame::miViewClick()
{
    // The file may have gone since the list was loaded, as the folder is not watched.
    if (const auto* module = Selected(); module && FileExists(module->CdxFile))
        OpenFileInIde(module->CdxFile);
}

void TfrmExternalModulesFrame::miShowInExplorerClick()
{
    const auto* module = Selected();
    // Without a selection the modules' folder itself is opened, so this command is not among
    // RowItems.
    ShowInExplorer(module ? module->CdxFile : GetExternalModulesDir());
}

void TfrmExternalModulesFrame::miDeleteClick()
{
    const auto* selected = Selected();
    if (!selected)
        return;
    // The reload frees the row's data.
    const auto module = *selected;
    // The reload runs inside this call, before a failure is shown. The error text brings its own
    // line breaks, so the message has none after its colon.
    ConfirmAndDeleteFiles(
        Loc::Format("ExternalModules.ConfirmDelete", "Delete external module \"%s\" (cdx + meta)?", module.Name),
        {module.CdxFile, module.MetaFile}, "External Modules", [this] { LoadList(); },
        [](const std::string& AErrors) {
            return Loc::Format("ExternalModules.DeleteFailed", "The external module could not be deleted completely:%s",
                               AErrors);
        });
}

std::string TfrmEditorExternalModules::GetCaption()
{
    return Loc::Text("Dock.ExternalModules", "External Modules");
}

} // namespace Kelm::Sbom
