// The built plug-in in a workbench of its own, driven over MCP as an agent drives it: profiles written into the open
// example, a group run of real builds, the counters saved with the IDE's next save and listed again after a restart.
#include "platform/mcp/testing/McpClient.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/os/Process.h"
#include "platform/os/VersionResource.h"
#include "platform/runtime/Json.h"
#include "platform/runtime/Text.h"
#include "platform/runtime/TimeLimits.h"
#include "tests/support/TestSupport.h"
#include "workbench/testing/ChildWorkbench.h"

#include <gmock/gmock.h>

#include <filesystem>

using namespace Kelm;
using namespace Kelm::Testing;
using testing::AllOf;
using testing::HasSubstr;
using testing::StartsWith;
using namespace std::chrono_literals;

namespace {

// Builds the JSON of one counter as buildprofile_set takes it: its value, when it counts, and the
// names of the counters it resets, by default none.
TJson Variable(int AValue, std::string_view ACount, TJson AResets = TJson::Array())
{
    return TJson::Object({{"value", AValue}, {"count", ACount}, {"resets", std::move(AResets)}});
}

// GoogleTest makes a new fixture object for each test, so every test has its own example project
// and user folder. The workbench is started in the test body, because tests differ in its
// arguments, its environment and the files they put in place first.
class AnvilorPlugin : public ::testing::Test
{
protected:
    // Calls a tool and checks whether it succeeded or was refused as expected. A mismatch is
    // recorded with the reply's text but does not end the test, so the caller still gets a value
    // to look into.
    TJson Call(TMcpClient& AClient, std::string_view ATool, TJson AArguments, bool AError = false) const
    {
        const auto reply = AClient.CallTool(ATool, AArguments);
        EXPECT_EQ(reply.IsError, AError) << ATool << ": " << reply.Text;
        // A reply that is not JSON comes back as a JSON string, so its text is not lost.
        return TJson::TryParse(reply.Text).value_or(TJson(reply.Text));
    }

    // AProject may be a project's name, its path within the group, or "group" for the profiles of
    // the group itself.
    void SetProfile(TMcpClient& AClient, const std::string& AProject, const std::string& AProfile, TJson AData) const
    {
        Call(AClient, "buildprofile_set",
             TJson::Object({{"project", AProject}, {"profile", AProfile}, {"data", std::move(AData)}}));
    }

    // The common starting point. "Both" sets the first three version parts from its own counter
    // "step", and the group profile "All" sets the last one from "run", so a group run shows how
    // the two patterns combine.
    void SetUpProfiles(TMcpClient& AClient) const
    {
        SetProfile(AClient, "Invoice", "Both",
                   TJson::Object(
                       {{"cells", TJson::Array({TJson::Object({{"platform", "Win64"}, {"config", "Release"}}),
                                                TJson::Object({{"platform", "Linux64"}, {"config", "Debug"}})})},
                        {"version", TJson::Object({{"pattern", "1.4.{step}.*"},
                                                   {"variables", TJson::Object({{"step", Variable(0, "PerStep")}})}})},
                        {"versionInfo", TJson::Object({{"Comments", "{project} {version}"}})}}));
        SetProfile(
            AClient, "InvoiceTests\\InvoiceTests.dproj", "Linux",
            TJson::Object({{"cells", TJson::Array({TJson::Object({{"platform", "Linux64"}, {"config", "Debug"}})})}}));
        // The items name InvoiceTests first, the reverse of the group's order, and mix slashes
        // with backslashes. The group run and the read after the restart rely on both.
        SetProfile(
            AClient, "group", "All",
            TJson::Object(
                {{"items",
                  TJson::Array({TJson::Object({{"project", "InvoiceTests/InvoiceTests.dproj"}, {"profile", "Linux"}}),
                                TJson::Object({{"project", "Invoice\\Invoice.dproj"}, {"profile", "Both"}})})},
                 {"version", TJson::Object({{"pattern", "*.*.*.{run}"},
                                            {"variables", TJson::Object({{"run", Variable(41, "PerRun")}})}})}}));
    }

