/*
 * Keeps the tabs in step with the module list, and the list and status bar in step with the tab in
 * front. Hooks on the list add, update and remove pages; PageChanged then reports the current
 * editor back, follows its cursor and hands over the focus. Sub-views are kept by handle and
 * offered to the open pages whenever one is registered or removed, and to a new page before it is
 * shown.
 */
#include "workbench/editor/Editors.h"

#include "platform/os/Files.h"
#include "platform/runtime/Format.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Timer.h"
#include "workbench/app/Workbench.h"
#include "workbench/modules/EditView.h"
#include "workbench/shell/WorkbenchForm.h"

namespace Kelm::Workbench {

namespace {

/// Add-ons know the window by this class name.
class TEditWindow : public TForm
{};

} // namespace

TEditors::TEditors(TWorkbench& AWorkbench)
    : FWorkbench(AWorkbench), FWindow(std::make_unique<TEditWindow>()),
      FPages(FWindow->Make<TPageControl>("EditorTabs")), FCodeMenu(FWindow->Make<TPopupMenu>("EditorMenu"))
{
    FWindow->SetName("EditWindow");
    FWindow->SetCaption("Editor");
    FWindow->SetLayout(Column({Grow(FPages)}).Margin(0));
    FPages.SetClosableTabs(true);
    FPages.OnChange = [this] { PageChanged(); };
    FPages.OnCloseTab = [this](int AIndex) {
        auto& page = static_cast<TDocumentPage&>(FPages.Page(AIndex));
        // Closing can end in the deletion of the page, so it is put off rather than run inside the
        // page control's handler.
        Defer(page, [&page] { page.RequestClose(); });
    };

    auto& modules = AWorkbench.Modules();
    FHooks.push_back(modules.OnEditorShown.Connect([this](TSourceEditor& AEditor) { ShowEditor(AEditor); }));
    // The list must announce this only for an editor that has a page, since the result of PageOf
    // is dereferenced.
    FHooks.push_back(modules.OnEditorHiding.Connect([this](TSourceEditor& AEditor) { RemovePage(*PageOf(&AEditor)); }));
    FHooks.push_back(modules.OnModuleChanged.Connect([this](TIdeModule& AModule) { ModuleChanged(AModule); }));
    AWorkbench.Docks().SetCenter(*FWindow);
    AWorkbench.Services().Add(this);
}

TEditors::~TEditors() = default;

TDocumentPage* TEditors::CurrentPage() const
{
    // The cast is unchecked: whatever is put into FPages must be a TDocumentPage.
    return static_cast<TDocumentPage*>(FPages.ActivePage());
}

std::vector<TEditorPage*> TEditors::EditorPages() const
{
    std::vector<TEditorPage*> pages;
    for (int i = 0; i < FPages.PageCount(); ++i)
        if (auto* page = dynamic_cast<TEditorPage*>(&FPages.Page(i)))
            pages.push_back(page);
    return pages;
}

TEditorPage* TEditors::PageOf(const TSourceEditor* AEditor) const
{
    for (auto* page : EditorPages())
        if (&page->Editor() == AEditor)
            return page;
    return nullptr;
}

void TEditors::ShowPage(TDocumentPage& APage)
{
    if (!APage.PageControl())
        APage.SetParent(&FPages);
    FPages.SetActivePage(&APage);
    // Called here as well, so that status and focus are renewed even when the page was already in
    // front.
    PageChanged();
}

void TEditors::RemovePage(TDocumentPage& APage)
{
    delete &APage;
    // Must follow the deletion, as the current editor and FCursorMoved may still be those of the
    // page that is gone.
    PageChanged();
}

void TEditors::TurnPage(int AStep)
{
    // Adding count keeps a step back from going negative: with 4 tabs, index 0 and step -1, (0 - 1
    // + 4) % 4 is 3. This holds for steps down to -count.
    if (const int count = FPages.PageCount(); count > 0)
        FPages.Choose((FPages.TabIndex() + AStep + count) % count);
}

void TEditors::ShowEditor(TSourceEditor& AEditor)
{
    auto* page = PageOf(&AEditor);
    if (!page) {
        page = new TEditorPage(FWindow.get(), AEditor);
        page->Code().SetPopupMenu(&FCodeMenu);
        OfferSubViews({page});
    }
    ShowPage(*page);
}

void TEditors::ModuleChanged(TIdeModule& AModule)
{
    for (const auto* editor : AModule.SourceEditors())
        if (auto* page = PageOf(editor))
            page->UpdateCaption();
    UpdateStatus();
}

void TEditors::PageChanged()
{
    auto* page = dynamic_cast<TEditorPage*>(CurrentPage());
    // A page of another feature leaves no current editor. This comes before UpdateStatus, which
    // reads the editor from the module list.
    FWorkbench.Modules().SetCurrentEditor(page ? &page->Editor() : nullptr);
    // Assigning the hook drops the one before, so only the editor in front moves the status.
    FCursorMoved = page ? page->Editor().View()->OnChange.Connect([this] { UpdateStatus(); }) : THook();
    UpdateStatus();
    if (CurrentPage())
        CurrentPage()->TakeFocus();
}

void TEditors::UpdateStatus()
{
    auto& window = FWorkbench.Window();
    const auto* editor = FWorkbench.Modules().CurrentEditor();
    const auto cursor = editor ? editor->View()->GetCursorPos() : TOTAEditPos{};
    window.SetStatus(sfCursor,
                     editor ? TrFormat("Line %d, column %d", "Zeile %d, Spalte %d", cursor.Line, cursor.Col) : "");
    window.SetStatus(sfModified, editor && editor->ShowsModified() ? Tr("Modified", "Geändert") : "");
    window.SetStatus(sfFileName, editor ? editor->GetFileName() : "");
}

void TEditors::OfferSubViews(const std::vector<TEditorPage*>& APages) const
{
    TSubViews subViews;
    // The map runs in order of handles, hence of registration, and the pages keep that order among
    // equal priorities.
    for (const auto& [handle, subView] : FSubViews)
        subViews.push_back(subView);
    for (auto* page : APages)
        page->OfferSubViews(subViews);
}

int TEditors::RegisterEditorSubView(TRef<INTACustomEditorSubView> ASubView)
{
    // Handles count from 1, so 0 can't be mistaken for one.
    if (!ASubView)
        return 0;
    const int handle = FNextHandle++;
    FSubViews.emplace(handle, std::move(ASubView));
    OfferSubViews(EditorPages());
    return handle;
}

void TEditors::UnregisterEditorSubView(int AHandle)
{
    // The pages still hold references to the erased view, so the new offer can close it in each of
    // them. An unknown handle changes nothing.
    if (FSubViews.erase(AHandle) > 0)
        OfferSubViews(EditorPages());
}

std::optional<std::string> TEditors::ContextToFileName(IInterface* AContext) const
{
    const auto editor = Supports<IOTAEditor>(AContext);
    return editor ? std::optional(editor->GetFileName()) : std::nullopt;
}

TRef<IOTAModule> TEditors::ContextToModule(IInterface* AContext) const
{
    const auto editor = Supports<IOTAEditor>(AContext);
    return editor ? editor->GetModule() : nullptr;
}

bool TEditors::ShowSubView(const std::string& AFileName, std::string_view AIdentifier)
{
    for (auto* page : EditorPages())
        if (SameFile(page->Editor().GetFileName(), AFileName)) {
            // The file comes to the front even if the view then turns out not to be offered and
            // the result is false.
            ShowPage(*page);
            return page->ShowSubView(AIdentifier);
        }
    return false;
}

} // namespace Kelm::Workbench
