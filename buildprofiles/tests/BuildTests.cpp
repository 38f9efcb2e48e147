/*
 * Tests the way of a build from saved settings to the finished output: option chains and the
 * writing of versions, planning, runs through the IDE, version resets, project checks and error
 * texts. Most tests start from the example group, change its configurations or save a small
 * profile, let the planner make a plan and then read the stored counters back. Planning itself
 * saves the counters it spends, so the order of plans within a test matters. Tests that run a plan
 * must pump messages, since Start only prepares the first step and returns.
 */
#include "buildprofiles/build/Kelm.Anvilor.ErrorText.h"
#include "buildprofiles/build/Kelm.Anvilor.Messages.h"
#include "buildprofiles/build/Kelm.Anvilor.Plan.h"
#include "buildprofiles/build/Kelm.Anvilor.ProjectCheck.h"
#include "buildprofiles/build/Kelm.Anvilor.Runner.h"
#include "buildprofiles/build/Kelm.Anvilor.VersionReset.h"
#include "buildprofiles/tests/ExampleGroupTest.h"
#include "platform/ide/Compile.h"
#include "platform/ide/IdeServices.h"
#include "platform/ide/Module.h"
#include "platform/ide/ProjectOptions.h"
#include "platform/os/OsErrorTexts.h"
#include "platform/os/Registry.h"
#include "platform/os/VersionResource.h"
#include "platform/runtime/ScopeGuard.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/testing/UiTest.h"
#include "tests/support/TestSupport.h"
#include "workbench/configurations/IdeSettings.h"
#include "workbench/testing/TestWorkbench.h"

#include <gmock/gmock.h>

using namespace Kelm;
using namespace Kelm::Anvilor;
using namespace Kelm::Testing;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace {

class AnvilorBuild : public TExampleGroupTest
{
protected:
    IOTAProjectOptionsConfigurations& Configs() const
    {
        return *Supports<IOTAProjectOptionsConfigurations>(Project().GetProjectOptions());
    }
    // Walks the indexes until GetConfiguration returns null. The name must match exactly, case
    // included; an unknown one throws, so a mistyped name ends the test with that name in the
    // message.
    IOTABuildConfiguration& Node(std::string_view AName) const
    {
        for (int index = 0; const auto node = Configs().GetConfiguration(index); ++index)
            if (node->GetName() == AName)
                return *node;
        throw std::runtime_error("no configuration " + std::string(AName));
    }

    /// A project profile "P" with these cells and variable "b" counting as asked from 5 in the third part.
    void SaveCountingProfile(const std::vector<TBuildCell>& ACells, TCountBuild ACount) const
    {
        TProjectSettings settings;
        auto& profile = settings.AddProfile("P");
        for (const auto& cell : ACells)
            profile.SetCell(cell.Platform, cell.Config, true);
        // Starts at 5, so the first counted number in a plan is 6.
        settings.Variables().Put({.Name = "b", .Value = 5, .Count = ACount});
        TVersionPattern pattern;
        TFinding error;
        // The third number comes from the variable; the star leaves the fourth to the project's
        // own version, which shows as 0 in the plans below.
        EXPECT_TRUE(TVersionPattern::TryParse("2.1.{b}.*", pattern, error));
        settings.SetPattern(pattern);
        settings.VerInfo().SetValue("Comments", "{project} {version}");
        // Replaces the settings of an earlier call, so a test that calls this again counts from 5
        // once more.
        Store.SaveProject(Project(), settings);
    }

    // Loads the settings anew from the project, so it shows what planning really saved and not a
    // number held in a plan.
    int StoredValue(std::string_view AVariable) const
    {
        TProjectSettings settings;
        Store.LoadProject(Project(), settings);
        TVersionVariable variable;
        EXPECT_TRUE(settings.Variables().Find(AVariable, variable));
        return variable.Value;
    }

    TBuildPlanner Planner;
};

std::vector<std::string> ThirdParts(const TBuildPlan& APlan)
{
    std::vector<std::string> parts;
    for (const auto& step : APlan.Steps())
        parts.push_back(step.Version.Version.ToString());
    return parts;
}

} // namespace

