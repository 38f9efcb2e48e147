/*
 * Builds the board's window: a bar with the project and the refresh button above a page that holds
 * the board frame. ShowData stores the project's name and folder in FData, which the frame shares
 * by reference, and then has the frame reload. Edits and moves go out through the two callbacks
 * given to the constructor.
 */
#include "todo/kanban/Kelm.DravKanban.Form.h"

#include "common/hints/Kelm.CompLib.MdHint.h"
#include "common/ide/Kelm.OTAHelper.Loc.Controls.h"
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "platform/runtime/Unicode.h"
#include "platform/ui/Pages.h"

namespace Kelm::Drav {

namespace {

constexpr char ProjectHint[] =
    "### Project\n\nProject whose `.todo\\` the board shows. The window follows the **active project** of "
    "the IDE: switching the project reloads the board with the other project's todos.\n\n`No active project` "
    "means nothing is open in the IDE - there is no directory to read then.";

constexpr char RefreshHint[] =
    "### Refresh\n\nReads `.todo\\` from disk again and rebuilds the board.\n\nRarely needed: the plugin "
    "watches the directory and pushes every change here by itself. The button is the fallback for a change "
    "that got missed - on a network share, for instance, where directory watching is unreliable.";

} // namespace

TfrmMain::TfrmMain(TKanbanEditCallback* AEditCallback, TKanbanUpdateCallback* AUpdateCallback)
    : FData{.UpdateCallback = AUpdateCallback}
{
    SetName("frmMain");
    SetCaption("Dravik - Kanban");
    Standalone = true;
    // A project name may contain "&", which would otherwise be taken for a shortcut mark.
    lblProjectInfo.SetShowAccelChar(false);
    lblProjectInfo.SetHint(ProjectHint);
    btnRefresh.SetHint(RefreshHint);
    btnRefresh.OnClick = [this] { FFrameBoard.ReloadAndRefresh(); };
    // Without a callback the event stays unset. The UTF-16 copy of the id lives only for the call.
    if (AEditCallback)
        FFrameBoard.OnEditTodo = [AEditCallback](const std::string& AId) { AEditCallback(ToUtf16(AId).c_str()); };

    auto& top = Make<TPanel>("pnlTop");
    top.SetLayout(Row({lblProjectInfo, Stretch(), btnRefresh}).Margin(2, 0));
    auto& pages = Make<TPageControl>("pgcMain");
    pages.AddPage("tabKanban", "Kanban").SetLayout(Column({FFrameBoard}).Margin(0));
    SetLayout(Column({top, Grow(pages)}).Margin(6));
    SetClientSize(1000, 700);
    // Comes after the controls, their hints and the layout are in place, as it works on the whole
    // form.
    LocalizeComponents(*this);
    AttachMdHint(*this);
}

void TfrmMain::ShowData(const char16_t* AProjectName, const char16_t* ATodoDir)
{
    // The text is copied, and an empty one, unlike null, replaces the earlier value.
    if (AProjectName)
        FData.ProjectName = ToUtf8(AProjectName);
    if (ATodoDir)
        FData.TodoDir = ToUtf8(ATodoDir);
    lblProjectInfo.SetCaption(FData.ProjectName.empty()
                                  ? Loc::Text("Kanban.NoActiveProject", "No active project")
                                  : Loc::Format("Kanban.Project", "Project: %s", FData.ProjectName));
    // Needs the new folder in FData, since the frame reads from there.
    FFrameBoard.ReloadAndRefresh();
}

} // namespace Kelm::Drav
