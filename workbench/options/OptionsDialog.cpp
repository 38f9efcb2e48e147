/*
 * Shows the add-ins' option pages behind a tree and tells them how the dialog ended. The
 * constructor gives each page a node; a change of selection goes through PageAt to Visit, which
 * makes the page's frame on the first visit. Until then the page's Frame is null, and both
 * validation and the closing notice skip it. OK has to pass PagesAreValid before the dialog
 * closes, and Execute then reports to the visited pages.
 */
#include "workbench/options/OptionsDialog.h"

#include "platform/runtime/Text.h"
#include "platform/ui/Buttons.h"
#include "workbench/core/Guarded.h"
#include "workbench/core/Texts.h"

namespace Kelm::Workbench {

TOptionsDialog::TOptionsDialog(const std::vector<TRef<INTAAddInOptions>>& APages)
{
    SetName("OptionsDialog");
    SetCaption(Tr("Options", "Optionen"));
    for (const auto& addIn : APages)
        FPages.push_back({addIn, &NodeFor(*addIn)});

    auto& ok = Make<TButton>("OKButton", "OK");
    auto& cancel = Make<TButton>("CancelButton", Tr("Cancel", "Abbrechen"));
    ok.MakeDefault();
    cancel.MakeCancel();
    FTitle.SetFontSize(12);
    FTitle.SetShowAccelChar(false);
    FTree.SetFixedSize(220, 0);
    SetLayout(Column({Grow(Row({FTree, Grow(Column({FTitle, Make<TBevel>(), Grow(FHost)}))}).Spacing(12)),
                      Row({Stretch(), ok, cancel})}));
    SetClientSize(960, 640);

    FTree.FullExpand();
    FTree.OnChange = [this](TTreeNode* ANode) {
        if (auto* page = PageAt(ANode))
            Visit(*page);
    };
    // Only OK is held back by an invalid page; Cancel closes whatever the pages contain.
    OnCloseQuery = [this](bool& ACanClose) { ACanClose = ModalResult() != mrOk || PagesAreValid(); };
}

bool TOptionsDialog::Execute()
{
    if (!FPages.empty())
        FTree.SetSelected(FPages.front().Node);
    const bool accepted = ShowModal() == mrOk;
    for (const auto& page : FPages)
        if (page.Frame)
            CallGuarded([&] { page.AddIn->DialogClosed(accepted); });
    return accepted;
}

TTreeNode& TOptionsDialog::NodeFor(INTAAddInOptions& AAddIn)
{
    // An empty area with the caption "Editor.Colors" gives the path Add-ons, Editor, Colors. Nodes
    // that exist already are reused, so pages share their headings.
    auto path = SplitTrimmed(AAddIn.GetCaption(), ".");
    const auto area = AAddIn.GetArea();
    path.insert(path.begin(), area.empty() ? Tr("Add-ons", "Add-ons") : area);

    TTreeNode* parent = nullptr;
    for (const auto& name : path) {
        auto* node = parent ? parent->GetFirstChild() : FTree.GetFirst();
        while (node && node->Text() != name)
            node = node->GetNextSibling();
        parent = node ? node : &FTree.AddChild(parent, name);
    }
    return *parent;
}

// A heading shows the first page below it.
TOptionsDialog::TPage* TOptionsDialog::PageAt(const TTreeNode* ANode)
{
    // The node's own page wins over those below it. The descent follows first children only and
    // ends with null when there are no more.
    for (; ANode; ANode = ANode->GetFirstChild())
        if (const auto page = std::ranges::find(FPages, ANode, &TPage::Node); page != FPages.end())
            return &*page;
    return nullptr;
}

void TOptionsDialog::Visit(TPage& APage)
{
    // Has to be read before the frame is made, because the rest of the method depends on whether
    // this is the first visit.
    const bool isNew = !APage.Frame;
    if (isNew)
        APage.Frame = APage.AddIn->GetFrameClass()(this);

    // The host's layout is set anew with all frames made so far, of which only the current one is
    // visible.
    std::vector<TLayoutItem> frames;
    for (const auto& page : FPages) {
        if (page.Frame) {
            page.Frame->SetVisible(&page == &APage);
            frames.push_back(Grow(*page.Frame));
        }
    }
    FTitle.SetCaption(APage.Node->Text());
    if (!isNew)
        return;
    FHost.SetLayout(Column(std::move(frames)).Margin(0));
    APage.AddIn->FrameCreated(APage.Frame);
    // A page visited after opening would otherwise come after OK and Cancel.
    OrderTabStops();
}

bool TOptionsDialog::PagesAreValid()
{
    for (const auto& page : FPages) {
        if (page.Frame && !page.AddIn->ValidateContents()) {
            // Brings the first page that refuses its contents into view, so that the user sees
            // what keeps the dialog open.
            FTree.SetSelected(page.Node);
            return false;
        }
    }
    return true;
}

} // namespace Kelm::Workbench
