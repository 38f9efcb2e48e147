// The built plug-in in a running workbench: Free Pascal builds of the example, and what the plug-in does after each.
#include "common/plugin/Kelm.Plugin.Services.h"
#include "host/tests/support/HostInstallation.h"
#include "platform/ide/Compile.h"
#include "platform/ide/IdeServices.h"
#include "platform/ide/Module.h"
#include "platform/ide/Project.h"
#include "platform/ide/ProjectOptions.h"
#include "platform/ide/Services.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/runtime/Json.h"
#include "platform/runtime/ScopeGuard.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Menus.h"
#include "platform/ui/testing/UiTest.h"
#include "sbom/engine/log/SbomLog.h"
#include "sbom/plugin/SBOM.CompileNotifier.h"
#include "workbench/testing/Example.h"
#include "workbench/testing/TestWorkbench.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace Kelm::Testing {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

TMenuItem* FindItem(const TMenuItem& AParent, const std::string& ACaption)
{
    for (int index = 0; index < AParent.Count(); ++index) {
        auto& item = AParent.Item(index);
        if (item.Caption() == ACaption)
            return &item;
        if (auto* found = FindItem(item, ACaption))
            return found;
    }
    return nullptr;
}

/// Lets this program's own copy of the plug-in's code find the IDE's services, as the host lets the plug-in's.
class TIdeLookup
{
public:
    TIdeLookup() { SetHostLookup(TGetInterface::Of<&TIdeLookup::Find>(this)); }
    ~TIdeLookup() { SetHostLookup({}); }

private:
    TRef<IInterface> Find(const TGuid& AIid) { return QueryInterface(BorlandIDEServices(), AIid); }
};

class SbomPlugin : public TUiTest
{
protected:
    SbomPlugin()
    {
        UsePrivateUserFolders(FFolder);
        FIde.Open(FExample.SecondProject());
    }

    TRef<IOTAProject> Project() const { return IdeService<IOTAModuleServices>()->GetActiveProject(); }
    TRef<IOTAProjectOptions> Options() const { return Project()->GetProjectOptions(); }

    void Enable(const std::string& AConfigurations = "Release")
    {
        Options()->SetOptionValue("SBOM_Enabled", "True");
        Options()->SetOptionValue("SBOM_Configurations", AConfigurations);
    }

    void Select(const std::string& AConfiguration, const std::string& APlatform)
    {
        const auto configurations = Supports<IOTAProjectOptionsConfigurations>(Options());
        for (int index = 0; index < configurations->GetConfigurationCount(); ++index)
            if (configurations->GetConfiguration(index)->GetName() == AConfiguration)
                configurations->SetActiveConfiguration(*configurations->GetConfiguration(index));
        Project()->SetCurrentPlatform(APlatform);
    }