TEST_F(AnvilorBuild, TheChainReadsOwnValuesInOrderAndStartsAtAConfiguration)
{
    // The $(VerInfo_Keys) in front stands for the inherited keys, so the expected value is the
    // inherited list with Comments=x at its end.
    Node("Release").GetPlatformConfiguration("Win64")->SetValue("VerInfo_Keys", "$(VerInfo_Keys);Comments=x");
    // The platform is given in lower case here and must be found all the same.
    const auto chain = OptionsChain(&Node("Release"), "win64");
    ASSERT_EQ(chain.size(), 4U);
    EXPECT_EQ(ChainValue(chain, "VerInfo_Keys"), "CompanyName=Example Ltd;FileDescription=Prints a sample invoice;"
                                                 "FileVersion=1.0.0.0;ProductName=Invoice;ProductVersion=1.0.0.0;"
                                                 "Comments=x");
    EXPECT_EQ(ChainVersion(chain).ToString(), "1.0.0.0");
    // A chain starts from a configuration; the last node of a chain is refused as a start just as
    // null is.
    EXPECT_THROW(OptionsChain(chain.back().Get(), "Win64"), EAnvilorError);
    EXPECT_THROW(OptionsChain(nullptr, "Win64"), EAnvilorError);
}

TEST_F(AnvilorBuild, AVersionThatADerivedConfigurationDropsIsAMismatchAndRolledBack)
{
    const auto setup = Configs().AddConfiguration("Setup", Node("Release"));
    // Sets the trap: Release already holds 7 for Win64, and Setup, which derives from it, is then
    // asked for a version ending in the same 7.
    Node("Release").GetPlatformConfiguration("Win64")->SetValue("VerInfo_Build", "7");
    const auto chain = OptionsChain(setup.Get(), "Win64");
    const auto before = ReadOwnValue(*chain.back(), "VerInfo_Keys");
    // Saves the project and returns the bytes of its file, so two equal results prove that nothing
    // in the file has changed.
    const auto savedBytes = [&] {
        EXPECT_TRUE(Project().Save(false, true));
        return ReadBytes(Project().GetFileName());
    };
    const auto saved = savedBytes();

    const auto result = ApplyChainVersion(chain, true, {2, 1, 0, 7}, {{"Comments", "c"}}, false);
    EXPECT_TRUE(result.Dropped);
    EXPECT_TRUE(result.Restored);
    EXPECT_FALSE(result.Changed);
    EXPECT_EQ(result.Mismatch, "2.1.0.0");
    EXPECT_EQ(result.Wanted, "2.1.0.7");
    EXPECT_TRUE(SameOwnValue(*chain.back(), before));
    // Rolling back must remove the entry and not store a number in it, or Setup would no longer
    // inherit its major version.
    EXPECT_FALSE(chain.back()->PropertyExists("VerInfo_MajorVer"));
    EXPECT_EQ(savedBytes(), saved);

    // The same case one level up, where TBuildProject turns the mismatch into an exception with a
    // readable text.
    TBuildProject project(&Project());
    try {
        project.ApplyVersion("Win64", "Setup", true, {2, 1, 0, 7}, {}, false);
        // Reached only when nothing was thrown; without it a missing exception would let the test
        // pass.
        ADD_FAILURE() << "no mismatch";
    } catch (const EAnvilorError& error) {
        EXPECT_THAT(error.what(), HasSubstr("Invoice.dproj: Win64/Setup not built - the version information "
                                            "2.1.0.7 does not take effect there, the build would use 2.1.0.0."));
        EXPECT_THAT(error.what(), HasSubstr("The project options are unchanged."));
    }
    EXPECT_EQ(savedBytes(), saved);

    const auto kept = ApplyChainVersion(OptionsChain(&Node("Release"), "Win64"), true, {2, 1, 0, 9}, {}, false);
    EXPECT_EQ(kept.Mismatch, "");
    EXPECT_TRUE(kept.Changed);
    EXPECT_EQ(ChainValue(OptionsChain(&Node("Release"), "Win64"), "VerInfo_Keys").find("FileVersion=2.1.0.9") !=
                  std::string::npos,
              true);
}

