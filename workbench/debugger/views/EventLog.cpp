#include "workbench/debugger/views/EventLog.h"

#include "platform/ui/Menus.h"
#include "workbench/core/Texts.h"

namespace Kelm::Workbench {

namespace {

constexpr int MostLines = 10'000;

} // namespace

TDebugLogView::TDebugLogView()
{
    SetName("DebugLogView");
    SetCaption(Tr("Events", "Ereignisse"));
    auto& menu = Make<TPopupMenu>("LogMenu");
    menu.Items().Add("ClearItem", Tr("C&lear", "&Leeren"), [this] {
        FTree.Clear();
        FRemoved = 0;
    });
    FTree.SetPopupMenu(&menu);
    FTree.SetBorder(false);
    SetLayout(Column({Grow(FTree)}).Margin(0));
}

void TDebugLogView::Add(const std::string& AEvent)
{
    if (FTree.Count() >= MostLines)
        DropOlderHalf();
    auto& node = FTree.Add(AEvent);
    // A selected line is being read, so the view stays there.
    if (!FTree.Selected())
        node.MakeVisible();
}

// The first line says how many went before it, also when it is itself one of those that go now.
void TDebugLogView::DropOlderHalf()
{
    std::vector<std::string> kept;
    for (const auto* node = FTree.GetFirst(); node; node = node->GetNext())
        if (node->Index() >= MostLines / 2)
            kept.push_back(node->Text());
    FRemoved += MostLines / 2 - (FRemoved > 0 ? 1 : 0);
    FTree.Clear();
    FTree.Add(TrFormat("(%d earlier events were removed from this log.)",
                       "(%d frühere Ereignisse wurden aus diesem Protokoll entfernt.)", FRemoved));
    for (auto& text : kept)
        FTree.Add(std::move(text));
}

} // namespace Kelm::Workbench