    bool Build()
    {
        FBuildLog.clear();
        const bool built = Project()->GetProjectBuilder()->BuildProject(cmOTABuild, false);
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
    TTestWorkbench FIde{{.Package = FHost.Package()}};
    std::vector<std::string> FBuildLog;
};

TEST_F(SbomPlugin, TheFirstReleaseBuildGetsItsMapFileAndItsSbomBeforeTheBuildReturns)
{
    Enable();
    Select("Release", "Linux64");
    ASSERT_TRUE(Build()) << Log();
    ASSERT_TRUE(FileExists(Sbom())) << Log();
    EXPECT_THAT(ReadBytes(Sbom()), HasSubstr("pkg:generic/TinyMoney@1.2.0"));
    EXPECT_THAT(Log(), HasSubstr("MAP option was off and is set now for SBOM generation: Release/Linux64: "
                                 "DCC_AdditionalSwitches=-G in Cfg_2_Linux64"));
    EXPECT_THAT(Log(), HasSubstr("SBOM generation for Release/Linux64 took "));
    EXPECT_THAT(Log(), Not(HasSubstr("SBOM NOT written")));
}

TEST_F(SbomPlugin, SaysWhyABuildGetsNoSbom)
{
    Enable();
    Select("Debug", "Linux64");
    ASSERT_TRUE(Build()) << Log();
    EXPECT_FALSE(FileExists(Sbom("Debug")));
    EXPECT_THAT(Log(), HasSubstr("SBOM generation skipped - configuration \"Debug\" is not among the SBOM "
                                 "configurations of the project (Release): " +
                                 FExample.SecondProject()));

    Enable("");
    WriteBytes(FExample.Path("InvoiceTests/InvoiceTests.dpr"), "program InvoiceTests; begin nonsense end.");
    const TModalAnswer failed([](TForm& AForm) {
        auto& button = Named<TButton>(AForm, "CloseButton");
        ASSERT_TRUE(PumpUntil([&] { return button.Caption() == "OK"; }));
        button.Click();
    });
    EXPECT_FALSE(Build());
    EXPECT_THAT(Log(), HasSubstr("SBOM generation skipped - compile result: failed"));
}

TEST_F(SbomPlugin, AMapFileThatTheBuildLosesFailsTheGenerationWithTheOptionAsSaved)
{
    Enable();
    Select("Release", "Linux64");
    Options()->SetOptionValue("PostBuildEvent",
                              "rm -f \"" + FExample.Path("InvoiceTests/Linux64/Release") + "\"/*.map");
    const TModalAnswer trust("Yes");
    ASSERT_TRUE(Build()) << Log() << Join(FIde.MessageLines("Build"), "\n");
    EXPECT_FALSE(FileExists(Sbom()));
    EXPECT_THAT(Log(), HasSubstr("SBOM NOT written: no MAP file for Release/Linux64 ("));
    EXPECT_THAT(Log(),
                HasSubstr("DCC_AdditionalSwitches as the build reads it from the .dproj: -G (from Cfg_2_Linux64). "
                          "Add -G to \"Additional options to pass to the compiler\""));
}

TEST_F(SbomPlugin, WithoutTheEngineEachBuildFailsAndTheLoadProblemIsLoggedOnce)
{
    std::remove(FHost.Path("Plugins/Kelm_SBOM_Engine.so").c_str());
    Enable();
    Select("Release", "Linux64");
    ASSERT_TRUE(Build());
    ASSERT_TRUE(Build());
    const auto count = [&](std::string_view AText) {
        return std::count_if(FBuildLog.begin(), FBuildLog.end(),
                             [&](const std::string& ALine) { return ALine.find(AText) != std::string::npos; });
    };
    EXPECT_EQ(count("SBOM Engine DLL not found: "), 1) << Log();
    EXPECT_EQ(count("SBOM NOT written: the SBOM engine "), 2) << Log();
}

TEST_F(SbomPlugin, AnUnchangedOpenSbomIsClosedAndOpenedAgain)
{
    Enable();
    Select("Release", "Linux64");
    ASSERT_TRUE(Build()) << Log();
    const auto actions = IdeService<IOTAActionServices>();
    ASSERT_TRUE(actions->OpenFile(Sbom()));
    ASSERT_TRUE(Build()) << Log();
    EXPECT_THAT(Log(), HasSubstr("SBOM file closed before regeneration: " + Sbom()));
    ASSERT_TRUE(PumpUntil([&] { return IdeService<IOTAModuleServices>()->FindModule(Sbom()) != nullptr; }));
}

// The workbench saves every modified file before it builds, so only a notifier called by hand meets an SBOM with
// unsaved changes, as the IDE's does when it is set to build without saving.
TEST_F(SbomPlugin, AnSbomWithUnsavedChangesStaysOpenWithThemWhenItIsRegenerated)
{
    Enable();
    Select("Release", "Linux64");
    ASSERT_TRUE(Build()) << Log();
    ASSERT_TRUE(IdeService<IOTAActionServices>()->OpenFile(Sbom()));
    const auto module = IdeService<IOTAModuleServices>()->FindModule(Sbom());
    module->MarkModified();

    std::vector<std::string> lines;
    Sbom::LOG.SetSink([&](Sbom::TLogLevel, std::string_view AText) { lines.emplace_back(AText); });
    const TScopeGuard quiet([] { Sbom::LOG.SetSink(nullptr); });
    const TIdeLookup lookup;
    const auto notifier = MakeRef<Sbom::TSBOMCompileNotifier>([]() -> Sbom::TSBOMEngine& {
        static Sbom::TSBOMEngine engine(BinPath("Plugins/Kelm_SBOM_Engine.so"));
        return engine;
    });
    notifier->ProjectCompileFinished(*Project(), crOTASucceeded);
    Pump();
    EXPECT_THAT(Join(lines, "\n"), HasSubstr("SBOM file has unsaved changes and stays open with them; the new SBOM is "
                                             "written to disk: " +
                                             Sbom()));
    EXPECT_TRUE(module->IsModified());
    EXPECT_EQ(IdeService<IOTAModuleServices>()->FindModule(Sbom()), module);
}

TEST_F(SbomPlugin, ANewSbomFileIsWrittenUnderTheNameTypedAndOpened)
{
    const auto other = FExample.Write("Product.cdx.json", "{}");
    const auto typed = FExample.Path("Product.CDX.JSON");
    const TModalAnswer save([&](TForm& ADialog) {
        Named<TEdit>(ADialog, "edtFileName").SetText(typed);
        Named<TButton>(ADialog, "btnOk").Click();
    });
    auto* item = FindItem(IdeService<INTAServices>()->GetMainMenu()->Items(), "New SBOM File...");
    ASSERT_TRUE(item);
    item->Click();
    EXPECT_EQ(ReadBytes(other), "{}");
    const auto written = TJson::Parse(ReadBytes(typed));
    EXPECT_EQ(written["metadata"]["component"]["name"].AsString(), "Product");
    EXPECT_EQ(written["metadata"]["component"]["version"].AsString(), "0.0.0");
    EXPECT_TRUE(IdeService<IOTAModuleServices>()->FindModule(typed));
}

} // namespace
} // namespace Kelm::Testing