TEST_F(AnvilorBuild, CellsNameWhatKeepsThemFromBeingBuilt)
{
    const TBuildProject project(&Project());
    EXPECT_THAT(project.ConfigurationNames(), ElementsAre("Debug", "Release"));
    EXPECT_THAT(Loc::ShownOf(project.CellProblems("Linux64", "base")),
                ElementsAre("\"base\" is the common base of all configurations and is not built on its own."));
    // Both problems of a cell are listed, the configuration before the platform, instead of
    // stopping at the first.
    EXPECT_THAT(Loc::ShownOf(project.CellProblems("Win32", "Relase")),
                ElementsAre("configuration \"Relase\" does not exist.", "platform \"Win32\" is not enabled."));
    // A platform the project type cannot have gets its own message in place of the one for a
    // platform that is not enabled.
    EXPECT_THAT(Loc::ShownOf(project.CellProblems("OSX64", "Debug")),
                ElementsAre("platform \"OSX64\" is not supported by this project type."));
    // Blanks around the platform name and the case of both names do not matter.
    EXPECT_TRUE(project.CellProblems(" win64 ", "debug").empty());
}

TEST_F(AnvilorBuild, PlanningSpendsTheCountersPerStepOrPerRun)
{
    const std::vector<TBuildCell> cells = {{"Linux64", "Debug"}, {"Win64", "Release"}};
    // Two steps from 5: counting per step gives 6 and 7 and saves 7, while counting per run gives
    // 6 to both steps and saves 6.
    for (const auto& [count, parts, saved] :
         {std::tuple{TCountBuild::cbPerStep, std::vector<std::string>{"2.1.6.0", "2.1.7.0"}, 7},
          std::tuple{TCountBuild::cbPerRun, std::vector<std::string>{"2.1.6.0", "2.1.6.0"}, 6}}) {
        SaveCountingProfile(cells, count);
        // The profile was saved as "P"; asking for "p" must find it too.
        const auto plan = Planner.PlanProject(Project(), "p", TBuildMode::bmMake);
        EXPECT_THAT(plan->Errors(), IsEmpty());
        EXPECT_EQ(ThirdParts(*plan), parts);
        EXPECT_EQ(StoredValue("b"), saved);
        // Each step's texts carry that step's own version, so the second step must show the second
        // number.
        EXPECT_EQ(plan->Steps()[1].VerInfo, (std::vector<TVerInfoEntry>{{"Comments", "Invoice " + parts[1]}}));
    }
    // The last round of the loop left the counter at 6, and a Clean must not move it.
    const auto clean = Planner.PlanProject(Project(), "P", TBuildMode::bmClean);
    EXPECT_TRUE(clean->CanRun());
    EXPECT_EQ(StoredValue("b"), 6) << "Clean counts nothing";
}

TEST_F(AnvilorBuild, APlanListsEveryProblemAndSpendsNothingThen)
{
    SaveCountingProfile({{"Linux64", "Base"}, {"Linux64", "Debug"}}, TCountBuild::cbPerStep);
    // With no default SDK, each Linux64 cell gets a problem. The Base cell then has two and the
    // Debug cell one, which makes the three errors below.
    WriteRegistryString(TRegistryRoot::rrCurrentUser, std::string(Workbench::BaseRegistryKey) + "\\PlatformSDKs",
                        "Default_Linux64", "");
    const auto plan = Planner.PlanProject(Project(), "P", TBuildMode::bmBuild);
    EXPECT_THAT(Loc::EnglishOf(plan->Errors()),
                ElementsAre("Invoice.dproj: \"Base\" is the common base of all configurations and is not built on "
                            "its own.",
                            "Invoice.dproj: no SDK is set up for platform \"Linux64\" (Tools > Options > Deployment > "
                            "SDK Manager).",
                            "Invoice.dproj: no SDK is set up for platform \"Linux64\" (Tools > Options > Deployment > "
                            "SDK Manager)."));
    EXPECT_FALSE(plan->CanRun());
    // Still the saved 5: a plan that cannot run must not use up version numbers.
    EXPECT_EQ(StoredValue("b"), 5);

    const auto missing = Planner.PlanProject(Project(), "Q", TBuildMode::bmBuild);
    EXPECT_THAT(Loc::EnglishOf(missing->Errors()), ElementsAre("Invoice.dproj has no profile \"Q\"."));
}

