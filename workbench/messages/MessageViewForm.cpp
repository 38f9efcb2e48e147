/*
 * Mirrors each message group in a tree of its own behind a row of tabs, with a popup menu to copy
 * or clear. Signals from the list lead to a new tab, a new node or a full refill, so that a node's
 * index stays the index of its line in the group; drawing and opening rely on this. New lines in
 * the current tab and a change of tab start one timer, whose tick scrolls to the newest line
 * unless something is selected.
 */
#include "workbench/messages/MessageViewForm.h"

#include "platform/runtime/Text.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Menus.h"
#include "workbench/core/Texts.h"

namespace Kelm::Workbench {

namespace {

// Right only while nodes are added in the order of the lines and the tree is refilled when lines
// go. An index past the end throws std::out_of_range.
const TMessageLine& LineOf(const TMessageGroup& AGroup, const TTreeNode& ANode)
{
    return AGroup.Lines().at(static_cast<std::size_t>(ANode.Index()));
}

// Centres the message's own drawing: a cell 20 high and a message 14 high leave 6 spare, so 3 come
// off above and below. A selected cell keeps the default drawing.
void DrawCustomLine(const TMessageLine& ALine, TCellPaint& ACell)
{
    const auto custom = Supports<INTACustomDrawMessage>(ALine.Custom);
    if (!custom || ACell.Selected)
        return;
    const TCanvasState state(ACell.Canvas);
    const int spare = ACell.TextRect.Height() - custom->CalcRect(ACell.Canvas).Height();
    custom->Draw(ACell.Canvas, ACell.TextRect.Inflated(0, -spare / 2));
    ACell.DefaultDraw = false;
}

} // namespace

TMessageViewForm::TMessageViewForm(TMessageList& AMessages) : FMenu(Make<TPopupMenu>("MessageMenu"))
{
    SetName("MessageViewForm");
    SetCaption(Tr("Messages", "Meldungen"));
    // The position here is the image index that AddLine passes. The first entry keeps the others
    // in step with the kinds, although information lines ask for no image, with -1.
    for (const auto icon : {siInfo, siWarning, siError, siError}) // By TOTAMessageKind.
        FImages.Add(icon);
    auto& copy = FMenu.Items().Add("CopyItem", Tr("&Copy", "&Kopieren"), [this] { CopySelectedLines(MenuTab()); });
    FMenu.Items().Add("ClearItem", Tr("C&lear", "&Leeren"), [this, &AMessages] { AMessages.Clear(*MenuTab().Group); });
    FMenu.OnPopup = [this, &copy] { copy.SetEnabled(MenuTab().Tree->Selected() != nullptr); };

    // Scrolling for each line would make a flood of lines slow.
    FFollowTimer.SingleShot = true;
    FFollowTimer.SetInterval(50);
    FFollowTimer.OnTimer = [this] { FollowNewestLine(); };

    FTabSet.SetTabPosition(tpBottom);
    FTabSet.OnChange = [this] { ShowCurrentTab(); };
    for (const auto& group : AMessages.Groups())
        AddTab(*group);
    TabOf(AMessages.OutputGroup()).Tree->SetFontName(MonospaceFontName); // Programs align their output with blanks.
    FHooks.push_back(AMessages.OnGroupAdded.Connect([this](TMessageGroup& AGroup) { AddTab(AGroup); }));
    FHooks.push_back(
        AMessages.OnLineAdded.Connect([this](TMessageGroup& AGroup) { AddLine(AGroup, AGroup.Lines().back()); }));
    FHooks.push_back(AMessages.OnLinesRemoved.Connect([this](TMessageGroup& AGroup) {
        // Clear takes the nodes away, so the pointer to one of them goes first; the refill sets it
        // again if lines remain.
        TabOf(AGroup).Newest = nullptr;
        TabOf(AGroup).Tree->Clear();
        for (const auto& line : AGroup.Lines())
            AddLine(AGroup, line);
    }));
}

void TMessageViewForm::AddTab(TMessageGroup& AGroup)
{
    auto& tree = Make<TVirtualStringTree>("MessageTreeView" + std::to_string(FTabs.size()));
    tree.MultiSelect = true;
    tree.SetBorder(false);
    tree.SetImages(&FImages);
    tree.SetPopupMenu(&FMenu);
    tree.OnDrawNode = [&AGroup](TTreeNode& ANode, TCellPaint& ACell) { DrawCustomLine(LineOf(AGroup, ANode), ACell); };
    tree.OnDblClick = [this] { OpenSelectedLine(); };
    tree.OnKeyDown = [this](TKeyEvent& AEvent) {
        AEvent.Handled = AEvent.Key == vkReturn;
        if (AEvent.Handled)
            OpenSelectedLine();
    };
    FTabs.push_back({&AGroup, &tree});
    FTabSet.Tabs().Add(AGroup.GetGroupName());
    // Turns an index of -1, with no tab chosen, into 0, as CurrentTab would throw on it. Later
    // tabs leave the choice alone. The tree is in FTabs by now because CurrentTab looks there.
    FTabSet.SetTabIndex(std::max(0, FTabSet.TabIndex()));

    // The layout is built anew with all trees in one column above the tab set; ShowCurrentTab then
    // leaves one of them visible.
    std::vector<TLayoutItem> items;
    for (const auto& tab : FTabs)
        items.push_back(Grow(*tab.Tree));
    items.emplace_back(FTabSet);
    SetLayout(Column(std::move(items)).Margin(0).Spacing(0));
    ShowCurrentTab();
    // The group may hold lines from before the view existed: problems of the features made before it.
    for (const auto& line : AGroup.Lines())
        AddLine(AGroup, line);
}

void TMessageViewForm::AddLine(const TMessageGroup& AGroup, const TMessageLine& ALine)
{
    auto& tab = TabOf(AGroup);
    tab.Newest = &tab.Tree->Add(ALine.Text, ALine.Kind == otamkInfo ? -1 : ALine.Kind);
    if (&tab == &CurrentTab())
        FFollowTimer.SetEnabled(true);
}

// The group must have its tab already. The reference lasts until the next AddTab, which may move
// the elements of the vector.
TMessageViewForm::TTab& TMessageViewForm::TabOf(const TMessageGroup& AGroup)
{
    return *std::ranges::find(FTabs, &AGroup, &TTab::Group);
}

void TMessageViewForm::ShowGroup(const TMessageGroup& AGroup)
{
    // FTabs and the tab set are filled in step, so the position in one is the index in the other.
    FTabSet.SetTabIndex(static_cast<int>(&TabOf(AGroup) - FTabs.data()));
    ShowCurrentTab();
}

void TMessageViewForm::ShowCurrentTab()
{
    for (const auto& tab : FTabs)
        tab.Tree->SetVisible(&tab == &CurrentTab());
    FFollowTimer.SetEnabled(true);
}

// A selected line is being read, so the view stays there.
void TMessageViewForm::FollowNewestLine()
{
    const auto& tab = CurrentTab();
    if (tab.Newest && !tab.Tree->Selected())
        tab.Newest->MakeVisible();
}

void TMessageViewForm::OpenSelectedLine()
{
    const auto& tab = CurrentTab();
    if (const auto* node = tab.Tree->Selected())
        Fire(OnOpenLine, LineOf(*tab.Group, *node));
}

// The tree that the menu was opened for, which need not be the one in front: a tool can open the menu of any tab.
TMessageViewForm::TTab& TMessageViewForm::MenuTab()
{
    // If the menu was opened for none of the trees, the tab in front is meant.
    const auto opened = std::ranges::find(FTabs, FMenu.PopupComponent.Get(), &TTab::Tree);
    return opened != FTabs.end() ? *opened : CurrentTab();
}

void TMessageViewForm::CopySelectedLines(const TTab& ATab)
{
    TStringArray lines;
    for (const auto* node : ATab.Tree->SelectedNodes())
        lines.push_back(node->Text());
    SetClipboardText(Join(lines, "\n"));
}

TEditState TMessageViewForm::EditState()
{
    return CurrentTab().Tree->Selected() ? TEditState{eaCopy} : TEditState{};
}

void TMessageViewForm::Edit(TEditAction)
{
    CopySelectedLines(CurrentTab());
}

} // namespace Kelm::Workbench