    /// Runs Invoice's profile "Both", Win64/Release and then Linux64/Debug, to its end: by default the second step
    /// runs whatever the first did.
    TJson RunBothSteps(TMcpClient& AClient, std::string_view AMode, bool AStopOnError = false) const
    {
        // The call returns when the run has ended or 120 seconds have passed. stopOnError is sent
        // each time because a run started without it stops after a failed step.
        return Call(AClient, "buildprofile_run",
                    TJson::Object({{"project", "Invoice"},
                                   {"profile", "Both"},
                                   {"mode", AMode},
                                   {"stopOnError", AStopOnError},
                                   {"waitSeconds", 120}}));
    }

    // Fixture members outlive the workbench declared in a test body, so a second workbench can be
    // started on the same user folder and the same example.
    TScratchFolder User;
    TExample Example;
};

} // namespace

TEST_F(AnvilorPlugin, AGroupRunBuildsEveryCellInGroupOrderAndTheSaveKeepsTheCounters)
{
    {
        // The inner block ends the first workbench before the second one opens the same files, so
        // what the second reports must come from disk.
        TChildWorkbench workbench({.Arguments = {Example.Group()}, .UserFolder = User.Path()});
        TMcpClient client(workbench.Port());
        const auto before = Call(client, "buildprofile_status", TJson::Object());
        // Before any run the id is 0. The default of -1 makes a missing field fail here instead of
        // passing as 0.
        EXPECT_EQ(before["runId"].AsInt(-1), 0);
        EXPECT_EQ(before["summary"].ToString(), R"({"pending":0,"running":0,"succeeded":0,"failed":0,"notRun":0})");
        SetUpProfiles(client);

        // The blanks and the letter case differ from the stored names on purpose: " Group " must
        // mean the group and "all" its profile "All".
        const auto status =
            Call(client, "buildprofile_run",
                 TJson::Object({{"project", " Group "}, {"profile", "all"}, {"mode", "Build"}, {"waitSeconds", 300}}));
        // The default is true, so a status without this field fails as well.
        EXPECT_FALSE(status["running"].AsBool(true)) << status.ToString();
        std::vector<std::string> captions;
        for (const auto& step : status["steps"].Items()) {
            captions.push_back(step["caption"].AsString());
            EXPECT_EQ(step["state"].AsString(), "succeeded") << step.ToString();
            EXPECT_EQ(step["fileVersion"].AsString(), step["plannedVersion"].AsString()) << step.ToString();
            EXPECT_EQ(step["errors"].AsInt(-1), 0);
            // Reads the version out of the built file itself, for the Win64 and the Linux64
            // targets alike, so a plug-in that merely reports the right number does not pass.
            EXPECT_EQ(ReadVersionResource(step["targetFile"].AsString()).FileVersionText(),
                      step["plannedVersion"].AsString());
        }
        EXPECT_THAT(captions, testing::ElementsAre("Invoice Win64/Release", "Invoice Linux64/Debug",
                                                   "InvoiceTests Linux64/Debug"))
            << "group order, not the order of the profile's items";
        EXPECT_EQ(status["steps"][0]["plannedVersion"].AsString(), "1.4.1.42");
        EXPECT_EQ(status["steps"][1]["plannedVersion"].AsString(), "1.4.2.42");
        // The profile "Linux" has no version pattern, so the first three parts stay 1.0.0 and the
        // group's counter sets the last.
        EXPECT_EQ(status["steps"][2]["plannedVersion"].AsString(), "1.0.0.42");
        // The placeholders in the version info are filled in for each step, with the final version
        // that includes the group's part.
        EXPECT_EQ(ReadVersionResource(status["steps"][0]["targetFile"].AsString()).Value("Comments"),
                  "Invoice 1.4.1.42");
        EXPECT_EQ(ReadVersionResource(status["steps"][1]["targetFile"].AsString()).Value("Comments"),
                  "Invoice 1.4.2.42");

        // The counters have to reach the project and group files through the IDE's own save, and
        // closing the workbench comes after it.
        Call(client, "editor_save_all", TJson::Object());
        EXPECT_THAT(ReadBytes(Example.Project()), HasSubstr("KelmAnvilor"));
        EXPECT_THAT(ReadBytes(Example.Group()), HasSubstr("KelmAnvilor"));
    }
    TChildWorkbench restarted({.Arguments = {Example.Group()}, .UserFolder = User.Path()});
    TMcpClient client(restarted.Port());
    const auto invoice = Call(client, "buildprofile_get", TJson::Object({{"project", "invoice"}, {"profile", "both"}}));
    // The last values used are stored, not the next ones: 2 after two steps of Invoice, and 42
    // after one group run.
    EXPECT_EQ(invoice["version"]["variables"]["step"]["value"].AsInt(), 2) << invoice.ToString();
    const auto group = Call(client, "buildprofile_get", TJson::Object({{"project", "GROUP"}, {"profile", "All"}}));
    EXPECT_EQ(group["version"]["variables"]["run"]["value"].AsInt(), 42) << group.ToString();
    // The items keep the order in which they were written, though the run followed the group's,
    // and the path sent with a slash comes back with a backslash.
    EXPECT_EQ(group["items"][0]["project"].AsString(), "InvoiceTests\\InvoiceTests.dproj");
}

