/*
 * Puts a whole workbench with its window under a test's control. Startup settings pass through
 * WithApplication before the base class is built, and the constructor returns after the window has
 * been shown. The methods that open files or execute actions pump events afterwards, so that a
 * test sees their effects when they return. Lookups that a test relies on throw with the missing
 * name, while FormEditorOf returns null.
 */
#include "workbench/testing/TestWorkbench.h"

#include "platform/ide/FormEditor.h"
#include "platform/ide/IdeServices.h"
#include "platform/ide/Module.h"
#include "platform/ide/Project.h"
#include "platform/ide/ProjectOptions.h"
#include "platform/ui/Actions.h"
#include "tests/support/TestSupport.h"
#include "workbench/designer/FormModule.h"
#include "workbench/shell/WorkbenchForm.h"

namespace Kelm::Testing {

namespace {

/// A test's own choice of language and theme stands; where it makes none, the run's does. A run that asks for neither
/// leaves the user's settings in effect, which a test may have stored, as a restart does.
Workbench::TStartup WithApplication(Workbench::TStartup AStartup, TStartLook ALook)
{
    // This runs while the argument of the base constructor is made, so the application is set up
    // before the workbench.
    TestApplication();
    if (ALook == TStartLook::slStored)
        return AStartup;
    // Only an unset language is filled in, so a test that names one keeps it in a German run too.
    if (!AStartup.Language && RunInGerman())
        AStartup.Language = Workbench::TLanguage::lgGerman;
    if (!AStartup.Theme && RunInDarkTheme())
        AStartup.Theme = thDark;
    return AStartup;
}

TRef<IOTABuildConfiguration> FindConfiguration(const IOTAProjectOptionsConfigurations& AConfigurations,
                                               const std::string& AName)
{
    for (const auto& configuration : AllConfigurations(AConfigurations))
        if (configuration->GetName() == AName)
            return configuration;
    return nullptr;
}

} // namespace

std::string HostPackage()
{
    return BinPath("Kelm_IdeHost.so");
}

TTestWorkbench::TTestWorkbench(Workbench::TStartup AStartup, TStartLook ALook)
    : TWorkbench(WithApplication(std::move(AStartup), ALook))
{
    ShowAndWait(Window());
}

TTestWorkbench::~TTestWorkbench()
{
    // The base class is still whole here, so events that are waiting run before the workbench is
    // taken down.
    Pump();
}

void TTestWorkbench::Open(const std::string& APath)
{
    Workspace().Open(APath);
    Pump();
}

Workbench::TSourceEditor& TTestWorkbench::OpenEditor(const std::string& APath)
{
    Open(APath);
    return *Modules().CurrentEditor();
}

Workbench::TFormModule& TTestWorkbench::OpenFormUnit(const std::string& AUnit)
{
    Open(AUnit);
    // A unit that is not found and a module without a form both give null here, and so both end in
    // the exception.
    auto* module = dynamic_cast<Workbench::TFormModule*>(Modules().Find(AUnit));
    if (!module)
        throw EArgumentException("The unit did not open with its form: " + AUnit);
    return *module;
}

TRef<IOTAFormEditor> TTestWorkbench::FormEditorOf(const std::string& AFileName) const
{
    const auto module = IdeService<IOTAModuleServices>()->FindModule(AFileName);
    // The check for a module is part of the loop's condition: for a file that is not open the loop
    // is skipped and the result is null.
    for (int i = 0; module && i < module->GetModuleFileCount(); ++i)
        if (auto editor = Supports<IOTAFormEditor>(module->GetModuleFileEditor(i)))
            return editor;
    return nullptr;
}

bool TTestWorkbench::Execute(std::string_view AAction)
{
    auto* action = Commands().Actions().Find(AAction);
    if (!action)
        throw EArgumentException("There is no action " + std::string(AAction));
    // False means that the action itself returned false; an unknown name has thrown before.
    const bool executed = action->Execute();
    Pump();
    return executed;
}

void TTestWorkbench::SelectBuild(const std::string& AConfiguration, const std::string& APlatform) const
{
    const auto project = IdeService<IOTAModuleServices>()->GetActiveProject();
    const auto configurations =
        project ? Supports<IOTAProjectOptionsConfigurations>(project->GetProjectOptions()) : nullptr;
    if (!configurations)
        throw EArgumentException("There is no active project with build configurations");
    // The name is looked up before anything is set, so an unknown configuration leaves the active
    // one as it was.
    const auto found = FindConfiguration(*configurations, AConfiguration);
    if (!found)
        throw EArgumentException("The active project has no configuration " + AConfiguration);
    configurations->SetActiveConfiguration(*found);
    // An empty platform keeps the current one.
    if (!APlatform.empty())
        project->SetCurrentPlatform(APlatform);
}

TForm& TTestWorkbench::Form(std::string_view AClassName) const
{
    for (auto* form : Screen::Forms())
        if (form->ClassName() == AClassName)
            return *form;
    throw EArgumentException("There is no form of the class " + std::string(AClassName));
}

std::vector<std::string> TTestWorkbench::MessageLines(const std::string& AGroup) const
{
    Pump();
    std::vector<std::string> texts;
    // A group that does not exist gives no lines rather than a failure.
    if (const auto group = Supports<Workbench::TMessageGroup>(Messages().GetGroup(AGroup)))
        for (const auto& line : group->Lines())
            texts.push_back(line.Text);
    return texts;
}

void TTestWorkbench::Screenshot(const std::string& AName) const
{
    Pump();
    SaveScreenshot(Window(), AName);
}

} // namespace Kelm::Testing
