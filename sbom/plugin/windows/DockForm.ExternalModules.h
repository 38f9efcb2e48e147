// The dock window "External Modules": the modules of the data folder's ExternalModules folder, each an SBOM with a
// side file naming its libraries. It reloads after its own actions, on "Refresh All" and when told to; it does not
// watch the folder. Main thread only.
#pragma once

#include "common/ide/Kelm.OTAHelper.BaseFrame.h"
#include "common/ide/Kelm.OTAHelper.DockableForm.h"
#include "common/ide/Kelm.OTAHelper.ListView.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Menus.h"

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
    void LoadModules();

    TListView& lvModules = Make<TListView>("lvModules");
    TPopupMenu& pmModules = Make<TPopupMenu>("pmModules");

private:
    void BuildMenu();
    void pmModulesPopup();
    void miAddClick();
    void miEditClick();
    void miViewClick();
    void miShowInExplorerClick();
    void miDeleteClick();
    /// Null without a selection.
    const TExternalModuleItemData* Selected() const;

    TListViewHelper FSortHelper{lvModules};
};

class TfrmEditorExternalModules : public TDockableFormBase<TfrmEditorExternalModules, TfrmExternalModulesFrame>
{
public:
    /// Reloads the window's list when the window exists.
    static void RefreshList();

    std::string GetCaption() override;
    std::string GetIdentifier() override { return "KelmSBOMExternalModulesEditor"; }

protected:
    TListViewHelper* GetListViewHelper() override { return &Frame()->ListHelper(); }
};

} // namespace Kelm::Sbom