TEST_F(AnvilorPlugin, ARefusedStartSpendsNoCounterAndNamesEveryProblem)
{
    TChildWorkbench workbench({.Arguments = {Example.Group()}, .UserFolder = User.Path()});
    TMcpClient client(workbench.Port());
    SetUpProfiles(client);
    // A part of a version number has 16 bits, so a counter that already stands at 65535 has no
    // next value for the run's first step.
    SetProfile(
        client, "Invoice", "Broken",
        TJson::Object(
            {{"cells", TJson::Array({TJson::Object({{"platform", "Linux64"}, {"config", "Debug"}})})},
             {"version", TJson::Object({{"variables", TJson::Object({{"step", Variable(65535, "PerStep")}})}})}}));
    const auto refused = Call(client, "buildprofile_run",
                              TJson::Object({{"project", "Invoice"}, {"profile", "Broken"}, {"mode", "Build"}}), true);
    EXPECT_EQ(refused["error"].AsString(), "Profile \"Broken\" cannot start.");
    EXPECT_THAT(refused["errors"][0].AsString(), HasSubstr("65535"));
    // The counter is read back after the refusal, to show that it was neither raised nor wrapped
    // round to 0.
    const auto after = Call(client, "buildprofile_get", TJson::Object({{"project", "Invoice"}, {"profile", "Broken"}}));
    EXPECT_EQ(after["version"]["variables"]["step"]["value"].AsInt(), 65535);

    // Wrong arguments get exact texts that name the allowed values. 1801 is one above the longest
    // wait, so it tests the limit itself.
    for (const auto& [arguments, text] :
         {std::pair{TJson::Object({{"project", ""}, {"profile", "x"}, {"mode", "Build"}}),
                    "project is required - a project of the open project group, or \"GROUP\" for the group itself."},
          std::pair{TJson::Object({{"project", "Invoice"}, {"profile", "x"}, {"mode", "Rebuild"}}),
                    "mode \"Rebuild\" is not valid (allowed: Clean, Make, Build)."},
          std::pair{
              TJson::Object({{"project", "Invoice"}, {"profile", "Both"}, {"mode", "Build"}, {"waitSeconds", 1801}}),
              "waitSeconds must be a whole number from 0 to 1800, not \"1801\"."}})
        EXPECT_EQ(Call(client, "buildprofile_run", arguments, true)["error"].AsString(), text);
    // The starts above were all refused, so there is no run to cancel.
    EXPECT_EQ(Call(client, "buildprofile_cancel", TJson::Object(), true)["error"].AsString(),
              "No build run is active.");
}

TEST_F(AnvilorPlugin, OverlongNamesAndTextsAreRefusedWithTheirLimitAndNothingIsWritten)
{
    TChildWorkbench workbench({.Arguments = {Example.Group()}, .UserFolder = User.Path()});
    TMcpClient client(workbench.Port());
    SetUpProfiles(client);
    const auto both = TJson::Object({{"project", "Invoice"}, {"profile", "Both"}});
    const auto before = Call(client, "buildprofile_get", both);
    // 300 is above the limit of 255 for names, and the 5000 characters used below are above the
    // 4096 allowed for a text.
    const std::string name(300, 'n');
    const auto data =
        TJson::Object({{"versionInfo", TJson::Object({{"Comments", std::string(5000, 'c')}, {name, "x"}})},
                       {"version", TJson::Object({{"variables", TJson::Object({{name, Variable(0, "None")}})}})}});
    // One call breaks three limits and the answer must list all three, so that an agent can
    // correct them in one go. The overlong names are described, not repeated. Set works on a copy,
    // which leaves "both" usable for the calls below.
    const auto refused = Call(client, "buildprofile_set", TJson(both).Set("data", data), true);
    EXPECT_EQ(refused["error"].AsString(), "Profile \"Both\" was not written.");
    EXPECT_EQ(refused["errors"], TJson::Array({"versionInfo.Comments has 5000 characters - at most 4096 are allowed",
                                               "A versionInfo key has 300 characters - at most 255 are allowed",
                                               "A variable name has 300 characters - at most 255 are allowed"}));
    // An overlong argument of the tool itself is refused in a single error text, without the list
    // that faults inside "data" get.
    EXPECT_EQ(Call(client, "buildprofile_set",
                   TJson::Object({{"project", "Invoice"}, {"profile", name}, {"data", TJson::Object()}}), true)["error"]
                  .AsString(),
              "Error: profile has 300 characters - at most 255 are allowed.");
    EXPECT_EQ(Call(client, "buildprofile_rename", TJson(both).Set("newName", name), true)["error"].AsString(),
              "Error: newName has 300 characters - at most 255 are allowed.");
    // Compares the whole answer with the one from the start, so a partly written profile or a
    // changed name would show up.
    EXPECT_EQ(Call(client, "buildprofile_get", both), before);
}

