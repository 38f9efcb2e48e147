/*
 * Tests how actions become tms command lines and how the runner carries them out. The ActionSteps
 * tests look only at the built steps and start nothing. The ActionRunTest tests start runs against
 * a prepared folder whose tms can be told to fail, hang or print a flood, then compare the lines
 * for the window, the log and the outcome. Runs go on in the background, so a test waits for the
 * end before it reads the results.
 */
#include "common/plugin/Kelm.Plugin.Services.h"
#include "host/tests/support/TestHost.h"
#include "platform/os/FileWrite.h"
#include "platform/runtime/ScopeGuard.h"
#include "smartsetup/engine/Kelm.SmartSetup.Actions.h"
#include "smartsetup/tests/support/TmsStandInFolder.h"
#include "tests/support/ShownText.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Kelm::SmartSetup {
namespace {

using namespace std::chrono_literals;
using enum TSmartSetupAction;
using Kelm::Testing::ShownFormat;
using Kelm::Testing::ShownLevel;
using Kelm::Testing::ShownText;
using Kelm::Testing::SleepUntil;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsSupersetOf;
using ::testing::MatchesRegex;
using Testing::TTmsStandInFolder;
using TIds = std::vector<std::string>;

// Keeps only the arguments of each step, in the order in which they would run. An empty result
// means that the action would run nothing.
std::vector<TTmsArgs> ArgsOf(TSmartSetupAction AAction, const TIds& AIds, bool ASbomAfterBuild = false)
{
    std::vector<TTmsArgs> args;
    for (const auto& step : BuildActionSteps(AAction, AIds, ASbomAfterBuild))
        args.push_back(step.Args);
    return args;
}

TEST(ActionSteps, BuildTheCommandLinesOfEachAction)
{
    // Updating everything takes no ids, so "ignored" appears nowhere and the SBOM step covers all
    // products with "*".
    EXPECT_THAT(ArgsOf(saUpdateAll, {"ignored"}, true),
                ElementsAre(TTmsArgs{"self-update"}, TTmsArgs{"update"}, TTmsArgs{"sbom-generate", "*", "-force"}));
    // Ids are trimmed and blank ones dropped. The SBOM step that follows names the same products
    // as the install.
    EXPECT_THAT(ArgsOf(saInstall, {"  a.b ", "c.d", " "}, true),
                ElementsAre(TTmsArgs{"install", "a.b", "c.d"}, TTmsArgs{"sbom-generate", "a.b", "c.d", "-force"}));
    EXPECT_THAT(ArgsOf(saInstall, {}), ElementsAre());
    // For a build, no ids means every product, while an install without ids, as above, gives no
    // step at all.
    EXPECT_THAT(ArgsOf(saBuild, {}), ElementsAre(TTmsArgs{"build"}));
    EXPECT_THAT(ArgsOf(saBuildFull, {"a"}), ElementsAre(TTmsArgs{"build", "a", "-full"}));
    // Only the first id is used, so one request cannot remove several products.
    EXPECT_THAT(ArgsOf(saUninstall, {"a", "b"}), ElementsAre(TTmsArgs{"uninstall", "a"}));
    // A blank first id ends it: the next id does not move up, and "b" is not uninstalled in its
    // place.
    EXPECT_THAT(ArgsOf(saUninstall, {" ", "b"}), ElementsAre());
    EXPECT_THAT(ArgsOf(saSbom, {}), ElementsAre(TTmsArgs{"sbom-generate", "*"}));
    EXPECT_THAT(ArgsOf(saSbomForce, {"a"}), ElementsAre(TTmsArgs{"sbom-generate", "a", "-force"}));
    // The wish for an SBOM after the build has no effect on an action that builds nothing.
    EXPECT_THAT(ArgsOf(saPin, {"a"}, true), ElementsAre(TTmsArgs{"pin", "a"}));
    // A snapshot takes exactly one file name; with two there is no step rather than a guess at
    // which was meant.
    EXPECT_THAT(ArgsOf(saSnapshot, {"a.yaml", "b.yaml"}), ElementsAre());
    // The file name is trimmed at its ends, but what stands inside it, here a semicolon, is left
    // as it is.
    EXPECT_THAT(ArgsOf(saRestore, {" my;state.yaml "}),
                ElementsAre(TTmsArgs{"restore", "my;state.yaml", "-auto-register"}));
    EXPECT_THAT(ArgsOf(saDoctor, {}), ElementsAre(TTmsArgs{"doctor"}));
    const auto restore = BuildActionSteps(saRestoreLatestSkipRegister, {"my state.yaml"}, false);
    ASSERT_EQ(restore.size(), 1u);
    EXPECT_THAT(restore[0].Args, ElementsAre("restore", "my state.yaml", "-skip-register", "-latest"));
    // The quotes belong to the caption only. The argument list above carries the name with its
    // space and without quotes.
    EXPECT_EQ(restore[0].Caption, "tms restore \"my state.yaml\" -skip-register -latest");
    EXPECT_EQ(ActionPreview(saUpdateAll, {}, false), "tms self-update\r\ntms update");
}

TEST(ActionSteps, LeaveOutIdsThatTmsWouldReadAsOptionsOrPaths)
{
    // "-code:x" would be read as an option, and ".." and "x/y" as paths, so only "a.b" is left.
    EXPECT_THAT(ArgsOf(saInstall, {"-code:x", "a.b", "..", "x/y"}), ElementsAre(TTmsArgs{"install", "a.b"}));
    EXPECT_THAT(ArgsOf(saUninstall, {"-rf"}), ElementsAre());
    // A selection of such ids alone does not widen into the command for every product.
    for (const auto action : {saBuild, saBuildFull, saSbom, saSbomForce})
        EXPECT_THAT(ArgsOf(action, {"-force", " "}, true), ElementsAre()) << static_cast<int>(action);
    // One usable id is enough: the build keeps to it and the other is left out.
    EXPECT_THAT(ArgsOf(saBuild, {"-x", "a.b"}), ElementsAre(TTmsArgs{"build", "a.b"}));
}

TEST(ActionSteps, KnowWhatEachActionDoes)
{
    for (const auto action : {saSbom, saSbomForce, saPin, saUnpin, saSnapshot, saDoctor})
        EXPECT_FALSE(ActionChangesPackages(action));
    // The cast value 40 is outside the codes tested below. An action that is not known counts as
    // changing packages, so the restart hint is given once too often rather than left out.
    for (const auto action : {saUpdateAll, saInstall, saUninstall, saRestoreLatest, static_cast<TSmartSetupAction>(40)})
        EXPECT_TRUE(ActionChangesPackages(action));
    EXPECT_TRUE(ActionProducesSbom(saSbom, false));
    EXPECT_TRUE(ActionProducesSbom(saUpdate, true));
    EXPECT_FALSE(ActionProducesSbom(saUpdate, false));
    // Removing a product leaves nothing to describe, so the SBOM option does not count here.
    EXPECT_FALSE(ActionProducesSbom(saUninstall, true));
    // The codes are what the window sends, so these pairs must stay as they are on both sides.
    EXPECT_EQ(ActionFromUiCode(1), saUpdateAll);
    EXPECT_EQ(ActionFromUiCode(17), saRestoreLatestSkipRegister);
    EXPECT_EQ(ActionFromUiCode(18), saDoctor);
    // Codes outside the range and the gaps within it give no action, instead of falling to a
    // neighbouring one.
    for (const int code : {0, 3, 4, 19})
        EXPECT_FALSE(ActionFromUiCode(code)) << code;
}

// Gives each test its own host, folder and runner, with one product that is both on offer and
// installed.
class ActionRunTest : public ::testing::Test
{
protected:
    ActionRunTest()
    {
        SetLogSource("SmartSetup");
        FFolder.AddRemote("a.one");
        FFolder.AddInstalled("a.one");
    }
    // Ends a step that was told to hang, so that a test may stop early without leaving a run
    // behind.
    ~ActionRunTest() override { FActions->Cancel(); }

