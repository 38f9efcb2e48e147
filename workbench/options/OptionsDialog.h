// The options dialog: a tree of pages, each made when it is first visited. Main thread only.
#pragma once

#include "platform/ide/Options.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Form.h"
#include "platform/ui/Labels.h"
#include "platform/ui/TreeView.h"

namespace Kelm::Workbench {

class TOptionsDialog : public TForm
{
public:
    explicit TOptionsDialog(const std::vector<TRef<INTAAddInOptions>>& APages);

    /// Shows the dialog and tells the visited pages how it ended. True for OK.
    bool Execute();

private:
    struct TPage
    {
        TRef<INTAAddInOptions> AddIn;
        TTreeNode* Node = nullptr;
        TFrame* Frame = nullptr;
    };

    TTreeNode& NodeFor(INTAAddInOptions& AAddIn);
    TPage* PageAt(const TTreeNode* ANode);
    void Visit(TPage& APage);
    bool PagesAreValid();

    std::vector<TPage> FPages;
    TVirtualStringTree& FTree = Make<TVirtualStringTree>("PageTree");
    TLabel& FTitle = Make<TLabel>("PageTitle");
    TScrollBox& FHost = Make<TScrollBox>("PageHost");
};

} // namespace Kelm::Workbench
