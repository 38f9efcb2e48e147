/*
 * Keeps lines of text with a selection and a check state for each. Changes to FItems arrive
 * through its Changed hook in ItemsChanged, which adjusts FStates and FItemIndex to match.
 * SetItemIndex selects through SelectRows without an event, while Choose adds the Click;
 * TCheckListBox keeps its checks in the same states.
 */
#include "platform/ui/ListBox.h"

namespace Kelm {

TListBox::TListBox(TComponent* AOwner)
    : TRowControl(AOwner),
      FItemsHook(FItems.Changed.Connect([this](TListChange change, int index) { ItemsChanged(change, index); }))
{}

void TListBox::ItemsChanged(TListChange AChange, int AIndex)
{
    // Inserting at 1 in a list of three moves states 1 and 2 to 2 and 3, so each stays with its
    // text. A reset clears them all, checks included.
    if (AChange == lcInserted)
        FStates.emplace(FStates.begin() + AIndex);
    else if (AChange == lcDeleted)
        FStates.erase(FStates.begin() + AIndex);
    else if (AChange == lcReset)
        FStates.assign(Count(), {});
    FItemIndex = IndexAfterChange(FItemIndex, AChange, AIndex);
    RowsChanged();
}

TListBox::TLineState& TListBox::StateOf(int AIndex)
{
    CheckListIndex(AIndex, FStates.size());
    // Callers take this reference to change the state, so the repaint is requested here.
    Invalidate();
    return FStates[AIndex];
}

const TListBox::TLineState& TListBox::StateOf(int AIndex) const
{
    CheckListIndex(AIndex, FStates.size());
    return FStates[AIndex];
}

void TListBox::SetCount(int ACount)
{
    FItems.Assign(std::vector<std::string>(ACount));
}

void TListBox::SetItemIndex(int AIndex)
{
    // An index out of range counts as -1 and raises nothing.
    const int index = AIndex >= 0 && AIndex < Count() ? AIndex : -1;
    SelectRows(index, index, selReplace);
    ScrollToRow(index);
}

bool TListBox::Selected(int AIndex) const
{
    return StateOf(AIndex).Selected;
}

void TListBox::SetSelected(int AIndex, bool AValue)
{
    // With MultiSelect only the line's flag changes and FItemIndex stays. Otherwise, deselecting a
    // line that is not selected does nothing, so the selection of another line survives.
    if (MultiSelect)
        StateOf(AIndex).Selected = AValue;
    else if (Selected(AIndex) != AValue)
        SetItemIndex(AValue ? AIndex : -1);
}

void TListBox::Choose(int AIndex)
{
    SetItemIndex(AIndex);
    Click();
}

TRowShape TListBox::ShapeOf(int) const
{
    return {};
}

std::string TListBox::CellText(int ARow, int) const
{
    return FItems[ARow];
}

void TListBox::SelectRows(int AAnchor, int AFocus, TSelectMode AMode)
{
    for (int row = 0; row < Count(); ++row)
        FStates[row].Selected = SelectedAfter(row, FStates[row].Selected, AAnchor, AFocus, AMode);
    FItemIndex = AFocus;
    Invalidate();
}

void TListBox::PaintCell(int ARow, TCellPaint& ACell)
{
    if (OnDrawItem)
        Fire(OnDrawItem, ARow, ACell);
    else
        TRowControl::PaintCell(ARow, ACell);
}

bool TCheckListBox::Checked(int AIndex) const
{
    return StateOf(AIndex).Check == cbChecked;
}

void TCheckListBox::SetChecked(int AIndex, bool AValue)
{
    StateOf(AIndex).Check = AValue ? cbChecked : cbUnchecked;
}

TRowShape TCheckListBox::ShapeOf(int ARow) const
{
    return {.Check = StateOf(ARow).Check};
}

void TCheckListBox::ToggleCheck(int ARow)
{
    // Only this path fires OnClickCheck; SetChecked called from code does not.
    SetChecked(ARow, !Checked(ARow));
    Fire(OnClickCheck);
}

} // namespace Kelm