TEST_F(AnvilorPlugin, AFailedBuildWaitsForItsOkWhileStatusStillAnswersAndALockedTargetIsNotBuilt)
{
    // The person has let agents operate windows of running work, as the build's progress window is.
    User.Write("APPDATA/Quarnel Systems/KELM Delphi Tools/mcp-config.json",
               R"({"ideWindowControl":{"workWindow":true}})");
    TChildWorkbench workbench({.Arguments = {Example.Group()}, .UserFolder = User.Path()});
    TMcpClient client(workbench.Port());
    SetUpProfiles(client);
    // Swaps one statement for a name that the unit does not declare, which gives the single
    // compiler error expected below.
    Example.Write("Invoice/InvoiceReport.pas",
                  ReplaceAll(Example.Read("Invoice/InvoiceReport.pas"), "PrintTax(AInvoice);", "Lost;"));
    // Sent without waitSeconds, because this client has to go on and answer the dialog that the
    // run waits for.
    Call(client, "buildprofile_run", TJson::Object({{"project", "Invoice"}, {"profile", "Both"}, {"mode", "Make"}}));

    TJson dialogs;
    // The progress window appears before its OK button does, so the loop waits for both texts. The
    // last answer is kept outside the lambda to be printed if the wait times out.
    ASSERT_TRUE(WaitUntil([&] {
        dialogs = Call(client, "ide_list_dialogs", TJson::Object());
        const auto text = dialogs.ToString();
        return text.find("TProgressForm") != std::string::npos && text.find("\"OK\"") != std::string::npos;
    })) << dialogs.ToString();
    // The status call must be answered while the dialog is open, and the step counts as running
    // until somebody confirms it.
    const auto waiting = Call(client, "buildprofile_status", TJson::Object());
    EXPECT_TRUE(waiting["running"].AsBool());
    EXPECT_EQ(waiting["steps"][0]["state"].AsString(), "running");
    // "allow" names the same kind of window that the settings file permits.
    Call(client, "ide_click_dialog", TJson::Object({{"button", "OK"}, {"allow", TJson::Array({"workWindow"})}}));
    // This time the status call waits, for up to 60 seconds, so that the run can finish after the
    // click.
    const auto failed = Call(client, "buildprofile_status", TJson::Object({{"waitSeconds", 60}}));
    EXPECT_EQ(failed["steps"][0]["state"].AsString(), "failed") << failed.ToString();
    EXPECT_EQ(failed["steps"][0]["message"].AsString(), "The compiler reported 1 error(s) - see the Messages window.");
    EXPECT_EQ(failed["steps"][0]["errors"].AsInt(-1), 1);
    EXPECT_EQ(failed["steps"][1]["state"].AsString(), "notRun");
    EXPECT_EQ(failed["steps"][1]["message"].AsString(), "Not run - the run stopped after an error.");

    // Restores the source, so that in the next run a failure can come from the locked target
    // alone.
    Example.Write("Invoice/InvoiceReport.pas",
                  ReplaceAll(Example.Read("Invoice/InvoiceReport.pas"), "Lost;", "PrintTax(AInvoice);"));
    const auto target = Example.Path("Invoice/Linux64/Debug/Invoice");
    std::filesystem::create_directories(ExtractFileDir(target));
    // A running program's file cannot be overwritten on Linux, so a copy of sleep, started from
    // the target's path, keeps it in use during the run. It is killed once the run has returned.
    std::filesystem::copy_file("/bin/sleep", target, std::filesystem::copy_options::overwrite_existing);
    TChildProcess running({.Program = target, .Arguments = {"60"}});
    const auto locked = RunBothSteps(client, "Build");
    running.Kill();
    // The Win64 step writes to another file and is not affected by the lock.
    EXPECT_EQ(locked["steps"][0]["state"].AsString(), "succeeded") << locked.ToString();
    EXPECT_EQ(locked["steps"][1]["state"].AsString(), "failed");
    EXPECT_EQ(locked["steps"][1]["message"].AsString(),
              "Target file " + target +
                  " is in use (for example a loaded plugin) and cannot be replaced - nothing "
                  "was built.");
}

