// The IDE's general services, and those that give add-ons the main window. Main thread only.
#pragma once

#include "platform/ide/Services.h"
#include "workbench/app/Feature.h"
#include "workbench/configurations/IdeSettings.h"
#include "workbench/docking/AddInWindows.h"

namespace Kelm::Workbench {

// Gives add-ons one object that answers both IOTAServices and INTAServices. Calls about dockable
// forms go straight to FWindows, which the feature also drives at both ends of its run: Started
// reopens the saved windows and Stopping saves them all.
class TShellServices : public TFeature, public TInterfacedObject<IOTAServices, INTAServices>
{
public:
    explicit TShellServices(TWorkbench& AWorkbench);

    void Started() override { FWindows.ReopenSaved(); }
    void Stopping() override { FWindows.SaveAll(); }

    int AddNotifier(TRef<IOTAIDENotifier> ANotifier) override;
    void RemoveNotifier(int AIndex) override;
    std::string GetBaseRegistryKey() const override { return BaseRegistryKey; }
    TWindowHandle GetParentHandle() const override;
    std::string GetIDEPreferredUILanguages() const override;

    TMainMenu* GetMainMenu() const override;
    TActionList* GetActionList() const override;
    // The reference arrives by value and is moved on, so no second one stays behind here; the two
    // calls below only borrow theirs.
    void RegisterDockableForm(TRef<INTACustomDockableForm> AForm) override { FWindows.Register(std::move(AForm)); }
    void UnregisterDockableForm(const TRef<INTACustomDockableForm>& AForm) override { FWindows.Unregister(AForm); }
    TForm* CreateDockableForm(const TRef<INTACustomDockableForm>& AForm) override { return FWindows.Show(AForm); }

private:
    TWorkbench& FWorkbench;
    TAddInWindows FWindows;
};

} // namespace Kelm::Workbench
