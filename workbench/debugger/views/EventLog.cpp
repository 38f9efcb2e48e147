#include "workbench/debugger/views/EventLog.h"

#include "platform/ui/Menus.h"
#include "workbench/core/Texts.h"

namespace Kelm::Workbench {

namespace {

constexpr std::size_t MostLines = 10'000;

} // namespace

TDebugLogView::TDebugLogView()
{
    SetName("DebugLogView");
    SetCaption(Tr("Events", "Ereignisse"));
    auto& menu = Make<TPopupMenu>("LogMenu");
    menu.Items().Add("ClearItem", Tr("C&lear", "&Leeren"), [this] { Clear(); });
    FTree.SetPopupMenu(&menu);
    FTree.SetBorder(false);
    SetLayout(Column({Grow(FTree)}).Margin(0));
}

void TDebugLogView::Add(const std::string& AEvent, TEventWeight AWeight)
{
    if (static_cast<std::size_t>(FTree.Count()) >= MostLines)
        DropOlderHalf();
    auto& node = FTree.Add(AEvent);
    FWeights.push_back(AWeight);
    // A selected line is being read, so the view stays there.
    if (!FTree.Selected())
        node.MakeVisible();
}

void TDebugLogView::Clear()
{
    FTree.Clear();
    FWeights.clear();
    FRemoved = 0;
}

// Routine events go first, the oldest of them, and only then the oldest others. The first line counts them all, also
// when it is itself one of those that go now.
void TDebugLogView::DropOlderHalf()
{
    const std::size_t counted = FRemoved > 0 ? 1 : 0;
    std::vector<std::string> texts;
    for (const auto* node = FTree.GetFirst(); node; node = node->GetNext())
        texts.push_back(node->Text());
    std::vector<bool> gone(texts.size(), false);
    const auto wanted = MostLines / 2 - counted;
    std::size_t removed = 0;
    for (const auto weight : {TEventWeight::ewRoutine, TEventWeight::ewNotable})
        for (auto i = counted; i < texts.size() && removed < wanted; ++i)
            if (!gone[i] && (weight == TEventWeight::ewNotable || FWeights[i] == weight)) {
                gone[i] = true;
                ++removed;
            }
    FRemoved += removed;
    FTree.Clear();
    auto weights = std::exchange(FWeights, {TEventWeight::ewNotable});
    FTree.Add(TrFormat("(%d older events were removed from this log, those of threads and modules first.)",
                       "(%d ältere Ereignisse wurden aus diesem Protokoll entfernt, zuerst die von Threads und "
                       "Modulen.)",
                       FRemoved));
    for (auto i = counted; i < texts.size(); ++i)
        if (!gone[i]) {
            FTree.Add(std::move(texts[i]));
            FWeights.push_back(weights[i]);
        }
}

} // namespace Kelm::Workbench
