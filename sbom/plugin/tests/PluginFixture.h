// A running workbench with the built SBOM plug-in and the example's test project open, which the tests build with
// Free Pascal.
#pragma once

#include "host/tests/support/HostInstallation.h"
#include "platform/ide/Compile.h"
#include "platform/ide/IdeServices.h"
#include "platform/ide/Module.h"
#include "platform/ide/Project.h"
#include "platform/ide/ProjectOptions.h"
#include "platform/runtime/Text.h"
#include "platform/ui/testing/UiTest.h"
#include "workbench/app/Startup.h"
#include "workbench/testing/Example.h"
#include "workbench/testing/TestWorkbench.h"

namespace Kelm::Testing {

class SbomPlugin : public TUiTest
{
protected:
    // FIde is declared after FHost and therefore built after it, so FHost.Package() can be used
    // here. An empty language is passed on as such.
    explicit SbomPlugin(std::optional<Workbench::TLanguage> ALanguage = {})
        : FIde{{.Package = FHost.Package(), .Language = ALanguage}}
    {
        UsePrivateUserFolders(FFolder);
        FIde.Open(FExample.SecondProject());
    }

    // Asks for the active project on every call and keeps none, so it follows a project that is
    // closed or replaced.
    TRef<IOTAProject> Project() const { return IdeService<IOTAModuleServices>()->GetActiveProject(); }
    TRef<IOTAProjectOptions> Options() const { return Project()->GetProjectOptions(); }

    // Sets the options on the open project without saving it. Several configurations are separated
    // by semicolons, as in "Release;Debug".
    void Enable(const std::string& AConfigurations = "Release")
    {
        Options()->SetOptionValue("SBOM_Enabled", "True");
        Options()->SetOptionValue("SBOM_Configurations", AConfigurations);
    }

    bool Build()
    {
        // Emptied first, so no older lines remain if the build throws.
        FBuildLog.clear();
        const bool built = Project()->GetProjectBuilder()->BuildProject(cmOTABuild, false);
        // Takes all lines the group holds, which can include those of earlier builds.
        FBuildLog = FIde.MessageLines("Kelm");
        return built;
    }

    std::string Sbom(const std::string& AConfiguration = "Release", const std::string& APlatform = "Linux64") const
    {
        return FExample.Path("InvoiceTests/" + APlatform + "/" + AConfiguration + "/InvoiceTests.cdx.json");
    }

    std::string Log() const { return Join(FBuildLog, "\n"); }

    TScratchFolder FFolder;
    const TExample FExample;
    THostInstallation FHost{{"Kelm_SBOMPlugin"}};
    TTestWorkbench FIde;
    std::vector<std::string> FBuildLog;
};

} // namespace Kelm::Testing
