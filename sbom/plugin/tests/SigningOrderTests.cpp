// The SBOM of a build describes the program as other plug-ins leave it after the build, signed above all, whatever
// order their compile notifiers run in.
#include "host/tests/support/HostInstallation.h"
#include "platform/ide/Compile.h"
#include "platform/ide/IdeServices.h"
#include "platform/ide/Project.h"
#include "platform/ide/ProjectOptions.h"
#include "platform/os/Environment.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Path.h"
#include "platform/os/Process.h"
#include "platform/runtime/Hash.h"
#include "platform/runtime/Text.h"
#include "platform/ui/testing/UiTest.h"
#include "signing/core/Kelm.Inkseal.Settings.h"
#include "signing/tests/support/InksealTestSettings.h"
#include "tests/support/SigningFixtures.h"
#include "workbench/testing/Example.h"
#include "workbench/testing/TestWorkbench.h"

#include <gmock/gmock.h>

namespace Kelm::Testing {
namespace {

using ::testing::HasSubstr;

/// Changes the program after each successful build, as a plug-in loaded after the SBOM plug-in would.
class TProgramChanger : public TInterfacedObject<IOTACompileNotifier>
{
public:
    explicit TProgramChanger(std::string AProgram) : FProgram(std::move(AProgram)) {}

    // A build that fails or is cancelled leaves the program as it is; after a successful one the
    // appended bytes change its digest, so an SBOM hashed any earlier no longer fits the file.
    void ProjectCompileFinished(IOTAProject&, TOTACompileResult AResult) override
    {
        if (AResult == crOTASucceeded)
            AppendFileBytes(FProgram, "changed after the build");
    }

private:
    std::string FProgram;
};

class SbomAfterOtherPlugins : public TUiTest
{
protected:
    explicit SbomAfterOtherPlugins(const std::vector<std::string>& APlugins)
        : FHost(APlugins), FIde({.Package = FHost.Package()})
    {
        UsePrivateUserFolders(FFolder);
        FIde.Open(FExample.Group());
        auto options = Project()->GetProjectOptions();
        options->SetOptionValue("SBOM_Enabled", "True");
        // The configuration enabled here, the build selected below and the folder in Program()
        // have to agree on Release and Win64, or the tests would look for files that the build
        // does not write.
        options->SetOptionValue("SBOM_Configurations", "Release");
        FIde.SelectBuild("Release", "Win64");
    }

    TRef<IOTAProject> Project() const { return IdeService<IOTAModuleServices>()->GetActiveProject(); }

    std::string Program() const { return FExample.Path("Invoice/Win64/Release/Invoice.exe"); }

    /// The SBOM names the program's digest as it is on disk now.
    void ExpectTheSbomHashesTheProgram() const
    {
        // Only the SBOM is lower-cased, so the match relies on HashHex giving lower-case digits.
        // The digest may stand anywhere in the document.
        const auto sbom = LowerCase(ReadBytes(FExample.Path("Invoice/Win64/Release/Invoice.cdx.json")));
        EXPECT_THAT(sbom, HasSubstr(HashHex(haSha256, ReadBytes(Program()))));
    }

    TScratchFolder FFolder;
    const TExample FExample;
    // FIde is initialised from FHost.Package(), so FHost has to stay declared before it.
    THostInstallation FHost;
    TTestWorkbench FIde;
};

class SbomAfterAChangingPlugin : public SbomAfterOtherPlugins
{
protected:
    SbomAfterAChangingPlugin() : SbomAfterOtherPlugins({"Kelm_SBOMPlugin"}) {}
};

TEST_F(SbomAfterAChangingPlugin, ACompileNotifierThatRunsLaterChangesTheProgramBeforeItIsHashed)
{
    const auto compiler = IdeService<IOTACompileServices>();
    // The fixture has already set up the workbench with its plug-in, so this notifier joins after
    // that.
    const int changer = compiler->AddNotifier(MakeRef<TProgramChanger>(Program()));
    ASSERT_TRUE(Project()->GetProjectBuilder()->BuildProject(cmOTABuild, false));
    compiler->RemoveNotifier(changer);
    // Without this check a notifier that never ran would go unnoticed: the digest of an unchanged
    // program would match as well.
    EXPECT_THAT(ReadBytes(Program()), ::testing::EndsWith("changed after the build"));
    ExpectTheSbomHashesTheProgram();
}

class SbomAndSigning : public SbomAfterOtherPlugins
{
protected:
    // The base constructor has opened the project by the time this body runs, so the signing
    // option can be set on it.
    SbomAndSigning() : SbomAfterOtherPlugins({"Kelm_SBOMPlugin", "Kelm_InksealPlugin"})
    {
        FPki.TrustRoot();
        PfxSigningSettings(FPki, FTimestamps.Url()).Save();
        Project()->GetProjectOptions()->SetOptionValue("Inkseal_Enabled", "True");
    }

    const TScopedEnvironmentVariable FPath{"PATH", BinPath("") + ":" + GetEnvironmentVariable("PATH")};
    // The key material lives in the base's FFolder, which outlives it; the timestamp server is
    // built from FPki and so must follow it.
    TTestPki FPki{FFolder};
    TTimestampServer FTimestamps{FPki};
};

TEST_F(SbomAndSigning, TheSbomHashesTheSignedProgram)
{
    ASSERT_TRUE(Project()->GetProjectBuilder()->BuildProject(cmOTABuild, false));
    // Exit code 0 proves that a signature from the test root is in the file. An unsigned program
    // with a matching digest would otherwise pass too.
    EXPECT_EQ(RunAndCapture({.Program = "osslsigncode",
                             .Arguments = {"verify", "-CAfile", FPki.RootCertificate(), "-in", Program()}})
                  .ExitCode,
              0);
    ExpectTheSbomHashesTheProgram();
}

} // namespace
} // namespace Kelm::Testing