TEST_F(AnvilorBuild, AGroupRunFollowsTheGroupsOrderAndItsVariableResetsTheProjects)
{
    SaveCountingProfile({{"Linux64", "Debug"}}, TCountBuild::cbPerStep);
    TProjectSettings second;
    second.AddProfile("T").SetCell("Linux64", "Release", true);
    Store.SaveProject(*Group().GetProject(1), second);
    TGroupSettings group;
    auto& profile = group.AddProfile("All");
    // The items are added against the order of the group, and one path has a backslash, the other
    // a slash. The steps must still follow the group, with Invoice first.
    profile.SetProfileFor("InvoiceTests\\InvoiceTests.dproj", "T");
    profile.SetProfileFor("Invoice/Invoice.dproj", "P");
    // Counting once per run takes g from 1 to 2, and that count sets b of the project back to 0.
    group.Variables().Put({.Name = "g", .Value = 1, .Count = TCountBuild::cbPerRun, .Resets = {"b"}});
    TVersionPattern pattern;
    TFinding error;
    // The group pattern fixes only the second number; its stars leave the others to the project's
    // pattern.
    ASSERT_TRUE(TVersionPattern::TryParse("*.{g}.*.*", pattern, error));
    group.SetPattern(pattern);
    Store.SaveGroup(Group(), group);

    const auto plan = Planner.PlanGroup(Group(), "all", TBuildMode::bmBuild);
    ASSERT_THAT(plan->Errors(), IsEmpty());
    ASSERT_EQ(plan->Steps().size(), 2U);
    EXPECT_EQ(StepTitle(plan->Steps()[0]), "Invoice Linux64/Debug");
    EXPECT_EQ(StepTitle(plan->Steps()[1]), "InvoiceTests Linux64/Release");
    EXPECT_EQ(plan->Steps()[0].Version.Version.ToString(), "2.2.0.0");
    // The reset takes the place of counting: b went from 5 to 0 and was not raised to 1 for the
    // step.
    EXPECT_EQ(StoredValue("b"), 0);
}

// A line counts by its tag, in either language and any case: Error and fataler fehler make 2
// errors, Warnung 1 warning, Hint and Hinweis 2 hints. The last two lines add nothing, one having
// no tag and the other the tag of a different tool.
TEST(AnvilorMessages, CountTheCompilersTagsInBothLanguages)
{
    const auto counts =
        CountMessageLines({"[dcc64 Error] a.pas(1): E2003", "[DCC32 fataler fehler] F1026", "[dcc64 Warnung] W1000",
                           "[dccaarm Hint] H2164", "[dcc64 Hinweis] x", "Error without a tag", "[gcc Error] no"});
    EXPECT_TRUE(counts.Known);
    EXPECT_EQ(counts.Errors, 2);
    EXPECT_EQ(counts.Warnings, 1);
    EXPECT_EQ(counts.Hints, 2);
}

