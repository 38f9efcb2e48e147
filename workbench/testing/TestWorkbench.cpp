#include "workbench/testing/TestWorkbench.h"

#include "platform/ui/Actions.h"
#include "workbench/shell/WorkbenchForm.h"

namespace Kelm::Testing {

namespace {

Workbench::TStartup WithApplication(Workbench::TStartup AStartup)
{
    TestApplication();
    return AStartup;
}

} // namespace

std::string HostPackage()
{
    return BinPath("Kelm_IdeHost.so");
}

TTestWorkbench::TTestWorkbench(Workbench::TStartup AStartup) : TWorkbench(WithApplication(std::move(AStartup)))
{
    ShowAndWait(Window());
}

TTestWorkbench::~TTestWorkbench()
{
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

bool TTestWorkbench::Execute(std::string_view AAction)
{
    auto* action = Commands().Actions().Find(AAction);
    if (!action)
        throw EArgumentException("There is no action " + std::string(AAction));
    const bool executed = action->Execute();
    Pump();
    return executed;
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
