/*
 * Shows the debugger's state in two lists and turns selections in them into actions. Each OnChange
 * clears and refills both lists, so they hold nothing between halts. Choosing a thread makes it
 * current in the process, and selecting a frame fires OnOpenFrame.
 */
#include "workbench/debugger/views/CallStackView.h"

#include "platform/os/Path.h"
#include "workbench/core/Texts.h"

#include <fmt/format.h>

namespace Kelm::Workbench {

namespace {

std::string PlaceText(const TOTACallFrame& AFrame)
{
    return AFrame.FileName.empty() ? "" : fmt::format("{}:{}", ExtractFileName(AFrame.FileName), AFrame.LineNumber);
}

} // namespace

TCallStackView::TCallStackView(TDebugger& ADebugger)
    : FDebugger(ADebugger), FChanged(ADebugger.OnChange.Connect([this] { ShowState(); }))
{
    SetName("CallStackView");
    SetCaption(Tr("Call Stack", "Aufruf-Stack"));
    FThreads.SetStyle(csDropDownList);
    FThreads.OnChange = [this] { SwitchThread(); };
    FFrames.AddColumn(Tr("Routine", "Routine"), 120).SetAutoSize(true);
    FFrames.AddColumn(Tr("Source", "Quelltext"), 140);
    // The cast has to name exactly the type that ShowState stores in Data, otherwise it throws.
    FFrames.OnSelectItem = [this](TListItem& AItem, bool ASelected) {
        if (ASelected)
            Fire(OnOpenFrame, std::any_cast<TOTACallFrame>(AItem.Data));
    };
    SetLayout(Column({FThreads, Grow(FFrames)}).Margin(4));
    ShowState();
}

std::optional<size_t> TCallStackView::SelectedFrame() const
{
    return FFrames.ItemIndex() >= 0 ? std::optional<size_t>(FFrames.ItemIndex()) : std::nullopt;
}

void TCallStackView::ShowState()
{
    const auto* process = FDebugger.Process();
    // Stays null while the process runs or is absent, which leaves both lists empty and the thread
    // box disabled.
    const auto* current = process && process->IsHalted() ? process->CurrentThread() : nullptr;
    FThreads.Items().Clear();
    FFrames.Clear();
    FThreads.SetEnabled(current);
    if (!current)
        return;
    for (const auto& thread : process->Threads()) {
        FThreads.Items().Add(fmt::format("Thread {} ({})", thread->Id(), thread->GetThreadName()));
        if (thread == current)
            FThreads.SetItemIndex(FThreads.Items().Count() - 1);
    }
    for (const auto& frame : current->Frames())
        FFrames.Add(frame.Header, {PlaceText(frame)}).Data = frame;
}

void TCallStackView::SwitchThread()
{
    auto* process = FDebugger.Process();
    // The position in the box is the thread's index, so ShowState has to add the threads in the
    // order GetThread counts them.
    if (const auto thread = process ? process->GetThread(FThreads.ItemIndex()) : nullptr)
        process->SetCurrentThread(*thread);
}

} // namespace Kelm::Workbench