TEST_F(AnvilorBuild, ARunBuildsEachCellThroughTheIdeAndReadsTheBuiltVersion)
{
    SaveCountingProfile({{"Linux64", "Debug"}, {"Win64", "Release"}}, TCountBuild::cbPerStep);
    const auto plan = Planner.PlanProject(Project(), "P", TBuildMode::bmBuild);
    ASSERT_TRUE(plan->CanRun()) << Join(Loc::EnglishOf(plan->Errors()), "\n");
    // Noted before the run, which must leave the user's active configuration and platform as they
    // were.
    const auto activeConfig = Project().GetCurrentConfiguration();
    const auto activePlatform = Project().GetCurrentPlatform();

    auto run = std::make_shared<TBuildRun>();
    std::vector<std::string> events;
    run->OnStepStarted = [&](TBuildRun&, int AIndex) { events.push_back("started " + std::to_string(AIndex)); };
    run->OnFinished = [&](TBuildRun&) { events.push_back("finished"); };
    run->Start(*plan, true, nullptr);
    EXPECT_EQ(run->StepResult(0).Status, TStepStatus::ssPending) << "nothing is built inside Start";
    // The steps advance only while messages are handled, so the test pumps until the run ends,
    // with a limit of two minutes for real compiles.
    ASSERT_TRUE(PumpUntil([&] { return !run->Running(); }, std::chrono::minutes(2)));

    EXPECT_THAT(events, ElementsAre("started 0", "started 1", "finished"));
    for (const auto& result : run->Results()) {
        EXPECT_EQ(result.Status, TStepStatus::ssSucceeded) << result.Message.English;
        EXPECT_TRUE(result.HasVersion);
        // The version found after the build must equal the planned one, which shows that the
        // number reached the output.
        EXPECT_EQ(result.Version, result.Step.Version.Version);
        EXPECT_TRUE(result.Counts.Known);
        // Reads the comment from the built file itself, so the filled-in placeholders are checked
        // beyond the plan.
        EXPECT_EQ(ReadVersionResource(result.Cell.TargetFile).Value("Comments"),
                  "Invoice " + result.Step.Version.Version.ToString());
    }
    EXPECT_EQ(Project().GetCurrentConfiguration(), activeConfig);
    EXPECT_EQ(Project().GetCurrentPlatform(), activePlatform);
}

TEST_F(AnvilorBuild, AnOwnerThatLetsGoDuringABuildLeavesTheStepToFinishAndStartsNoOther)
{
    SaveCountingProfile({{"Linux64", "Debug"}, {"Linux64", "Release"}}, TCountBuild::cbNone);
    const auto plan = Planner.PlanProject(Project(), "P", TBuildMode::bmMake);
    auto run = std::make_shared<TBuildRun>();
    // Watches the run without keeping it alive, so its expiry tells when the last owner has let
    // go.
    std::weak_ptr<TBuildRun> watched = run;
    bool finishedCalled = false;
    run->OnFinished = [&](TBuildRun&) { finishedCalled = true; };

    struct TDropper : TInterfacedObject<IOTACompileNotifier>
    {
        std::function<void()> Drop;
        // Queued instead of called, so the owner lets go from the message loop and not from inside
        // the compiler's notification.
        void ProjectCompileStarted(IOTAProject&, TOTACompileMode) override { MainThread::Queue(Drop); }
    };
    const auto dropper = MakeRef<TDropper>();
    dropper->Drop = [&] {
        // The notification can come more than once; after the first drop the pointer is empty and
        // must not be used again.
        if (run) {
            run->Abandon();
            run.reset();
        }
    };
    const auto compiler = IdeService<IOTACompileServices>();
    const int index = compiler->AddNotifier(dropper);
    run->Start(*plan, false, nullptr);
    // The test has given up its own reference by then, so expiry means that the abandoned run has
    // also released itself.
    ASSERT_TRUE(PumpUntil([&] { return watched.expired(); }, std::chrono::minutes(2)));
    compiler->RemoveNotifier(index);
    // Pumps once more so that a late OnFinished would still arrive and be noticed by the next
    // check.
    Pump();
    EXPECT_FALSE(finishedCalled);
    // Shows that the step under way was really built, although nobody owned the run any longer.
    EXPECT_THAT(Workbench.MessageLines(Workbench.Messages().BuildGroup().GetGroupName()),
                testing::Contains(HasSubstr("Invoice")));
}

