// Lists of lines. Main thread only. OnClick tells that the user chose a line; selecting from code fires nothing.
#pragma once

#include "platform/ui/RowControl.h"
#include "platform/ui/core/Strings.h"

namespace Kelm {

class TListBox : public TRowControl
{
public:
    KELM_PUBLISHED
    explicit TListBox(TComponent* AOwner = nullptr);

    TStringList& Items() { return FItems; }
    int Count() const { return FItems.Count(); }
    /// For a list that OnDrawItem paints from data of its own: that many empty lines.
    void SetCount(int ACount);
    int ItemIndex() const { return FItemIndex; }
    /// Selects only that line, or none with -1, and scrolls to it.
    void SetItemIndex(int AIndex);
    bool Selected(int AIndex) const;
    void SetSelected(int AIndex, bool AValue);
    /// Selects a line as a person does, with OnClick.
    void Choose(int AIndex);
    TRect ItemRect(int AIndex) const { return RowRect(AIndex); }

    /// Paints a line in place of its text.
    std::function<void(int AIndex, TCellPaint& ACell)> OnDrawItem;

protected:
    struct TLineState
    {
        bool Selected = false;
        TCheckBoxState Check = cbUnchecked;
    };
    TLineState& StateOf(int AIndex);
    const TLineState& StateOf(int AIndex) const;

    int RowCount() const override { return Count(); }
    TRowShape ShapeOf(int ARow) const override;
    std::string CellText(int ARow, int AColumn) const override;
    bool RowSelected(int ARow) const override { return Selected(ARow); }
    int FocusedRow() const override { return FItemIndex; }
    void SelectRows(int AAnchor, int AFocus, TSelectMode AMode) override;
    void PaintCell(int ARow, TCellPaint& ACell) override;
    void MovedByKey() override { Click(); }

private:
    void ItemsChanged(TListChange AChange, int AIndex);

    TStringList FItems;
    THook FItemsHook;
    std::vector<TLineState> FStates;
    int FItemIndex = -1;
};

class TCheckListBox : public TListBox
{
public:
    KELM_PUBLISHED
    using TListBox::TListBox;

    bool Checked(int AIndex) const;
    void SetChecked(int AIndex, bool AValue);

    /// The user toggled the line at ItemIndex.
    TNotifyEvent OnClickCheck;

protected:
    TRowShape ShapeOf(int ARow) const override;
    void ToggleCheck(int ARow) override;
};

} // namespace Kelm