TEST_F(AnvilorPlugin, ABuildWhoseSignatureTheSigningPlugInReportsAsFailedFailsItsStepButALinuxBuildIsNotSigned)
{
    TChildWorkbench workbench({.Arguments = {Example.Group()}, .UserFolder = User.Path()});
    TMcpClient client(workbench.Port());
    SetUpProfiles(client);
    // This machine has no signing set up, so every signing run fails; the Linux64 build is never handed to one.
    Call(client, "inkseal_set_config",
         TJson::Object(
             {{"project", "Invoice"}, {"enabled", true}, {"configurations", TJson::Array({"Release", "Debug"})}}));
    const auto status = RunBothSteps(client, "Make");
    // The compiler succeeded, which is why the error count is 0, yet the step fails. The reason is
    // found in its message.
    EXPECT_EQ(status["steps"][0]["state"].AsString(), "failed") << status.ToString();
    EXPECT_THAT(status["steps"][0]["message"].AsString(), HasSubstr("Built, but code signing did not succeed: "));
    EXPECT_EQ(status["steps"][0]["errors"].AsInt(-1), 0);
    // The second step still runs, because RunBothSteps does not stop on errors by default.
    EXPECT_EQ(status["steps"][1]["state"].AsString(), "succeeded");
}

// The guard of the settings files holds for the builds that a build profile or a debug run starts, as for the compile
// tool: neither makes a folder in the place of one, nor compiles one into its messages. Nothing is built, and both say
// why. A step that the guard refuses has failed, which is no Cancel: the run goes on or stops as its setting says.
TEST_F(AnvilorPlugin, NeitherAProfileNorADebugRunBuildsOverOrReadsASettingsFile)
{
    TChildWorkbench workbench({.Arguments = {Example.Group()}, .UserFolder = User.Path()});
    TMcpClient client(workbench.Port());
    SetUpProfiles(client);
    const auto config = User.Path("APPDATA/Quarnel Systems/KELM Delphi Tools/mcp-config.json");
    // Taken before the builds, to prove at the end of each route that the file was not changed by
    // a single byte.
    const auto settings = ReadBytes(config);
    // A settings file that does not exist yet. A folder made under its name would block it, so its
    // absence is checked after each attempt.
    const auto missing = ExtractFileDir(config) + "/smartsetup.json";
    const auto report = Example.Read("Invoice/InvoiceReport.pas");
    // Sets the folder for compiled units. In "Base" the value reaches both steps of the profile,
    // while a named configuration limits it to the steps that build it.
    const auto unitFolder = [&](const std::string& AFolder, const std::string& AConfig = "Base") {
        Call(client, "project_set_options",
             TJson::Object(
                 {{"project", "Invoice"}, {"option", "unitOutputDir"}, {"value", AFolder}, {"config", AConfig}}));
    };
    const std::string refused = "Refused before it was built: the build of Invoice.dproj would ";
    // Each route pairs the change that leads a build to a settings file with the part of the
    // refusal that names it. The changes are made one by one in the loop, not when the table is
    // built.
    const struct
    {
        std::string Route, Refusal;
        std::function<void()> Arrange;
    } routes[]{{"the units' folder in the place of " + missing, "would write " + missing + "/units/",
                [&] { unitFolder(missing + "/units"); }},
               {"an include of " + config, "would read " + config + " through an include directive in ", [&] {
                    // Takes back the first route's folder, so that the include is the one reason
                    // left for a refusal.
                    unitFolder("");
                    // Starts from the unchanged text in "report". The search text contains the
                    // file's CRLF line ends, so that just the line with the keyword gets the
                    // include after it.
                    Example.Write(
                        "Invoice/InvoiceReport.pas",
                        ReplaceAll(report, "implementation\r\n", "implementation\r\n{$I '" + config + "'}\r\n"));
                }}};
    for (const auto& route : routes) {
        route.Arrange();
        // The run does not stop on errors, so both steps must be refused on their own account
        // instead of the second being skipped.
        const auto run = RunBothSteps(client, "Build");
        for (const auto& step : run["steps"].Items()) {
            EXPECT_EQ(step["state"].AsString(), "failed") << route.Route << ": " << run.ToString();
            EXPECT_THAT(step["message"].AsString(), AllOf(StartsWith(refused), HasSubstr(route.Refusal)))
                << route.Route;
            // The numbers are null and not 0, since 0 errors would look like a build that went
            // well.
            for (const auto* nothingBuilt : {"durationMs", "errors", "warnings", "hints"})
                EXPECT_TRUE(step[nothingBuilt].IsNull()) << route.Route << ": " << nothingBuilt;
        }
        // Starting the debugger builds the project first, so it must meet the same refusal.
        const auto debug =
            Call(client, "debug_run", TJson::Object({{"project", "Invoice"}, {"wait_for_window", false}}), true);
        EXPECT_THAT(debug["error"].AsString(), HasSubstr(route.Refusal)) << route.Route;
        EXPECT_FALSE(PathExists(missing)) << route.Route;
        EXPECT_EQ(ReadBytes(config), settings) << route.Route;
        EXPECT_FALSE(PathExists(Example.Path("Invoice/Linux64/Debug/Invoice"))) << route.Route;
    }

    // Only the first step's Release would write there: the second builds, unless the run stops after a failure.
    Example.Write("Invoice/InvoiceReport.pas", report);
    // The units' folder in "Base" is still empty from the last route, so the Debug step has
    // nothing to be refused for.
    unitFolder(missing + "/units", "Release");
    // The same failure is run under both settings: with false the Linux64 step builds, with true
    // it is reported as not run.
    for (const auto& [stopOnError, second] : {std::pair(false, "succeeded"), std::pair(true, "notRun")}) {
        const auto run = RunBothSteps(client, "Build", stopOnError);
        ASSERT_EQ(run["steps"].Count(), 2u) << run.ToString();
        EXPECT_EQ(run["steps"][0]["state"].AsString(), "failed") << run.ToString();
        EXPECT_THAT(run["steps"][0]["message"].AsString(), StartsWith(refused + "write " + missing + "/units/"));
        EXPECT_EQ(run["steps"][1]["state"].AsString(), second) << run.ToString();
        if (stopOnError) {
            EXPECT_EQ(run["steps"][1]["message"].AsString(), "Not run - the run stopped after an error.");
        }
    }
    // The file comes from the pass that went on after the failure. The loop above had checked that
    // no earlier build left one there.
    EXPECT_TRUE(PathExists(Example.Path("Invoice/Linux64/Debug/Invoice")));
    EXPECT_FALSE(PathExists(missing));
}

