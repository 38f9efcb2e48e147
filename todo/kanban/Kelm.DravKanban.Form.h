// The board's window. Main thread only.
#pragma once

#include "todo/kanban/Kelm.DravKanban.Frame.Board.h"

namespace Kelm::Drav {

class TfrmMain : public TForm
{
public:
    TfrmMain(TKanbanEditCallback* AEditCallback, TKanbanUpdateCallback* AUpdateCallback);

    /// A null argument keeps its earlier value.
    void ShowData(const char16_t* AProjectName, const char16_t* ATodoDir);

private:
    TKanbanData FData;
    TLabel& lblProjectInfo = Make<TLabel>("lblProjectInfo", "No active project");
    TButton& btnRefresh = Make<TButton>("btnRefresh", "Refresh");
    TframeBoard& FFrameBoard = *new TframeBoard(this, FData);
};

} // namespace Kelm::Drav
