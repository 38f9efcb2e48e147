/*
 * Reads the to-dos of a folder, shows them in a list that can be filtered, and returns the ones
 * picked. ShowPickTodoDialog takes out the excluded ids before the form opens, and the form keeps
 * the rest unchanged in FItems. Each change of the filter rebuilds the rows from FItems, and
 * picked rows are traced back to it by the id in their first column.
 */
#include "todo/dialogs/Kelm.Drav.Form.PickTodo.h"

#include "common/ide/Kelm.OTAHelper.ErrorText.h"
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/plugin/Kelm.Plugin.Services.h"
#include "platform/runtime/Unicode.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/ListView.h"
#include "todo/dialogs/Kelm.Drav.Dialog.h"
#include "todo/model/Kelm.Drav.WordCaptions.h"
#include "todo/plugin/Kelm.Drav.ListedTodos.h"
#include "todo/storage/Kelm.Drav.TodoFolder.h"

#include <algorithm>

namespace Kelm::Drav {
namespace {

class TfrmPickTodo : public TDravDialog
{
public:
    TfrmPickTodo(TTodoDisplayItems AItems, bool AMultiSelect, const std::string& ACaption)
        : TDravDialog("frmPickTodo", "Pick Todo"), FItems(std::move(AItems))
    {
        edtFilter.SetTextHint("Type to filter ID / Title / Status");
        edtFilter.OnChange = [this] { FillPickList(); };
        edtFilter.OnKeyDown = [this](TKeyEvent& AKey) { FilterKeyDown(AKey); };
        lvTodos.AddColumn("ID", 80);
        lvTodos.AddColumn("Title", 380).SetAutoSize(true);
        lvTodos.AddColumn("Status", 120);
        lvTodos.MultiSelect = AMultiSelect;
        // Without a selected row a double-click does nothing; otherwise it goes through the OK
        // button instead of closing the form itself.
        lvTodos.OnDblClick = [this] {
            if (lvTodos.Selected())
                btnOK.Click();
        };
        pnlTop.SetLayout(Row({lblFilter, Grow(edtFilter)}).Margin(0));
        pnlButtons.SetLayout(Row({Stretch(), btnOK, btnCancel}).Margin(0));
        SetLayout(Column({pnlTop, Grow(lvTodos), pnlButtons}));
        SetClientSize(640, 480);
        SetMinSize(480, 320);
        SetHints();
        Localize();
        // Comes after Localize, so that the caller's caption is the one set last.
        if (!ACaption.empty())
            SetCaption(ACaption);
        FillPickList();
    }

    // A row holds only text, so the full item is looked up by id; the id must therefore stay in
    // the first column. The first item with that id counts.
    TTodoDisplayItems GetPickedItems() const
    {
        TTodoDisplayItems items;
        for (const auto* row : lvTodos.SelectedItems())
            if (const auto item = std::ranges::find(FItems, row->Cell(0), &TTodoRow::Id); item != FItems.end())
                items.push_back(*item);
        return items;
    }

private:
    void FillPickList()
    {
        const auto filter = Trim(edtFilter.Text());
        const auto matches = [&](const std::string& text) {
            return filter.empty() || UnicodeContainsText(text, filter);
        };
        // The rows are made anew for each filter text, so a selection does not carry over to the
        // next one.
        lvTodos.Clear();
        for (const auto& item : FItems) {
            // The filter is tried on both the caption on display and the stored status word, so
            // either one finds the row.
            const auto status = WordCaption(dwsStatus, item.Status);
            if (matches(item.Id) || matches(item.Title) || matches(status) || matches(item.Status))
                lvTodos.Add(item.Id, {item.Title, status});
        }
    }

    // Down goes from the filter to the rows it left, so that a todo is picked without the mouse.
    void FilterKeyDown(TKeyEvent& AKey)
    {
        // Other keys, Down with a modifier and Down over an empty list are left to the edit field.
        if (AKey.Key != vkDown || !AKey.Shift.IsEmpty() || lvTodos.Count() == 0)
            return;
        AKey.Handled = true;
        lvTodos.SetFocus();
        if (!lvTodos.Selected())
            lvTodos.SetItemIndex(0);
    }

    bool Accept() override
    {
        // OK is refused on an empty list too, so a caller can take an empty result as cancelled.
        if (!lvTodos.Selected())
            MessageDlg(Loc::Text("Pick.SelectionRequired", "Select a todo first."), mtInformation);
        return lvTodos.Selected() != nullptr;
    }

    void SetHints()
    {
        edtFilter.SetHint(
            "### Filter\n\n"
            "Narrows the list while you type: a row survives when its **id, title or status** contains the text "
            "anywhere. Upper and lower case do not matter.\n\n"
            "Clearing the field shows everything that is selectable at all.");
        lvTodos.SetHint(
            "### Selection\n\n"
            "All todos of the project, minus the one being edited and the ones already in the target list - that is "
            "why an entry you expect can be missing here.\n\n"
            "A double-click takes the row straight away. How many rows can be selected depends on the caller: "
            "several for *Blocked by* and *Relates to*, exactly one for *Duplicate of*.");
    }

    TPanel& pnlTop = Make<TPanel>("pnlTop");
    TLabel& lblFilter = Make<TLabel>("lblFilter", "Filter:");
    TEdit& edtFilter = Make<TEdit>("edtFilter");
    TListView& lvTodos = Make<TListView>("lvTodos");
    TPanel& pnlButtons = Make<TPanel>("pnlButtons");
    const TTodoDisplayItems FItems;
};

} // namespace

TTodoDisplayItems LoadTodosForPicker(const std::string& ATodoDir)
{
    TTodoDisplayItems items;
    // A file that yields no to-do is left out without a message.
    for (const auto& file : TTodoFolder(ATodoDir).List())
        if (const auto todo = ReadListedTodo(file))
            items.push_back(ReadTodoRow(*todo));
    // The sort is stable, so to-dos whose ids compare equal keep the order in which the folder
    // listed them.
    std::ranges::stable_sort(items, TTextLess(), &TTodoRow::Id);
    return items;
}

TTodoDisplayItems ShowPickTodoDialog(const std::string& ATodoDir, const TStringArray& AExcludedIds, bool AMultiSelect,
                                     const std::string& ACaption)
{
    auto items = LoadTodosForPicker(ATodoDir);
    // Done before the form is built, so that clearing the filter cannot bring an excluded to-do
    // back.
    std::erase_if(items, [&](const TTodoRow& item) { return IndexOfText(AExcludedIds, item.Id).has_value(); });
    TfrmPickTodo form(std::move(items), AMultiSelect, ACaption);
    return form.ShowModal() == mrOk ? form.GetPickedItems() : TTodoDisplayItems();
}

} // namespace Kelm::Drav
