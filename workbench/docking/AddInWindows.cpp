/*
 * Keeps one entry for each registered add-on form and makes its window only when it is shown. The
 * window is docked on the right, filled with the add-on's frame, and tracked by a reference that
 * empties when the window is freed. Whether it was open is written to the desktop file when its
 * pane closes and in SaveAll, and ReopenSaved reads it back, so the add-ons must be registered by
 * then.
 */
#include "workbench/docking/AddInWindows.h"

#include "platform/ui/DockableForm.h"
#include "workbench/core/Guarded.h"
#include "workbench/docking/DockSite.h"
#include "workbench/editor/EditTarget.h"

#include <algorithm>

namespace Kelm::Workbench {

namespace {

/// Apart from the add-ons' own sections, so that no name of theirs can clash with ours.
constexpr char OpenWindowsSection[] = "OpenWindows";

// "My.Tool-1" becomes "My_Tool_1", "3DView" becomes "_3DView", and an empty identifier "_". The
// dock site finds a pane's remembered place by this name.
std::string AsComponentName(std::string AIdentifier)
{
    std::ranges::replace_if(AIdentifier, std::not_fn(IsAsciiAlnum), '_');
    return AIdentifier.empty() || IsAsciiDigit(AIdentifier.front()) ? "_" + AIdentifier : AIdentifier;
}

/// Add-ons know their window by this class name.
class TDockableForm : public Kelm::TDockableForm, public TEditTarget
{
public:
    explicit TDockableForm(INTACustomDockableForm& AAddIn) : FAddIn(AAddIn)
    {
        SetName(AsComponentName(AAddIn.GetIdentifier()));
        SetCaption(AAddIn.GetCaption());
    }

    TEditState EditState() override { return FAddIn.GetEditState(); }
    void Edit(TEditAction AAction) override { FAddIn.EditAction(AAction); }

private:
    INTACustomDockableForm& FAddIn;
};

} // namespace

TAddInWindows::TAddInWindows(TDockSite& ADocks, TCustomIniFile& ADesktop) : FDocks(ADocks), FDesktop(ADesktop)
{
    FConcealing = FDocks.OnConcealing.Connect([this](TForm& AWindow) {
        for (const auto& entry : FEntries)
            if (entry.Window == &AWindow)
                Save(entry, false);
    });
}

TAddInWindows::~TAddInWindows()
{
    // Saves nothing: SaveAll has to come first.
    for (const auto& entry : FEntries)
        delete entry.Window.Get();
}

std::list<TAddInWindows::TEntry>::iterator TAddInWindows::Find(const TRef<INTACustomDockableForm>& AForm)
{
    return std::ranges::find(FEntries, AForm, &TEntry::Form);
}

void TAddInWindows::Register(TRef<INTACustomDockableForm> AForm)
{
    if (AForm && Find(AForm) == FEntries.end())
        FEntries.push_back({AForm, AForm->GetIdentifier(), nullptr});
}

void TAddInWindows::Unregister(const TRef<INTACustomDockableForm>& AForm)
{
    const auto entry = Find(AForm);
    if (entry == FEntries.end())
        return;
    // The window holds a plain reference to the add-on's form, so it goes before the entry does.
    delete entry->Window.Get();
    FEntries.erase(entry);
}

TForm* TAddInWindows::Show(const TRef<INTACustomDockableForm>& AForm)
{
    const auto entry = Find(AForm);
    if (entry == FEntries.end())
        return nullptr;
    if (!entry->Window)
        MakeWindow(*entry);
    FDocks.Present(*entry->Window);
    return entry->Window;
}

void TAddInWindows::MakeWindow(TEntry& AEntry)
{
    // Owned here until the entry takes it: if a call to the add-on throws before that, the window
    // is freed and the next Show starts afresh.
    auto window = std::make_unique<TDockableForm>(*AEntry.Form);
    AEntry.Form->LoadWindowState(FDesktop, AEntry.Section);
    auto* frame = AEntry.Form->GetFrameClass()(window.get());
    // Measured before the layout stretches the frame. It can only widen the pane's usual 480: a
    // frame of 600 asks for 600, one of 300 for 480.
    const int width = DesignedWidth(*frame);
    window->SetLayout(Column({Grow(*frame)}).Margin(0));
    FDocks.Add(*window, dsRight, width);
    AEntry.Window = window.release();
    AEntry.Form->FrameCreated(frame);
}

void TAddInWindows::ReopenSaved()
{
    for (const auto& entry : FEntries)
        if (FDesktop.ReadBool(OpenWindowsSection, entry.Section, false))
            CallGuarded([&] { Show(entry.Form); });
}

void TAddInWindows::SaveAll()
{
    // An entry without a window keeps what was last saved for it.
    for (const auto& entry : FEntries)
        if (entry.Window)
            Save(entry, FDocks.IsOpen(*entry.Window));
}

void TAddInWindows::Save(const TEntry& AEntry, bool AIsOpen)
{
    FDesktop.WriteBool(OpenWindowsSection, AEntry.Section, AIsOpen);
    CallGuarded([&] { AEntry.Form->SaveWindowState(FDesktop, AEntry.Section, false); });
}

} // namespace Kelm::Workbench