    void WaitForEnd()
    {
        // A failed assertion leaves only this helper. The calling test goes on after a timeout,
        // though it is marked as failed.
        ASSERT_TRUE(SleepUntil([&] { return !FActions->IsRunning(); }));
    }

    /// The texts of the lines for the window.
    std::vector<std::string> PendingTexts()
    {
        std::vector<std::string> texts;
        // Taking the lines empties the runner's list, so a second call returns only what has come
        // since.
        for (auto& line : FActions->TakePending())
            texts.push_back(std::move(line.Text));
        return texts;
    }

    std::vector<std::string> Warnings()
    {
        std::vector<std::string> warnings;
        for (const auto& line : FHost.Log())
            if (line.find(ShownLevel("Warning")) != std::string::npos)
                warnings.push_back(line);
        return warnings;
    }

    // The order of these members matters: the runner is destroyed first, while the folder and the
    // host it uses still exist.
    Kelm::Testing::TTestHost FHost;
    TTmsStandInFolder FFolder;
    const TRef<ISmartSetupActions> FActions = NewSmartSetupActions();
};

TEST_F(ActionRunTest, RefusesWhatItCannotRun)
{
    // Each of the three refusals has a warning of its own: a blank id, no file name, and two file
    // names where one is wanted.
    EXPECT_FALSE(FActions->Start(saPin, FFolder.Path(), {""}, false));
    EXPECT_FALSE(FActions->Start(saRestore, FFolder.Path(), {}, false));
    EXPECT_FALSE(FActions->Start(saSnapshot, FFolder.Path(), {"a", "b"}, false));
    const auto warning = "[SmartSetup] " + ShownLevel("Warning") + " ";
    EXPECT_THAT(Warnings(), ElementsAre(warning + ShownText("Action.NoProduct", "No product selected."),
                                        warning + ShownText("Action.NoFileName", "No file name given."),
                                        warning + ShownText("Action.NothingToRun", "Nothing to run for this action.")));

    // The hanging step keeps the first run going for as long as the test needs, so the second
    // start is sure to find the runner busy.
    FFolder.AddFault(TJson::Object({{"command", "update"}, {"hang", true}}));
    ASSERT_TRUE(FActions->Start(saUpdate, FFolder.Path(), {"a.one"}, false));
    EXPECT_FALSE(FActions->Start(saDoctor, FFolder.Path(), {}, false));
    EXPECT_THAT(Warnings(),
                Contains(warning + ShownFormat("Action.Busy", "A run is already in progress: %s", "tms update a.one")));
    // The first run may not have launched tms yet, so none or one is right; two would mean that
    // the refused run was started as well.
    EXPECT_TRUE(FFolder.Runs().size() <= 1);
}

TEST_F(ActionRunTest, ARefusalShowsInGermanWhileAgentsReadItInEnglish)
{
    Loc::SetGerman(true);
    // Puts the language back even if an assertion ends the test early, as the setting would
    // otherwise carry over into later tests.
    const TScopeGuard english([] { Loc::SetGerman(false); });
    FFolder.AddFault(TJson::Object({{"command", "update"}, {"hang", true}}));
    ASSERT_TRUE(FActions->Start(saUpdate, FFolder.Path(), {"a.one"}, false));
    EXPECT_FALSE(FActions->Start(saDoctor, FFolder.Path(), {}, false));
    EXPECT_FALSE(FActions->Start(saPin, FFolder.Path(), {""}, false));
    EXPECT_THAT(FHost.Log(), IsSupersetOf({"[SmartSetup] [Warnung] Es läuft bereits ein Vorgang: tms update a.one",
                                           "[SmartSetup] [Warnung] Kein Produkt ausgewählt."}));
    // The same two refusals as above, read from the English side of the log while the display is
    // German.
    EXPECT_THAT(FHost.EnglishLog(),
                IsSupersetOf({"[SmartSetup] [Warning] A run is already in progress: tms update a.one",
                              "[SmartSetup] [Warning] No product selected."}));
}

TEST_F(ActionRunTest, StopsAtTheFirstFailedStep)
{
    // The first of the two steps prints one line and ends with code 4, which is the code the
    // failure line must name.
    FFolder.AddFault(TJson::Object({{"command", "self-update"}, {"exit", 4}, {"output", "no network\n"}}));
    ASSERT_TRUE(FActions->Start(saUpdateAll, FFolder.Path(), {}, false));
    WaitForEnd();
    EXPECT_THAT(PendingTexts(),
                ElementsAre("> tms self-update", "no network",
                            ShownFormat("Action.StepFailed", "%s failed (exit code %d).", "tms self-update", 4)));
    EXPECT_EQ(FActions->Outcome(), TSmartSetupRunOutcome::roFailed);
    // The second step, "update", must not have been started.
    EXPECT_EQ(FFolder.RunLines(), std::vector<std::string>{"self-update"});
    EXPECT_TRUE(FActions->TakeFinished());
    // The end of a run is handed out once; a second call finds nothing, so its follow-up cannot
    // happen twice.
    EXPECT_FALSE(FActions->TakeFinished());
    // The restart hint comes after the failure too, since the action is one that changes packages.
    EXPECT_THAT(FHost.Log(), Contains("[SmartSetup] " + ShownLevel("Info") + " " +
                                      ShownText("Common.RestartIde",
                                                "The IDE should be restarted so it picks up the changed packages - "
                                                "until then it keeps working with the ones loaded at startup.")));
}

TEST_F(ActionRunTest, ReportsWhatTmsSaysWhenItPrintedNoLine)
{
    // The start itself still succeeds without the program. The step then fails, with -1 in place
    // of an exit code and the reason as a line of its own.
    DeleteFile(FFolder.ProgramPath());
    ASSERT_TRUE(FActions->Start(saDoctor, FFolder.Path(), {}, false));
    WaitForEnd();
    EXPECT_THAT(PendingTexts(),
                ElementsAre("> tms doctor",
                            Loc::Format("Cli.ProgramMissing", "tms.exe not found: %s", FFolder.Path("tms.exe")),
                            Loc::Format("Action.StepFailed", "%s failed (exit code %d).", "tms doctor", -1)));
    EXPECT_THAT(FHost.EnglishLog(), Contains("[SmartSetup] [Error] tms.exe not found: " + FFolder.Path("tms.exe")));
}

TEST_F(ActionRunTest, CancelEndsTheRunningStep)
{
    // The step ignores the request to end, so a cancel that merely asked would leave the run going
    // and WaitForEnd would time out.
    FFolder.AddFault(TJson::Object({{"command", "update"}, {"hang", true}, {"ignoreTerm", true}}));
    ASSERT_TRUE(FActions->Start(saUpdateAll, FFolder.Path(), {}, true));
    // Two launches mean that "self-update" is over and "update" is under way, so the cancel meets
    // the second step for certain.
    ASSERT_TRUE(SleepUntil([&] { return FFolder.Runs().size() == 2; }));
    EXPECT_EQ(FActions->CurrentStep(), "tms update");
    FActions->Cancel();
    WaitForEnd();
    EXPECT_EQ(FActions->Outcome(), TSmartSetupRunOutcome::roCancelled);
    const auto pending = PendingTexts();
    ASSERT_FALSE(pending.empty());
    EXPECT_EQ(pending.back(), ShownFormat("Action.StepCancelled", "%s was cancelled.", "tms update"));
    // The SBOM step was asked for as the third, but a cancelled run does not go on to it.
    EXPECT_EQ(FFolder.RunLines(), (std::vector<std::string>{"self-update", "update"}));
    EXPECT_EQ(FActions->CurrentStep(), "");
}

TEST_F(ActionRunTest, KeepsTheLatestLinesForTheWindowAndMarksWhichLinesOfOutputWereLeftOut)
{
    // The step's own line stays; of the lines of output the last ones are kept, and a mark stands for the others.
    for (const auto& [lines, mark] :
         {std::pair{600, ShownFormat("Action.OutputLeftOut",
                                     "(Lines %d to %d of the output of %s left out here - they came faster than they "
                                     "could be shown.)",
                                     1, 101, "tms doctor")},
          {500, ShownFormat("Action.OutputLeftOut.One",
                            "(Line %d of the output of %s left out here - it came faster than it could be shown.)", 1,
                            "tms doctor")}}) {
        // Each line is 79 characters and a line break, 80 bytes in all, so the byte count sets the
        // number of lines.
        FFolder.AddFault(TJson::Object({{"command", "doctor"}, {"print", "big"}, {"bytes", 80 * lines}, {"times", 1}}));
        ASSERT_TRUE(FActions->Start(saDoctor, FFolder.Path(), {}, false));
        WaitForEnd();
        const auto pending = FActions->TakePending();
        ASSERT_EQ(pending.size(), MaxPendingLines + 1) << lines;
        EXPECT_EQ(pending[0].Text, "> tms doctor");
        EXPECT_FALSE(pending[0].Output || pending[0].RemovedOutput) << "the run's own line";
        EXPECT_EQ(pending[1].Text, mark);
        // The mark carries the range as data besides its text, so the window need not read the
        // numbers out of a translated sentence.
        ASSERT_TRUE(pending[1].RemovedOutput);
        EXPECT_EQ(pending[1].RemovedOutput->Output, "tms doctor");
        EXPECT_EQ(pending[1].RemovedOutput->Last, lines - MaxPendingLines + 1);
        EXPECT_EQ(pending[2].Text, std::string(79, 'x')) << lines;
        ASSERT_TRUE(pending[2].Output);
        EXPECT_EQ(pending[2].Output->Number, lines - MaxPendingLines + 2) << "its number in the output, from 1";
        EXPECT_EQ(FActions->Outcome(), TSmartSetupRunOutcome::roSucceeded);
        EXPECT_TRUE(PendingTexts().empty());
    }

    // A new run after a finished one that nobody took joins the old worker itself.
    ASSERT_TRUE(FActions->Start(saPin, FFolder.Path(), {"a.one"}, false));
    WaitForEnd();
    // Only the new run's lines are there. That a step has finished is not among the lines for the
    // window.
    EXPECT_THAT(PendingTexts(), ElementsAre("> tms pin a.one", "Pinned a.one"));
    // Checks in the folder's state that the command took effect, and not only that it was printed.
    EXPECT_TRUE(FFolder.State()["installed"]["a.one"]["pinned"].AsBool());
}

TEST_F(ActionRunTest, PassesOnOnlyTheStartOfALineOfAMegabyte)
{
    FFolder.AddFault(
        TJson::Object({{"command", "doctor"}, {"print", "big-one-line"}, {"bytes", 1024 * 1024}, {"times", 1}}));
    ASSERT_TRUE(FActions->Start(saDoctor, FFolder.Path(), {}, false));
    WaitForEnd();
    // The line is cut at the limit and ends in "...". The log below gets the same shortened text,
    // so neither place has to hold the whole megabyte.
    const auto start = std::string(LongestShownOutputLine, 'x') + "...";
    EXPECT_THAT(PendingTexts(), ElementsAre("> tms doctor", start));
    EXPECT_THAT(FHost.EnglishLog(), Contains("[SmartSetup] [Info] " + start));
}

TEST_F(ActionRunTest, AFloodOfOutputThatTheLogCannotDeliverInTimeCostsItNoneOfTheRunsOwnLines)
{
    // The main thread delivers nothing while the run lasts, so the output outgrows what the log keeps waiting.
    FFolder.AddFault(TJson::Object({{"command", "doctor"}, {"print", "big"}, {"bytes", 80 * 12'000}, {"times", 1}}));
    // The 960,000 bytes make 12,000 lines of 80 bytes each.
    ASSERT_TRUE(FActions->Start(saDoctor, FFolder.Path(), {}, false));
    WaitForEnd();
    const auto& log = FHost.EnglishLog();
    // Must hold before the last two entries are taken, as end() - 2 would otherwise point before
    // the start of the log.
    ASSERT_GE(log.size(), 2u);
    // The run's own closing lines come after all the output, so they would be the first to go if
    // the log simply dropped what no longer fits.
    EXPECT_THAT(std::vector(log.end() - 2, log.end()),
                ElementsAre("[SmartSetup] [Info] tms doctor finished.", "[SmartSetup] [Info] The run finished."));
    // The numbers are left open, since how many lines are discarded depends on timing. That the
    // loss is announced does not.
    EXPECT_THAT(log,
                Contains(MatchesRegex("\\[Kelm\\] \\[Warning\\] Lines [0-9]+ to [0-9]+ of the output of tms doctor "
                                      "that SmartSetup passed on were discarded: .*")));
}

} // namespace
} // namespace Kelm::SmartSetup