TEST_F(AnvilorPlugin, AGermanIdeAnswersAgentsInEnglish)
{
    TChildWorkbench workbench({.Arguments = {Example.Group(), "--language=de"}, .UserFolder = User.Path()});
    TMcpClient client(workbench.Port());
    SetProfile(client, "Invoice", "Stamp",
               TJson::Object({{"cells", TJson::Array({TJson::Object({{"platform", "Win64"}, {"config", "Release"}})})},
                              {"versionOnly", true},
                              {"version", TJson::Object({{"pattern", "2.0.0.0"}})}}));
    const auto stamped =
        Call(client, "buildprofile_run",
             TJson::Object({{"project", "Invoice"}, {"profile", "Stamp"}, {"mode", "Make"}, {"waitSeconds", 60}}));
    EXPECT_EQ(stamped["steps"][0]["state"].AsString(), "succeeded") << stamped.ToString();
    const auto refused = Call(client, "buildprofile_run",
                              TJson::Object({{"project", "Invoice"}, {"profile", "Gone"}, {"mode", "Make"}}), true);
    // Replaces the pattern after the stamping run is over. One that sets no part makes the AutoInc
    // switch pointless in a project run, and that brings up the remark read next.
    SetProfile(client, "Invoice", "Stamp",
               TJson::Object({{"version", TJson::Object({{"pattern", "*.*.*.*"}, {"disableIdeAutoInc", true}})}}));
    const auto listed = Call(client, "buildprofile_list", TJson::Object({{"project", "Invoice"}}));

    // The three texts reach the agent by different ways: a step's message, a refused start and a
    // remark on the settings. Each must be English although the IDE runs in German.
    const std::pair<TJson, std::string> answers[] = {
        {stamped["steps"][0]["message"], "Version information set - not compiled (the profile only sets the version)."},
        {refused["errors"][0], "Invoice.dproj has no profile \"Gone\"."},
        {listed["notes"][0], "IDE AutoInc stays on in a project run: it is switched off only where the Anvilor sets "
                             "the version number, and with the pattern \"*.*.*.*\" that happens only in a group run "
                             "whose pattern sets a part."},
    };
    for (const auto& [answer, text] : answers)
        EXPECT_EQ(answer.AsString(), text);
}

