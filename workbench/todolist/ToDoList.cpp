/*
 * Gathers the workspace's to-do items into one list, offers it as an IDE service and mirrors it in
 * a dockable pane. The view command, the pane's refresh, a checked row and a pause after module
 * changes all end in UpdateList, which replaces the list and passes it to the pane while that is
 * showing.
 */
#include "workbench/todolist/ToDoList.h"

#include "platform/runtime/TimeLimits.h"
#include "platform/ui/Dialogs.h"
#include "workbench/app/Workbench.h"
#include "workbench/core/IndexedItem.h"
#include "workbench/core/Texts.h"
#include "workbench/docking/DockSite.h"
#include "workbench/shell/Commands.h"
#include "workbench/todolist/ToDoListWindow.h"

namespace Kelm::Workbench {

TToDoList::TToDoList(TWorkbench& AWorkbench) : FWorkbench(AWorkbench), FWindow(std::make_unique<TToDoListWindow>())
{
    AWorkbench.Docks().Add(*FWindow, dsBottom);
    AWorkbench.Commands().Add(
        mnView,
        {.Name = "ViewToDoListCommand", .Caption = Tr("&To-Do List", "&To-do-Liste"), .Execute = [this] { Reveal(); }});
    FWindow->OnOpenItem = [](IOTAToDoItem& AItem) { AItem.Show(); };
    FWindow->OnCheckItem = [this](IOTAToDoItem& AItem, bool AChecked) { Check(AItem, AChecked); };
    FWindow->OnRefresh = [this] { UpdateList(); };
    // Shows the items collected last, without a new scan; Reveal runs one itself after presenting
    // the pane.
    FWindow->OnOpened = [this] { FWindow->ShowItems({FItems.begin(), FItems.end()}); };

    FFollow.SingleShot = true;
    FFollow.SetInterval(static_cast<int>(TimeLimits::Insight::TypingPause.Value().count()));
    FFollow.OnTimer = [this] {
        if (FWindow->Showing())
            UpdateList();
    };
    // Each change restarts the single-shot timer, so a run of edits costs one scan, after the last
    // of them.
    FModuleChanged = AWorkbench.Modules().OnModuleChanged.Connect([this](TIdeModule&) { FFollow.Restart(); });
    AWorkbench.Services().Add(this);
}

TToDoList::~TToDoList() = default;

TRef<IOTAToDoItem> TToDoList::GetItem(int AIndex) const
{
    return ItemAt(FItems, AIndex);
}

void TToDoList::UpdateList()
{
    FItems = CollectToDoItems(FWorkbench.Workspace(), FFiles);
    // A closed pane is filled when it opens.
    if (FWindow->Showing())
        FWindow->ShowItems({FItems.begin(), FItems.end()});
}

void TToDoList::Reveal()
{
    FWorkbench.Docks().Present(*FWindow);
    UpdateList();
}

void TToDoList::Check(IOTAToDoItem& AItem, bool AChecked)
{
    try {
        AItem.SetChecked(AChecked);
    } catch (const std::exception& error) {
        ShowMessage(ShownMessage(error));
    }
    // Runs after a failure too, so the row goes back to the state the item really has.
    UpdateList();
}

} // namespace Kelm::Workbench
