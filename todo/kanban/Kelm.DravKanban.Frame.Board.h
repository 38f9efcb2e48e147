// The board with its tool bar and card menu. After a move it always reads the folder anew, so it shows what the
// service really wrote. Main thread only.
#pragma once

#include "platform/ui/Buttons.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/KanbanBoard.h"
#include "platform/ui/Labels.h"
#include "platform/ui/Menus.h"
#include "todo/kanban/Kelm.DravKanban.Data.h"

namespace Kelm::Drav {

class TframeBoard : public TFrame
{
public:
    TframeBoard(TComponent* AOwner, TKanbanData& AData);

    void ReloadAndRefresh();

    std::function<void(const std::string& AId)> OnEditTodo;

private:
    void ChangeSettings();
    void FillCardMenu();
    void Dropped(const TCardDrop& ADrop);
    void ExecuteMove(const TKanbanMoveRequest& ARequest);
    void AskOverride(const TKanbanMoveRequest& ARequest, const std::string& AReasons);
    void RequestEdit(const std::string& AId);
    void RefreshThen(TNotifyEvent AWork = {});
    /// A warning above the board; the last button answers Enter.
    TModalResult Ask(const std::string& AText, const std::vector<TMessageButton>& AButtons) const;
    void ShowMoveFailed(const std::string& AReason) const;
    /// The problem's red, as far towards black or white as the theme's ground needs it to read.
    void ColourProblem();

    TKanbanData& FData;
    bool FShowingSettings = false;
    THook FThemeChanged;

    TPanel& pnlBoardToolbar = Make<TPanel>("pnlBoardToolbar");
    TComboBox& cbGroupBy = Make<TComboBox>("cbGroupBy");
    TCheckBox& chkShowDone = Make<TCheckBox>("chkShowDone", "Show Done");
    TCheckBox& chkShowCancelled = Make<TCheckBox>("chkShowCancelled", "Show Cancelled");
    TLabel& lblSettingsProblem = Make<TLabel>("lblSettingsProblem");
    TKanbanBoard& Board = Make<TKanbanBoard>("Board");
    TPopupMenu& pmCard = Make<TPopupMenu>("pmCard");
    TMenuItem& miEdit = pmCard.Items().Add("miEdit", "Edit...");
    TMenuItem& miSep1 = pmCard.Items().AddSeparator("miSep1");
    TMenuItem& miMoveToParent = pmCard.Items().Add("miMoveToParent", "Move to...");
    TMenuItem& miSep2 = pmCard.Items().AddSeparator("miSep2");
    TMenuItem& miRefresh = pmCard.Items().Add("miRefresh", "Refresh", [this] { RefreshThen(); });
};

} // namespace Kelm::Drav
