/*
 * Shows either a file's code or one of the sub-views offered for it, chosen by the tabs at the
 * bottom. Tab 0 is the code and tab n is FOffered[n - 1], so the tabs and that list must change
 * together. FActive is the view in front, and FFrames holds the frames made so far: SwitchTo makes
 * a missing one, CloseSubView deletes it. A reload displays the active view again at once, while a
 * change of the buffer is deferred and dropped if the view caused it.
 */
#include "workbench/editor/EditorPage.h"

#include "platform/os/Path.h"
#include "platform/runtime/Identifier.h"
#include "platform/runtime/ScopeGuard.h"
#include "platform/runtime/Text.h"
#include "platform/ui/Form.h"
#include "platform/ui/Input.h"
#include "platform/ui/Timer.h"
#include "workbench/core/Texts.h"
#include "workbench/modules/ModuleList.h"
#include "workbench/projects/Project.h"

#include <fmt/format.h>

namespace Kelm::Workbench {

TEditorPage::TEditorPage(TComponent* AOwner, TSourceEditor& AEditor)
    : TDocumentPage(AOwner), FEditor(&AEditor), FCode(*new TEditControl(this, AEditor)),
      FViewTabs(Make<TTabSet>("ViewTabs")), FReloaded(AEditor.OnReloaded.Connect([this] { DisplayActive(); })),
      FBufferChanged(AEditor.Buffer().OnChange.Connect([this](const TTextChange&) { NoteBufferChange(); }))
{
    FViewTabs.SetTabPosition(tpBottom);
    FViewTabs.OnChange = [this] {
        const int index = FViewTabs.TabIndex();
        // An index of 0 or below gives null, which SwitchTo takes as the code; tab 2 gives
        // FOffered[1].
        SwitchTo(index > 0 ? FOffered.at(static_cast<std::size_t>(index - 1)) : nullptr);
    };
    Arrange();
    UpdateCaption();
}

TEditorPage::~TEditorPage()
{
    // The views are told while the editor and their frames still exist. One that never got a frame
    // is passed over.
    for (const auto& subView : FOffered)
        CloseSubView(*subView);
}

void TEditorPage::UpdateCaption()
{
    const auto caption = QuoteHotkeys(ExtractFileName(FEditor->GetFileName())) + (FEditor->ShowsModified() ? " *" : "");
    if (caption != Caption())
        SetCaption(caption);
    NameAfterFile();
}

// Every page holds controls of the same names, so a control's path tells the files apart only through its page's
// name. A file of the same name in another folder gets a number.
void TEditorPage::NameAfterFile()
{
    const auto base = IdentifierFrom(ExtractFileName(FEditor->GetFileName()));
    // A page named Main_2 keeps that name while another component is called Main, and goes back to
    // Main once that is free.
    for (int number = 1;; ++number) {
        const auto name = number == 1 ? base : fmt::format("{}_{}", base, number);
        if (SameText(name, Name()))
            return;
        if (!Owner() || !Owner()->FindComponent(name)) {
            SetName(name);
            return;
        }
    }
}

// The source of a project is closed with the project; its tab only goes out of sight.
void TEditorPage::RequestClose()
{
    auto& module = *FEditor->Module();
    // The extra reference keeps the editor alive during the call, since hiding it can delete this
    // page and FEditor with it.
    if (dynamic_cast<TProject*>(&module))
        module.List().HideEditor(*TRef(FEditor));
    else
        module.CloseModule(false);
}

// A view that goes out of sight keeps the focus otherwise, and the keys would change the code unseen.
void TEditorPage::TakeFocus()
{
    if (!FActive) {
        if (FCode.CanFocus())
            FCode.SetFocus();
    } else if (!FrameOf(*FActive).SelectFirst() && FViewTabs.CanFocus()) {
        FViewTabs.SetFocus();
    }
}

void TEditorPage::OfferSubViews(const TSubViews& ASubViews)
{
    TSubViews offered;
    // A view gets in only when Handles returns true, so one whose call fails stays out.
    for (const auto& subView : ASubViews)
        CallGuarded([&] {
            if (subView->Handles(FEditor.Get()))
                offered.push_back(subView);
        });
    // Lower priorities come first, and equal ones keep the order in which they were passed.
    std::ranges::stable_sort(offered, {}, [](const auto& ASubView) { return ASubView->GetPriority(); });

    // The loop runs over the old list while FOffered already holds the new one. A view in both
    // keeps its frame and may stay in front.
    for (const auto& previous : std::exchange(FOffered, offered))
        if (std::ranges::find(offered, previous) == offered.end())
            CloseSubView(*previous);
    // If the view in front was just closed, FActive is empty and the code comes back here without
    // SwitchTo.
    FCode.SetVisible(!FActive);

    std::vector<std::string> captions{Tr("Code", "Quelltext")};
    for (const auto& subView : offered)
        captions.push_back(subView->GetCaption());
    FViewTabs.Tabs().Assign(std::move(captions));
    FViewTabs.SetTabIndex(FActive ? static_cast<int>(std::ranges::find(offered, FActive) - offered.begin()) + 1 : 0);
    FViewTabs.SetVisible(!offered.empty());
}

bool TEditorPage::ShowSubView(std::string_view AIdentifier)
{
    const auto found = std::ranges::find_if(FOffered, [&](const auto& ASubView) {
        std::string identifier;
        CallGuarded([&] { identifier = ASubView->GetViewIdentifier(); });
        return identifier == AIdentifier;
    });
    if (found == FOffered.end())
        return false;
    FViewTabs.SetTabIndex(static_cast<int>(found - FOffered.begin()) + 1);
    // Checked after the tab is set, so the switch happens once whether or not setting the index
    // has already run OnChange.
    if (FActive != *found)
        SwitchTo(*found);
    return true;
}

void TEditorPage::ShowNextView()
{
    if (const int count = FViewTabs.Tabs().Count(); count > 1)
        FViewTabs.Choose((FViewTabs.TabIndex() + 1) % count);
}

void TEditorPage::SwitchTo(TRef<INTACustomEditorSubView> ASubView)
{
    // The frame is made before FActive changes: if that throws, the old view stays in front. It
    // also means that an active view has an entry in FFrames, on which the calls to at() rely.
    TControl& next = ASubView ? static_cast<TControl&>(FrameOf(*ASubView)) : FCode;
    if (const auto previous = std::exchange(FActive, std::move(ASubView))) {
        CallGuarded([&] { previous->Hide(FEditor.Get(), FFrames.at(previous.Get())); });
        FFrames.at(previous.Get())->Hide();
    }
    FCode.SetVisible(!FActive);
    next.Show();
    DisplayActive();
    TakeFocus();
}

TFrame& TEditorPage::FrameOf(INTACustomEditorSubView& ASubView)
{
    if (!FFrames.contains(&ASubView)) {
        auto* frame = ASubView.GetFrameClass()(this);
        frame->Hide();
        // Entered before FrameCreated runs, so that a call from there back into this method finds
        // the frame instead of making a second.
        FFrames.emplace(&ASubView, frame);
        Arrange();
        CallGuarded([&] { ASubView.FrameCreated(frame); });
    }
    return *FFrames.at(&ASubView);
}

void TEditorPage::CloseSubView(INTACustomEditorSubView& ASubView)
{
    if (FActive == &ASubView)
        FActive = nullptr;
    // The entry leaves the map first, so code run from ViewClosed no longer finds a frame that is
    // about to be deleted.
    if (const auto entry = FFrames.extract(&ASubView)) {
        CallGuarded([&] { ASubView.ViewClosed(FEditor.Get(), entry.mapped()); });
        delete entry.mapped();
    }
}

void TEditorPage::DisplayActive()
{
    // A refresh still waiting in NoteBufferChange finds the flag cleared and does nothing.
    FRefreshDue = false;
    if (!FActive)
        return;
    // What the view writes to the buffer while it displays must not schedule another display.
    const TScopedValue calling(FCallingView, true);
    CallGuarded([this] { FActive->Display(FEditor.Get(), FFrames.at(FActive.Get())); });
}

// A view writes back what the user does in it, and would lose its caret if it were shown again for that. What others
// write is shown once, after the running handlers have returned, so that no view is reloaded under its own feet.
void TEditorPage::NoteBufferChange()
{
    // The exchange stands last, so the flag is set only when a refresh is really deferred; further
    // changes find it set and return.
    if (!FActive || FCallingView || FFrames.at(FActive.Get())->IsHandlingEvent() || std::exchange(FRefreshDue, true))
        return;
    Defer(*this, [this] {
        if (FRefreshDue)
            DisplayActive();
    });
}

void TEditorPage::Arrange()
{
    std::vector<TLayoutItem> items{Grow(FCode)};
    for (const auto& [subView, frame] : FFrames)
        items.push_back(Grow(*frame));
    items.emplace_back(FViewTabs);
    SetLayout(Column(std::move(items)).Margin(0).Spacing(0));
}

TEditState TEditorPage::EditState()
{
    return FActive ? FActive->GetEditState(FEditor.Get(), FFrames.at(FActive.Get())) : FCode.EditState();
}

void TEditorPage::Edit(TEditAction AAction)
{
    if (FActive)
        FActive->EditAction(FEditor.Get(), AAction, FFrames.at(FActive.Get()));
    else
        FCode.Edit(AAction);
}

} // namespace Kelm::Workbench
