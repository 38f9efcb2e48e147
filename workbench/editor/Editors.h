// The edit window in the middle of the main window. It keeps one tab for every editor that the module list shows. Main
// thread only.
#pragma once

#include "platform/ui/Form.h"
#include "workbench/app/Feature.h"
#include "workbench/editor/EditorPage.h"

namespace Kelm {
class TPopupMenu;
}

namespace Kelm::Workbench {

class TIdeModule;

class TEditors : public TFeature, public TInterfacedObject<IOTAEditorViewServices>
{
public:
    explicit TEditors(TWorkbench& AWorkbench);
    ~TEditors() override;

    /// The owner for pages of other features.
    TForm& Window() const { return *FWindow; }
    /// The context menu of the code.
    TPopupMenu& CodeMenu() const { return FCodeMenu; }

    /// Null without tabs.
    TDocumentPage* CurrentPage() const;
    /// Null unless the editor has a tab.
    TEditorPage* PageOf(const TSourceEditor* AEditor) const;
    /// Gives the page a tab if it has none, and brings it to the front.
    void ShowPage(TDocumentPage& APage);
    /// Frees the page.
    void RemovePage(TDocumentPage& APage);
    void TurnPage(int AStep);

    int RegisterEditorSubView(TRef<INTACustomEditorSubView> ASubView) override;
    void UnregisterEditorSubView(int AHandle) override;
    std::optional<std::string> ContextToFileName(IInterface* AContext) const override;
    TRef<IOTAModule> ContextToModule(IInterface* AContext) const override;
    bool ShowSubView(const std::string& AFileName, std::string_view AIdentifier) override;

private:
    void ShowEditor(TSourceEditor& AEditor);
    void ModuleChanged(TIdeModule& AModule);
    void PageChanged();
    void UpdateStatus();
    std::vector<TEditorPage*> EditorPages() const;
    void OfferSubViews(const std::vector<TEditorPage*>& APages) const;

    TWorkbench& FWorkbench;
    std::map<int, TRef<INTACustomEditorSubView>> FSubViews;
    int FNextHandle = 1;
    std::unique_ptr<TForm> FWindow;
    TPageControl& FPages;
    TPopupMenu& FCodeMenu;
    std::vector<THook> FHooks;
    THook FCursorMoved;
};

} // namespace Kelm::Workbench
