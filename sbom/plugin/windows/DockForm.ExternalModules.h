// The dock window "External Modules": the modules of the data folder's ExternalModules folder, each an SBOM with a
// side file naming its libraries. It reloads after its own actions, on "Refresh All" and when told to; it does not
// watch the folder. Main thread only.
#pragma once

#include "common/ide/Kelm.OTAHelper.BaseFrame.h"
#include "common/ide/Kelm.OTAHelper.ListView.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Menus.h"
#include "sbom/plugin/windows/DockForm.FolderList.h"

namespace Kelm::Sbom {

/// What a row stands for.
struct TExternalModuleItemData
{
    std::string Name;
    std::string CdxFile;
    std::string MetaFile;
};

class TfrmExternalModulesFrame : public TBaseFrame
{
public:
    explicit TfrmExternalModulesFrame(TComponent* AOwner = nullptr);

    TListViewHelper& ListHelper() { return FSortHelper; }
    void LoadList();

    TListView& lvModules = Make<TListView>("lvModules");
    TPopupMenu& pmModules = Make<TPopupMenu>("pmModules");

private:
    void BuildMenu();
    void miAddClick();
    void miEditClick();
    void miViewClick();
    void miShowInExplorerClick();
    void miDeleteClick();
    /// Null without a selection.
    const TExternalModuleItemData* Selected() const;

    TListViewHelper FSortHelper{lvModules};
};

class TfrmEditorExternalModules : public TFolderListDock<TfrmEditorExternalModules, TfrmExternalModulesFrame>
{
public:
    std::string GetCaption() override;
    std::string GetIdentifier() override { return "KelmSBOMExternalModulesEditor"; }
};

} // namespace Kelm::Sbom
