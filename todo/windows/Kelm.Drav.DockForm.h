// The dockable window that lists the active project's to-dos. It reads their files itself and changes them only through
// the service. Main thread only.
#pragma once

#include "common/ide/Kelm.OTAHelper.BaseFrame.h"
#include "common/ide/Kelm.OTAHelper.DockableForm.h"
#include "common/ide/Kelm.OTAHelper.ListView.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Labels.h"
#include "platform/ui/Menus.h"
#include "todo/controls/Kelm.CompLib.SegmentBar.h"
#include "todo/windows/Kelm.Drav.ListModel.h"
#include "todo/windows/Kelm.Drav.RefreshSignal.h"
#include "todo/windows/Kelm.Drav.RulesNotice.h"

namespace Kelm::Drav {

enum TTodoColumn {
    tcNumber,
    tcStatus,
    tcPriority,
    tcNotes,
    tcTitle,
    tcCategory,
    tcOwner,
    tcId,
    tcUpdated,
    tcLinks,
    tcCriteria
};

class TfrmDravFrame : public TBaseFrame
{
public:
    explicit TfrmDravFrame(TComponent* AOwner = nullptr);

    TListViewHelper& ListHelper() { return FListHelper; }
    const TDravDockFilter& Filter() const { return FFilter; }
    void SetFilter(const TDravDockFilter& AFilter);

    void RefreshTodos();
    /// Adds the row to the selection.
    void SelectTodoById(std::string_view AId);
    TStringArray SelectedTodoIds() const;
    /// False while a refresh that follows a switch of the project is still waiting.
    bool ShowsActiveProject() const;

    TPanel& pnlTop = Make<TPanel>("pnlTop");
    TLabel& lblProjectInfo = Make<TLabel>("lblProjectInfo");
    TButton& btnFilter = Make<TButton>("btnFilter");
    TListView& lvTodos = Make<TListView>("lvTodos");
    TKelmSegmentBar& segBarStatus = Make<TKelmSegmentBar>("segBarStatus");
    TPopupMenu& pmTodos = Make<TPopupMenu>("pmTodos");
    TPopupMenu& pmFilter = Make<TPopupMenu>("pmFilter");

protected:
    void ThemeApplied() override;

private:
    using TServiceCall = std::function<std::string(IDravService&)>;

    // Building, the filter and painting
    void BuildList();
    void BuildFilterMenu();
    void SetHints();
    TMenuItem& MenuItem(std::string_view AName) const;
    void pmFilterPopup();
    void UpdateFilterButton();
    void DrawCell(const TListItem& ARow, TCellPaint& ACell) const;

    // Refreshing
    void RefreshLogged();
    bool LoadProject();
    void LoadTodos();
    void FillList(const TTodoFolder& AFolder);
    void UpdateSegmentBar();
    void RestoreSelection(TStringArray AIds);
    const TTodoFileEntry& EntryOf(const TListItem& ARow) const;
    TListItem* FindRow(std::string_view AId) const;
    /// Empty outside the list.
    std::string TodoIdOfRow(int AIndex) const;
    std::string SelectedTodoId() const { return TodoIdOfRow(lvTodos.ItemIndex()); }

    // Actions
    void BuildTodoMenu();
    void pmTodosPopup();
    void BuildOpenLinkMenu();
    /// ATodoDir is the folder of the list from which the action took its ids, before it asked anything.
    bool ChangeTodos(const std::string& ATodoDir, const std::string& AFailureText, const TServiceCall& ACall);
    void NewTodo();
    void TakeMenuRow();
    int MenuRowIndex() const;
    std::string MenuTodoId() const { return TodoIdOfRow(MenuRowIndex()); }
    void EditTodo(const std::string& AId);
    bool ConfirmCompletion(const std::string& AId) const;
    void SetStatus(const std::string& AId, const std::string& AStatus);
    void ConfirmDelete(const std::string& AId);
    void DeleteTodo(const std::string& ATodoDir, const std::string& AId);
    void ClearDone();
    void CopyId(const std::string& AId) const;
    bool CanReorder() const;
    void MoveTodoBy(int AIndex, int ADirection);
    void DropDraggedTodo(TPoint APos);
    void MoveTodoBefore(const std::string& AId, int AIndex, std::string_view ALogName);
    void RebalanceOrder();
    void AddLinkToIdeSpot();

    TDravDockFilter FFilter;
    TDravListModel FModel;
    /// Both are empty without a project.
    std::string FTodoDir;
    std::string FProjectDir;
    std::string FSelectAfterRefresh;
    /// The row that the left mouse button last went down on.
    std::string FDraggedId;
    /// The row that the context menu was opened on.
    std::string FMenuTodoId;
    TListViewHelper FListHelper{lvTodos};
    TDravRulesNotice FRulesNotice;
    TDravRefreshSignal FRefreshSignal;
};

class TfrmDrav : public TDockableFormBase<TfrmDrav, TfrmDravFrame>
{
public:
    static void ShowAndSelect(const std::string& AId);
    /// Empty while the window does not exist, and while it still shows the project that was active before.
    static TStringArray GetSelectedTodoIds();

    std::string GetCaption() override;
    std::string GetIdentifier() override { return "QuarnelSystems.MCP.DraviksWindow"; }
    void FrameCreated(TFrame* AFrame) override;
    void LoadWindowState(const TCustomIniFile& ADesktop, const std::string& ASection) override;
    void SaveWindowState(TCustomIniFile& ADesktop, const std::string& ASection, bool AIsProject) override;

protected:
    TListViewHelper* GetListViewHelper() override { return &Frame()->ListHelper(); }

private:
    void ApplyPendingFilter();

    /// The IDE may load the desktop before or after it makes the frame.
    std::optional<TDravDockFilter> FPendingFilter;
};

} // namespace Kelm::Drav