TEST_F(AnvilorBuild, AResetLetsDerivedConfigurationsInheritTheVersionAgain)
{
    // Base has major 2, Release overrides it with 1 and the minor with 5, and Release on Win64
    // adds build 17. Before the reset that cell therefore reads 1.5.0.17.
    Node("Base").SetValue("VerInfo_MajorVer", "2");
    Node("Release").SetValue("VerInfo_MajorVer", "1");
    Node("Release").SetValue("VerInfo_MinorVer", "5");
    Node("Release").SetValue("VerInfo_Keys", "FileVersion=1.5.0.0;ProductVersion=Spring edition");
    auto& releaseWin64 = *Node("Release").GetPlatformConfiguration("Win64");
    releaseWin64.SetValue("VerInfo_Build", "17");
    // As a run of a profile with Comments "{project} {version}" left it.
    auto& debugWin64 = *Node("Debug").GetPlatformConfiguration("Win64");
    debugWin64.SetValue("VerInfo_MajorVer", "3");
    debugWin64.SetValue("VerInfo_Keys", "FileVersion=3.0.0.0;Comments=Invoice 3.0.0.0;Trademarks=R13.0.0.0");
    TBuildProject project(&Project());

    for (const auto& [flag, build] : {std::pair{false, "2.0.0.17"}, std::pair{true, "2.0.0.0"}}) {
        const auto plan = PlanVersionReset(project.VersionResetModel(), " base ", flag);
        EXPECT_EQ(plan.Target, "Base");
        ASSERT_EQ(plan.Cells.size(), 4U) << "Debug and Release on both platforms";
        const auto releaseCell = std::ranges::find_if(
            plan.Cells, [](const TResetCell& ACell) { return ACell.Config == "Release" && ACell.Platform == "Win64"; });
        EXPECT_EQ(releaseCell->Before.Text(), "1.5.0.17 (FileVersion 1.5.0.0, ProductVersion Spring edition)");
        EXPECT_EQ(releaseCell->After.Numbers, build);
        EXPECT_EQ(releaseCell->After.ProductVersion, "2.0.0.0") << "as the base's, it follows the numbers";
    }

    const auto plan = PlanVersionReset(project.VersionResetModel(), "Base", false);
    // Only this call writes; it carries out the plan made without the flag, so build 17 must still
    // be there afterwards.
    project.ResetVersions(plan);
    EXPECT_FALSE(Node("Release").PropertyExists("VerInfo_MajorVer"));
    EXPECT_EQ(Node("Base").GetOwnValue("VerInfo_MajorVer"), "2") << "the target keeps its own values";
    EXPECT_EQ(releaseWin64.GetOwnValue("VerInfo_Build"), "17");
    // The number is read through the whole chain: major 2 now comes from Base, minor 5 is gone,
    // and 17 stays.
    EXPECT_EQ(ChainVersion(OptionsChain(&Node("Release"), "Win64")).ToString(), "2.0.0.17");
    EXPECT_EQ(debugWin64.GetOwnValue("VerInfo_Keys"),
              "FileVersion=2.0.0.0;Comments=Invoice 2.0.0.0;Trademarks=R13.0.0.0")
        << "a text that carried the version follows it, one that merely holds its digits does not";
    EXPECT_TRUE(Project().IsModified());

    // After the reset nothing beneath Debug is left to change, so the plan has no nodes; this is
    // not an error, unlike the unknown configuration below.
    const auto nothing = PlanVersionReset(project.VersionResetModel(), "Debug", false);
    EXPECT_TRUE(nothing.Nodes.empty());
    EXPECT_THROW(PlanVersionReset(project.VersionResetModel(), "Setup", false), EAnvilorError);
}

TEST_F(AnvilorBuild, CheckingAProjectNamesCellsThatCannotBeBuiltAndAnIneffectiveSwitch)
{
    TProjectSettings settings;
    // There is no profile yet, so the switch is the only thing that can be reported.
    settings.SetDisableIdeAutoInc(true);
    EXPECT_THAT(Loc::EnglishOf(CheckProject(Project(), settings)),
                ElementsAre(HasSubstr("IDE AutoInc stays on in a project run")));
    // Turned off again, so that the second check lists cell problems alone.
    settings.SetDisableIdeAutoInc(false);
    auto& profile = settings.AddProfile("P");
    profile.SetCell("Linux64", "Base", true);
    profile.SetCell("Win32", "Debug", true);
    EXPECT_THAT(Loc::EnglishOf(CheckProject(Project(), settings)),
                ElementsAre("Profile \"P\", cell Linux64/Base: \"Base\" is the common base of all configurations and "
                            "is not built on its own.",
                            "Profile \"P\", cell Win32/Debug: platform \"Win32\" is not enabled."));
}