TEST_F(AnvilorPlugin, ACallWaitingForItsRunGetsItsOutcomeAlsoWhenAnotherRunStartsRightAfterIt)
{
    // Between two looks at the status, a waiting call would sleep for a minute.
    TChildWorkbench workbench({.Arguments = {Example.Group()},
                               .Environment = {TimeLimitVariable({{TimeLimits::Mcp::BuildProfileStatusPoll, 60s}})},
                               .UserFolder = User.Path()});
    TMcpClient client(workbench.Port());
    SetUpProfiles(client);
    TMcpClient waiting(workbench.Port());
    // Sent from a second client and not awaited yet, so the first client can watch the run and
    // start the next one meanwhile.
    auto call = waiting.StartTool(
        "buildprofile_run",
        TJson::Object({{"project", "InvoiceTests"}, {"profile", "Linux"}, {"mode", "Build"}, {"waitSeconds", 300}}));
    TJson status;
    // Waits until run 1 is over, while the other call may still be asleep between two looks.
    ASSERT_TRUE(WaitUntil([&] {
        status = Call(client, "buildprofile_status", TJson::Object());
        return status["runId"].AsInt() == 1 && !status["running"].AsBool(true);
    })) << status.ToString();
    // From here on the current status describes run 2. A waiting call that merely read the status
    // again would report the wrong run.
    EXPECT_EQ(Call(client, "buildprofile_run",
                   TJson::Object({{"project", "Invoice"}, {"profile", "Both"}, {"mode", "Make"}}))["runId"]
                  .AsInt(),
              2);

    // The outcome must belong to run 1, shown by its id, its title and its step.
    const auto outcome = TJson::Parse(call.AwaitTool().Text);
    EXPECT_EQ(outcome["runId"].AsInt(), 1) << outcome.ToString();
    EXPECT_EQ(outcome["title"].AsString(), "Linux");
    EXPECT_EQ(outcome["steps"][0]["state"].AsString(), "succeeded");
}

TEST_F(AnvilorPlugin, NoRunStartsWhileAProgramRunsUnderTheDebugger)
{
    TChildWorkbench workbench({.Arguments = {Example.Group()}, .UserFolder = User.Path()});
    TMcpClient client(workbench.Port());
    SetUpProfiles(client);
    // The breakpoint keeps the program from running to its end, so it is still under the debugger
    // when the build is asked for.
    Call(client, "debug_add_breakpoint", TJson::Object({{"fileName", Example.Program()}, {"lineNumber", 30}}));
    Call(client, "debug_run", TJson::Object({{"project", "Invoice"}, {"wait_for_window", false}}));
    const auto refused = Call(client, "buildprofile_run",
                              TJson::Object({{"project", "Invoice"}, {"profile", "Both"}, {"mode", "Make"}}), true);
    EXPECT_THAT(refused["errors"].ToString(),
                HasSubstr("A program is running under the debugger - stop it before building."));
    // Ends the debugged program before the counter is read.
    Call(client, "debug_stop", TJson::Object());
    const auto after = Call(client, "buildprofile_get", TJson::Object({{"project", "Invoice"}, {"profile", "Both"}}));
    EXPECT_EQ(after["version"]["variables"]["step"]["value"].AsInt(-1), 0) << "a refused start spends no counter";
}

