/*
 * Connects a dock window to the IDE: TRegistration holds the one registered instance, and the
 * list's saved layout is applied once both it and the frame are there.
 */
#include "common/ide/Kelm.OTAHelper.DockableForm.h"

#include "common/ide/Kelm.OTAHelper.ListView.h"
#include "common/ide/Kelm.OTAHelper.Loc.Controls.h"
#include "common/ide/Kelm.OTAHelper.h"
#include "platform/ide/IdeServices.h"
#include "platform/runtime/Failure.h"

namespace Kelm {

void TCustomDockableForm::FrameCreated(TFrame* AFrame)
{
    FFrame = AFrame;
    if (!AFrame)
        return;
    FDockWindow = dynamic_cast<TForm*>(AFrame->Owner());
    LocalizeFrameItems(*AFrame);
    ApplyIdeThemeTo(*AFrame);
    ApplyPendingLayout();
}

// The desktop is usually loaded before the frame exists, but afterwards when the user switches desktops.
void TCustomDockableForm::LoadWindowState(const TCustomIniFile& ADesktop, const std::string& ASection)
{
    // Kept as well as applied, because without a live list only FrameCreated can apply it later.
    FPendingLayout = ReadListViewLayout(ADesktop, ASection);
    ApplyPendingLayout();
}

void TCustomDockableForm::SaveWindowState(TCustomIniFile& ADesktop, const std::string& ASection, bool)
{
    if (const auto* helper = LiveListViewHelper())
        helper->SaveTo(ADesktop, ASection);
}

void TCustomDockableForm::ApplyPendingLayout()
{
    if (auto* helper = LiveListViewHelper())
        helper->Apply(FPendingLayout);
}

void TCustomDockableForm::TRegistration::Register(TRef<TCustomDockableForm> (*ACreateInstance)())
{
    const auto ide = IdeService<INTAServices>();
    if (Instance || !UseNTA || !ide)
        return;
    const auto instance = ACreateInstance();
    // Instance is a plain pointer, so this reference keeps the object alive until Unregister
    // adopts and releases it.
    instance->AddRef();
    Instance = instance.Get();
    ide->RegisterDockableForm(instance);
}

void TCustomDockableForm::TRegistration::Show() const
{
    if (const auto ide = IdeService<INTAServices>(); ide && UseNTA && Instance)
        ide->CreateDockableForm(Instance);
}

void TCustomDockableForm::TRegistration::Unregister()
{
    // Cleared first, so that Register and Show do nothing while the window is being taken down.
    UseNTA = false;
    const auto instance = TRef<TCustomDockableForm>::Adopt(std::exchange(Instance, nullptr));
    if (!instance)
        return;
    // The dock window owns the frame and frees it below, so the pointer must not outlive it.
    instance->FFrame = nullptr;
    delete instance->FDockWindow.Get();
    // The local reference keeps the instance alive through this call, and is released on return.
    if (const auto ide = IdeService<INTAServices>())
        CatchFailure([&] { ide->UnregisterDockableForm(instance); });
}

} // namespace Kelm
