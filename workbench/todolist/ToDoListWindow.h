// The To-Do List pane: one row for each to-do comment, checked when it is done. A double click or Enter shows the
// comment's line; checking a row rewrites the comment. Add-ons find it by its class name. Main thread only.
#pragma once

#include "platform/ide/ToDo.h"
#include "platform/ui/DockableForm.h"
#include "platform/ui/ListView.h"

#include <vector>

namespace Kelm {
class TPopupMenu;
}

namespace Kelm::Workbench {

class TToDoListWindow : public TDockableForm
{
public:
    TToDoListWindow();

    /// Shows these items, in this order.
    void ShowItems(const std::vector<TRef<IOTAToDoItem>>& AItems);

    std::function<void(IOTAToDoItem&)> OnOpenItem;
    std::function<void(IOTAToDoItem&, bool AChecked)> OnCheckItem;
    TNotifyEvent OnRefresh;
    /// The pane has opened, by its command or by the user.
    TNotifyEvent OnOpened;

protected:
    void ShowingChanged() override;

private:
    IOTAToDoItem* SelectedItem() const;

    std::vector<TRef<IOTAToDoItem>> FItems;
    TListView& FList = Make<TListView>("ToDoListView");
    TPopupMenu& FMenu;
    bool FFilling = false;
};

} // namespace Kelm::Workbench
