// A hint with the whole text of a list cell that is too narrow for it. Main thread only.
#pragma once

#include "platform/ui/ListView.h"

namespace Kelm {

/// Make it a member of the frame that owns the list. A cell's text becomes the list's hint only when the list has
/// none of its own at that point, and as markdown when the list uses the shared markdown hint.
class TCutCellHint
{
public:
    explicit TCutCellHint(TListView& AListView);

private:
    void Fill(THintInfo& AHint) const;

    TListView& FListView;
    THook FHook;
};

} // namespace Kelm
