/*
 * Shows to-do items as rows and reports what the user does with them through callbacks, leaving
 * the items themselves unchanged. Row n stands for FItems[n]: ShowItems replaces both together,
 * and the handlers use a row's index to get back to its item.
 */
#include "workbench/todolist/ToDoListWindow.h"

#include "platform/os/Path.h"
#include "platform/ui/Menus.h"
#include "workbench/core/Texts.h"

namespace Kelm::Workbench {

TToDoListWindow::TToDoListWindow() : FMenu(Make<TPopupMenu>("ToDoMenu"))
{
    SetName("ToDoListWindow");
    SetCaption(Tr("To-Do List", "To-do-Liste"));
    FList.SetCheckboxes(true);
    FList.SetBorder(false);
    FList.AddColumn(Tr("Action Item", "Aufgabe"), 320);
    FList.AddColumn("!", 32, taRightJustify);
    FList.AddColumn(Tr("Module", "Modul"), 160);
    FList.AddColumn(Tr("Owner", "Besitzer"), 100);
    FList.AddColumn(Tr("Category", "Kategorie"), 100);
    FList.SetPopupMenu(&FMenu);
    FMenu.Items().Add("OpenItem", Tr("&Open", "Ö&ffnen"), [this] {
        if (auto* item = SelectedItem())
            Fire(OnOpenItem, *item);
    });
    FMenu.Items().Add("RefreshItem", Tr("&Refresh", "&Aktualisieren"), [this] { Fire(OnRefresh); });

    FList.OnDblClick = [this] {
        if (auto* item = SelectedItem())
            Fire(OnOpenItem, *item);
    };
    FList.OnKeyDown = [this](TKeyEvent& AEvent) {
        // Enter without a selected row stays unhandled.
        AEvent.Handled = AEvent.Key == vkReturn && SelectedItem();
        if (AEvent.Handled)
            Fire(OnOpenItem, *SelectedItem());
    };
    FList.OnItemChecked = [this](TListItem& ARow) {
        // Setting a check mark while ShowItems fills the list is not the user's doing. Reporting
        // it would write to the item and start another update in the middle of the fill.
        if (!FFilling)
            Fire(OnCheckItem, *FItems.at(static_cast<std::size_t>(ARow.Index())), ARow.Checked());
    };
    SetLayout(Column({Grow(FList)}).Margin(0).Spacing(0));
}

void TToDoListWindow::ShowItems(const std::vector<TRef<IOTAToDoItem>>& AItems)
{
    // The selection is kept by position, not by item. With row 4 selected, a new list of three
    // rows ends up with none selected.
    const int selected = FList.Selected() ? FList.Selected()->Index() : -1;
    FFilling = true;
    FItems = AItems;
    FList.Clear();
    for (const auto& item : FItems) {
        auto& row = FList.Add();
        row.SetCaption(item->GetText());
        // A priority of 0 or less leaves the cell empty.
        row.SetSubItems({item->GetPriority() > 0 ? std::to_string(item->GetPriority()) : std::string(),
                         ExtractFileName(item->GetModuleName()), item->GetOwner(), item->GetCategory()});
        row.SetChecked(item->GetChecked());
    }
    if (selected >= 0 && selected < FList.Count())
        FList.SetItemIndex(selected);
    FFilling = false;
}

void TToDoListWindow::ShowingChanged()
{
    TDockableForm::ShowingChanged();
    if (Showing())
        Fire(OnOpened);
}

// Null when no row is selected. The pointer is borrowed from FItems, which the next ShowItems
// replaces.
IOTAToDoItem* TToDoListWindow::SelectedItem() const
{
    const auto* row = FList.Selected();
    return row ? FItems.at(static_cast<std::size_t>(row->Index())).Get() : nullptr;
}

} // namespace Kelm::Workbench