TEST_F(AnvilorPlugin, EveryAnswerOnProfilesCarriesTheRemarksOnTheLoadedSettings)
{
    TChildWorkbench workbench({.Arguments = {Example.Group()}, .UserFolder = User.Path()});
    TMcpClient client(workbench.Port());
    SetUpProfiles(client);
    // The pattern sets no version part, so the wish to switch AutoInc off has no effect in a
    // project run. This is the remark expected on the project's answers.
    SetProfile(client, "Invoice", "Both",
               TJson::Object({{"version", TJson::Object({{"pattern", "*.*.*.*"}, {"disableIdeAutoInc", true}})}}));
    // The group's item keeps the old name, which no profile of the project has any more.
    const auto renamed = Call(client, "buildprofile_rename",
                              TJson::Object({{"project", "Invoice"}, {"profile", "Both"}, {"newName", "Twice"}}));
    EXPECT_EQ(renamed["profile"].AsString(), "Twice");
    EXPECT_TRUE(renamed["pendingSave"].AsBool()) << "the change waits for the IDE's save";
    const std::string autoInc = "IDE AutoInc stays on in a project run";
    const std::string itemLeft = "Group profile \"All\": project Invoice\\Invoice.dproj has no profile \"Both\".";
    // Listing and reading a profile must both carry the remark, for the project and for the group,
    // so neither way of asking hides a problem.
    for (const auto& [tool, arguments, remark] :
         {std::tuple{"buildprofile_list", TJson::Object({{"project", "Invoice"}}), autoInc},
          std::tuple{"buildprofile_get", TJson::Object({{"project", "Invoice"}, {"profile", "Twice"}}), autoInc},
          std::tuple{"buildprofile_list", TJson::Object({{"project", "GROUP"}}), itemLeft},
          std::tuple{"buildprofile_get", TJson::Object({{"project", "GROUP"}, {"profile", "All"}}), itemLeft}}) {
        const auto answer = Call(client, tool, arguments);
        std::vector<std::string> notes;
        for (const auto& note : answer["notes"].Items())
            notes.push_back(note.AsString());
        // Looks for the remark among the notes, so others may stand beside it in any order.
        EXPECT_THAT(notes, testing::Contains(HasSubstr(remark))) << tool << arguments.ToString();
    }
}

TEST_F(AnvilorPlugin, AProjectOpenedWithoutAGroupStandsForAGroupOfItsOwnAndItsRunCarriesTheStoredName)
{
    // Opens the project file itself, not the group that the other tests open.
    TChildWorkbench workbench({.Arguments = {Example.Project()}, .UserFolder = User.Path()});
    TMcpClient client(workbench.Port());
    SetProfile(
        client, "Invoice", "Ship",
        TJson::Object({{"cells", TJson::Array({TJson::Object({{"platform", "Linux64"}, {"config", "Debug"}})})}}));
    // The project is found by its file name in another letter case, and the answer gives its full
    // path.
    const auto list = Call(client, "buildprofile_list", TJson::Object({{"project", "invoice.dproj"}}));
    EXPECT_EQ(list["project"].AsString(), Example.Project()) << list.ToString();
    // No group is reported, yet the one project with its one profile is counted.
    EXPECT_EQ(Call(client, "mcp_server_status", TJson::Object())["anvilor"].ToString(),
              R"({"available":true,"configured":true,"group":null,"groupProfiles":0,"projectProfiles":1,)"
              R"("projectsWithProfiles":1})");
    // The project can be used as if it were in a group, but there are no group settings to
    // address, so "GROUP" is refused.
    EXPECT_EQ(Call(client, "buildprofile_list", TJson::Object({{"project", "GROUP"}}), true)["error"].AsString(),
              "No project group is open in the IDE.");
    // The refusal lists the projects that can be named, here the one that was opened.
    EXPECT_THAT(
        Call(client, "buildprofile_get", TJson::Object({{"project", "Other"}, {"profile", "Ship"}}), true)["error"]
            .AsString(),
        HasSubstr("Project \"Other\" is not in the open project group. Projects: Invoice"));

    const auto status =
        Call(client, "buildprofile_run",
             TJson::Object({{"project", "Invoice"}, {"profile", "ship"}, {"mode", "Make"}, {"waitSeconds", 120}}));
    EXPECT_EQ(status["title"].AsString(), "Ship") << "as stored, not as typed";
    EXPECT_EQ(status["steps"][0]["state"].AsString(), "succeeded") << status.ToString();
}