// Folder, extension, case and surrounding blanks are ignored, but the remaining name must match as
// a whole: Kelm_IdeHostForms is a different package, and a folder called Kelm_IdeHost does not
// count.
TEST(AnvilorHostPackage, IsKnownByItsNameInAnyFolderAndCase)
{
    for (const auto* path :
         {"Kelm_IdeHost.dproj", " /src/kelm_idehost.dpk ", "C:\\Pkg\\KELM_IDEHOST.bpl", "Kelm_IdeHost"})
        EXPECT_TRUE(IsHostName(path)) << path;
    for (const auto* path : {"", "Kelm_IdeHostForms.dproj", "Invoice.dproj", "/Kelm_IdeHost/Invoice.dproj"})
        EXPECT_FALSE(IsHostName(path)) << path;
}

TEST_F(AnvilorBuild, NoStepStartsWhileAModalWindowIsOpenAndTheRunGoesOnAfterIt)
{
    SaveCountingProfile({{"Linux64", "Debug"}}, TCountBuild::cbNone);
    const auto plan = Planner.PlanProject(Project(), "P", TBuildMode::bmMake);
    auto run = std::make_shared<TBuildRun>();
    // Starts with a value the test does not expect, so the check below fails if the callback never
    // ran.
    TStepStatus whileModal = TStepStatus::ssSucceeded;
    // Must exist before ShowModal, which blocks until this callback sets the modal result.
    const TModalAnswer answer([&](TForm& AForm) {
        run->Start(*plan, true, nullptr);
        // Pumping for 700 milliseconds gives the run ample chance to start its step; without it, a
        // pending step would prove nothing.
        for (const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(700);
             std::chrono::steady_clock::now() < until;)
            Pump();
        whileModal = run->StepResult(0).Status;
        AForm.SetModalResult(mrOk);
    });
    TForm modal;
    modal.ShowModal();
    EXPECT_EQ(whileModal, TStepStatus::ssPending);
    ASSERT_TRUE(WaitUntil(
        [&] {
            Pump();
            return !run->Running();
        },
        std::chrono::minutes(1)));
    EXPECT_EQ(run->StepResult(0).Status, TStepStatus::ssSucceeded) << run->StepResult(0).Message.English;
}

TEST(AnvilorErrorText, AWindowShowsAnErrorInItsLanguageWhileAgentsReadTheEnglish)
{
    // Each case throws one error and gives its text in both languages. The last has no wording of
    // its own, so its message is expected unchanged in both.
    const struct
    {
        std::function<void()> Throw;
        std::string English, German;
    } cases[] = {
        {[] { PlanVersionReset(TResetModel{}, "Setup", false); }, "The project has no configuration \"Setup\".",
         "Das Projekt hat keine Konfiguration \"Setup\"."},
        {[] { throw EOSError(OsText(OsWordings::RegistryDamaged, {"/a/registry.json"}), ErrorInvalidData); },
         "The registry file \"/a/registry.json\" is damaged",
         "Die Registrierungsdatei \"/a/registry.json\" ist beschädigt"},
        {[] { throw std::runtime_error("Not worded here"); }, "Not worded here", "Not worded here"},
    };
    // Captures the current language before the loop changes it and puts it back however the test
    // ends, so other tests are not affected.
    const TScopeGuard language([run = Loc::IsGerman()] { Loc::SetGerman(run); });
    for (const bool german : {false, true}) {
        Loc::SetGerman(german);
        for (const auto& [raise, english, inGerman] : cases) {
            try {
                raise();
                ADD_FAILURE() << english;
            } catch (const std::exception& error) {
                // The first text follows the language set for this round, while the second stays
                // English in both.
                EXPECT_EQ(AnvilorErrorText(error), (Loc::TBilingual{german ? inGerman : english, english}));
            }
        }
    }
}
