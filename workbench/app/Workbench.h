// The running workbench: the model, the main window and the features on top of them. One at a time, on the main
// thread, while the application object exists.
#pragma once

#include "workbench/app/Feature.h"
#include "workbench/app/Package.h"
#include "workbench/app/Startup.h"
#include "workbench/core/DesktopFile.h"
#include "workbench/model/IdeModel.h"

#include <memory>
#include <typeinfo>

namespace Kelm::Workbench {

class TCommands;
class TDockSite;
class TWorkbenchForm;

/// The desktop section of the user's own settings.
inline constexpr char SettingsSection[] = "Settings";

class TWorkbench
{
public:
    /// Builds the windows, loads the package and shows the main window.
    explicit TWorkbench(TStartup AStartup);
    /// The orderly shut-down. It asks nothing: unsaved changes are discarded.
    ~TWorkbench();

    const TStartup& Startup() const { return FStartup; }
    TDesktopFile& Desktop() { return FDesktop; }
    TServiceRegistry& Services() const { return *FModel->Services; }
    TModuleList& Modules() const { return FModel->Modules; }
    TWorkspace& Workspace() const { return FModel->Workspace; }
    TMessageList& Messages() const { return FModel->Messages; }
    TBuilder& Builder() const { return FModel->Builder; }
    TWorkbenchForm& Window() const { return *FWindow; }
    TCommands& Commands() const;
    TDockSite& Docks() const;

    template <typename T>
    void Add()
    {
        FFeatures.push_back(std::make_unique<T>(*this));
    }

    /// Throws when the feature has not been added yet.
    template <typename T>
    T& Feature() const
    {
        for (const auto& feature : FFeatures)
            if (auto* found = dynamic_cast<T*>(feature.get()))
                return *found;
        throw std::bad_cast();
    }

private:
    void Start();
    void LoadPackage();
    void Stop();
    void TakeDown();

    TStartup FStartup;
    TDesktopFile FDesktop;
    std::unique_ptr<TPrompter> FPrompter;
    TPackage FPackage;
    std::unique_ptr<TIdeModel> FModel;
    std::unique_ptr<TWorkbenchForm> FWindow;
    std::vector<std::unique_ptr<TFeature>> FFeatures;
};

} // namespace Kelm::Workbench
