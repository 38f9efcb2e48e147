/*
 * Builds the workbench in layers and takes it down again. The constructor settles the language,
 * makes model and window, and lets Start register services, add the features, load the package and
 * show the window. The destructor runs Stop, which saves the layout and tells the features while
 * everything still exists, and then TakeDown, which removes what add-ons made before their code is
 * unloaded. A failed start goes through TakeDown alone.
 */
#include "workbench/app/Workbench.h"

#include "platform/os/Environment.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Path.h"
#include "platform/runtime/MainThread.h"
#include "platform/runtime/ScopeGuard.h"
#include "platform/ui/Application.h"
#include "workbench/app/Features.h"
#include "workbench/shell/DialogPrompter.h"
#include "workbench/shell/WorkbenchForm.h"

#include <iostream>
#include <ranges>

namespace Kelm::Workbench {

TWorkbench::TWorkbench(TStartup AStartup)
    : FStartup(std::move(AStartup)), FDesktop(CombinePath(AppDataFolder(), "Kelm", "workbench.json")),
      FPrompter(std::make_unique<TDialogPrompter>())
{
    // What a killed workbench was saving when it died: its settings and the registry here, and the files of every
    // folder it wrote in, which this start may not open.
    RemoveReplacementLeftovers(CombinePath(AppDataFolder(), "Kelm"));
    RemoveAbandonedReplacements();
    // The command line wins over the stored setting, and English is the default. The language is
    // set before the model, window and features are made, because captions are translated when
    // they are created.
    const bool storedGerman = FDesktop.ReadString(SettingsSection, "Language") == "de";
    SetLanguage(FStartup.Language.value_or(storedGerman ? TLanguage::lgGerman : TLanguage::lgEnglish));
    Application().German = Language() == TLanguage::lgGerman;

    FModel = std::make_unique<TIdeModel>(*FPrompter);
    FWindow = std::make_unique<TWorkbenchForm>(Workspace());
    // A constructor that throws gets no destructor call, so this guard does the take-down if Start
    // fails. Dismiss hands that duty to the destructor.
    TScopeGuard failed([this] { TakeDown(); });
    Start();
    failed.Dismiss();
}

TWorkbench::~TWorkbench()
{
    Stop();
    TakeDown();
}

TCommands& TWorkbench::Commands() const
{
    return FWindow->Commands();
}

TDockSite& TWorkbench::Docks() const
{
    return FWindow->Docks();
}

void TWorkbench::Start()
{
    Application().SetMainForm(FWindow.get());
    // The package object is itself the wizard service, so it has to be registered before
    // LoadPackage lets Register look for it.
    Services().Add(&FPackage);
    AddFeatures(*this);
    LoadPackage();
    Fire(FStartup.OnLoad);
    for (const auto& feature : FFeatures)
        feature->Started();
    FWindow->ShowWithLayout(FDesktop);
}

void TWorkbench::LoadPackage()
{
    if (FStartup.Package.empty())
        return;
    // A package that cannot be loaded costs only the add-ons: the reason goes to the message list
    // and the start continues.
    try {
        FPackage.Load(FStartup.Package);
    } catch (const std::exception& error) {
        Messages().AddProblem(Tr("The add-ons were not loaded. ", "Die Add-ons wurden nicht geladen. ") +
                              ShownMessage(error));
    }
}

void TWorkbench::Stop()
{
    // Comes first, while the window still has the panes whose layout is to be stored;
    // FDesktop.Save below then writes it to disk.
    FWindow->SaveLayout(FDesktop);
    for (const auto& feature : FFeatures | std::views::reverse)
        CallGuarded([&] { feature->Stopping(); });
    try {
        FDesktop.Save();
    } catch (const Exception& error) {
        std::cerr << "The window layout was not saved: " << error.what() << '\n';
    }
}

// Nothing that an add-on made may be left when its code is unloaded.
void TWorkbench::TakeDown()
{
    Modules().Close(Modules().All(), true);
    Modules().Notifiers().Clear();
    Builder().ReleaseNotifiers();
    FPackage.ReleaseWizards();
    MainThread::Pump(); // The add-ons' last words.
    // A second time, since releasing the wizards or running the queued calls may have opened
    // modules again.
    Modules().Close(Modules().All(), true);
    Messages().ReleaseCustomLines();
    FPackage.Unload();

    Services().Clear();
    // Popped one by one from the back, because the standard does not fix the order in which clear
    // destroys the elements of a vector.
    while (!FFeatures.empty())
        FFeatures.pop_back();
    // The application must let go of the form here, since FWindow is destroyed only after this
    // function, with the other members.
    Application().SetMainForm(nullptr);
}

} // namespace Kelm::Workbench
