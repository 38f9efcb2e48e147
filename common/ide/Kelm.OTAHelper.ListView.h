// What all report lists of the suite do alike: sorting by a click on the header, a hint for each item, and a layout
// that survives a restart. Main thread only.
#pragma once

#include "common/ide/Kelm.OTAHelper.ListView.Layout.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Timer.h"

namespace Kelm {

/// The hint of the item at an index; empty for none.
using TGetItemHintEvent = std::function<std::string(int AIndex)>;

/// Make it a member of the frame that owns the list, so that it goes first. Column and item indexes are -1 for none.
class TListViewHelper
{
public:
    /// Takes the list's OnColumnClick and OnCompare.
    explicit TListViewHelper(TListView& AListView);
    ~TListViewHelper();

    int SortColumn() const { return FSortColumn; }
    bool SortAscending() const { return FSortAscending; }
    void ColumnClick(int AColumn);
    int Compare(const TListItem& AItem1, const TListItem& AItem2) const;
    /// Call it after refilling the list.
    void Reapply();

    void SaveTo(TCustomIniFile& ADesktop, const std::string& ASection) const;
    void Apply(const TListViewLayout& ALayout);

    /// Call it when the items change under the mouse; the next move asks for the hint again.
    void InvalidateItemHint();

    /// A click on it ends the sorting and fires OnReset, so that the owner reloads the items in their natural order.
    int ResetColumn = -1;
    TNotifyEvent OnReset;
    /// Sorts by the items' images.
    int ImageIndexColumn = -1;
    /// Shown as markdown if the list uses the shared markdown hint, else as a standard hint.
    TGetItemHintEvent OnGetItemHint;
    /// Milliseconds; -1 for the markdown hint's own delay.
    int HintDelay = -1;

private:
    void TrackMouse(TPoint APos);
    void ShowPendingHint();
    void FillStandardHint(THintInfo& AHint) const;

    TListView& FListView;
    int FSortColumn = -1;
    bool FSortAscending = true;
    int FPendingIndex = -1;
    bool FHintShown = false;
    TPoint FTrackPos;
    TTimer FHintTimer;
    std::vector<THook> FHooks;
};

} // namespace Kelm
