// Add-ons read this form by its names: the class, the tab set "MessageGroups", and the trees "MessageTreeView0",
// "MessageTreeView1", ... in the order of the tabs. A line is in its tree as soon as it is added. Main thread only.
#pragma once

#include "platform/ui/DockableForm.h"
#include "platform/ui/Pages.h"
#include "platform/ui/Timer.h"
#include "platform/ui/TreeView.h"
#include "workbench/editor/EditTarget.h"
#include "workbench/messages/MessageList.h"

namespace Kelm::Workbench {

class TMessageViewForm : public TDockableForm, public TEditTarget
{
public:
    explicit TMessageViewForm(TMessageList& AMessages);

    void ShowGroup(const TMessageGroup& AGroup);

    TEditState EditState() override;
    void Edit(TEditAction AAction) override;

    /// A double click, or Enter.
    std::function<void(const TMessageLine&)> OnOpenLine;

private:
    struct TTab
    {
        TMessageGroup* Group;
        TVirtualStringTree* Tree;
        TTreeNode* Newest = nullptr;
    };

    void AddTab(TMessageGroup& AGroup);
    void AddLine(const TMessageGroup& AGroup, const TMessageLine& ALine);
    TTab& TabOf(const TMessageGroup& AGroup);
    TTab& CurrentTab() { return FTabs.at(static_cast<std::size_t>(FTabSet.TabIndex())); }
    TTab& MenuTab();
    void CopySelectedLines(const TTab& ATab);
    void ShowCurrentTab();
    void FollowNewestLine();
    void OpenSelectedLine();

    std::vector<TTab> FTabs;
    TTabSet& FTabSet = Make<TTabSet>("MessageGroups");
    TImageList& FImages = Make<TImageList>("KindImages");
    TPopupMenu& FMenu;
    TTimer& FFollowTimer = Make<TTimer>("FollowTimer");
    std::vector<THook> FHooks;
};

} // namespace Kelm::Workbench
