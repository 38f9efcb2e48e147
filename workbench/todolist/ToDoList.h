// The IDE's to-do list: its service, the To-Do List pane and the command "ViewToDoListCommand" that opens it.
// Main thread only.
#pragma once

#include "platform/ide/ToDo.h"
#include "platform/ui/Timer.h"
#include "workbench/app/Feature.h"
#include "workbench/todolist/ToDoItems.h"

#include <memory>

namespace Kelm::Workbench {

class TToDoListWindow;

class TToDoList : public TFeature, public TInterfacedObject<IOTAToDoServices>
{
public:
    explicit TToDoList(TWorkbench& AWorkbench);
    ~TToDoList() override;

    int GetItemCount() const override { return static_cast<int>(FItems.size()); }
    TRef<IOTAToDoItem> GetItem(int AIndex) const override;
    void UpdateList() override;

private:
    void Reveal();
    void Check(IOTAToDoItem& AItem, bool AChecked);

    TWorkbench& FWorkbench;
    std::unique_ptr<TToDoListWindow> FWindow;
    std::vector<TRef<TToDoItem>> FItems;
    TToDoFileCache FFiles;
    /// Edits while the pane is open are followed once typing pauses.
    TTimer FFollow;
    THook FModuleChanged;
};

} // namespace Kelm::Workbench
