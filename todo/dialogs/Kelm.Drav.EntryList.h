// A list view with the buttons that add, edit, remove and move its entries, as the edit dialog has one for criteria and
// one for links. Main thread only.
#pragma once

#include "platform/runtime/Text.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ListView.h"

namespace Kelm::Drav {

template <typename TEntry>
class TEntryList
{
public:
    /// The buttons belong to the list's owner and are named AButtonPrefix + "Add", "Edit", "Del", "Up" and "Down".
    TEntryList(TListView& AList, const std::string& AButtonPrefix)
        : FList(AList), FAdd(MakeButton(AButtonPrefix + "Add", "Add...", [this] { Add(); })),
          FEdit(MakeButton(AButtonPrefix + "Edit", "Edit...", [this] { Edit(); })),
          FRemove(MakeButton(AButtonPrefix + "Del", "Remove", [this] { Remove(); })),
          FUp(MakeButton(AButtonPrefix + "Up", "Move up", [this] { Shift(-1); })),
          FDown(MakeButton(AButtonPrefix + "Down", "Move down", [this] { Shift(1); }))
    {
        FList.OnSelectItem = [this](TListItem&, bool) { UpdateButtons(); };
        FList.OnDblClick = [this] { Edit(); };
    }
    TEntryList(const TEntryList&) = delete;
    TEntryList& operator=(const TEntryList&) = delete;

    TLayoutItem Buttons() const { return Column({FAdd, FEdit, FRemove, FUp, FDown}); }

    const std::vector<TEntry>& Entries() const { return FEntries; }
    /// As given to Load: the service merges the edits against them.
    const std::vector<TEntry>& Loaded() const { return FLoaded; }
    void Load(const std::vector<TEntry>& AEntries)
    {
        FLoaded = FEntries = AEntries;
        Fill(-1);
    }

    const TEntry* Selected() const { return FList.Selected() ? &FEntries[FList.ItemIndex()] : nullptr; }
    void ReplaceSelected(TEntry AEntry)
    {
        FEntries.at(FList.ItemIndex()) = std::move(AEntry);
        Fill(FList.ItemIndex());
    }

    /// What "Add..." starts from.
    TEntry NewEntry;
    std::function<TStringArray(const TEntry&)> CellsOf;
    /// Gives nothing when the user cancels.
    std::function<std::optional<TEntry>(const TEntry&)> ShowDialog;
    /// The entries or the selection changed.
    TNotifyEvent OnChange;

private:
    TButton& MakeButton(const std::string& AName, const std::string& ACaption, TNotifyEvent AOnClick) const
    {
        auto& button = FList.Owner()->template Make<TButton>(AName, ACaption);
        button.OnClick = std::move(AOnClick);
        return button;
    }

    void Fill(int ASelected)
    {
        FList.Clear();
        for (const auto& entry : FEntries) {
            const auto cells = CellsOf(entry);
            FList.Add(cells.front(), TStringArray(cells.begin() + 1, cells.end()));
        }
        FList.SetItemIndex(ASelected);
        if (auto* row = FList.Selected())
            row->MakeVisible();
        UpdateButtons();
    }

    void UpdateButtons()
    {
        const int index = FList.ItemIndex();
        FEdit.SetEnabled(index >= 0);
        FRemove.SetEnabled(index >= 0);
        FUp.SetEnabled(index > 0);
        FDown.SetEnabled(index >= 0 && index < LastIndex());
        Fire(OnChange);
    }

    void Add()
    {
        if (auto entry = ShowDialog(NewEntry)) {
            FEntries.push_back(std::move(*entry));
            Fill(LastIndex());
        }
    }

    void Edit()
    {
        if (auto entry = Selected() ? ShowDialog(*Selected()) : std::nullopt)
            ReplaceSelected(std::move(*entry));
    }

    void Remove()
    {
        if (const int index = FList.ItemIndex(); index >= 0) {
            FEntries.erase(FEntries.begin() + index);
            Fill(std::min(index, LastIndex()));
        }
    }

    void Shift(int AStep)
    {
        const int from = FList.ItemIndex();
        if (const int to = from + AStep; from >= 0 && to >= 0 && to <= LastIndex()) {
            std::swap(FEntries[from], FEntries[to]);
            Fill(to);
        }
    }

    int LastIndex() const { return static_cast<int>(FEntries.size()) - 1; }

    TListView& FList;
    TButton& FAdd;
    TButton& FEdit;
    TButton& FRemove;
    TButton& FUp;
    TButton& FDown;
    std::vector<TEntry> FEntries;
    std::vector<TEntry> FLoaded;
};

} // namespace Kelm::Drav
