/*
 * Tests the debugger tools end to end. Most tests start a workbench as a child process on an
 * example project and talk to it through an MCP client: they set a breakpoint, run the program,
 * wait for the halt, and then compare answers, events, the status resource and the event log. The
 * fixtures differ in the program, environment and settings they prepare before the child starts. A
 * second group runs the workbench inside the test process, which lets it use the IDE's services
 * and answer dialogs, but obliges it to pump while it waits. The last test calls the parser of
 * exception lines directly.
 */
#include "mcp/tests/support/McpWorkbench.h"
#include "mcp/tools/debugger/Kelm.MCP.DebuggerEvents.h"
#include "platform/ide/Debugger.h"
#include "platform/ide/IdeServices.h"
#include "platform/ide/Module.h"
#include "platform/ide/Services.h"
#include "platform/runtime/Text.h"
#include "platform/runtime/TimeLimits.h"
#include "platform/ui/Buttons.h"
#include "tests/support/FreePascalSource.h"
#include "tests/support/ShownText.h"
#include "workbench/core/Texts.h"
#include "workbench/testing/BuildHold.h"
#include "workbench/testing/ChildWorkbench.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <future>

namespace Kelm::Testing {

namespace {

using namespace testing;
using namespace std::chrono_literals;

// Used both for reading the state and for recognising the notification that the state has changed.
constexpr char StatusUri[] = "delphi-ide://debugger-status";

/// An agent and the built workbench, which has the example open.
class DebuggerTools : public Test
{
protected:
    // For calls that should succeed. An unexpected error is recorded with the tool's name and
    // text, and the test goes on with whatever JSON came back.
    TJson Call(std::string_view ATool, const TJsonArgument& AArguments = {})
    {
        const auto reply = Client.CallTool(ATool, AArguments);
        EXPECT_FALSE(reply.IsError) << ATool << ": " << reply.Text;
        return reply.Json();
    }

    // Counterpart of Call for expected errors. Returns the whole JSON, because some refusals carry
    // more than a text, such as build messages or the handle of an open dialog.
    TJson Refusal(std::string_view ATool, const TJsonArgument& AArguments = {})
    {
        const auto reply = Client.CallTool(ATool, AArguments);
        EXPECT_TRUE(reply.IsError) << ATool << ": " << reply.Text;
        return reply.Json();
    }

    std::string Error(std::string_view ATool, const TJsonArgument& AArguments = {})
    {
        return Refusal(ATool, AArguments)["error"].AsString();
    }
    // Evaluates without allowSideEffects, so it suits expressions that can be read without running
    // code in the program.
    std::string Value(const std::string& AExpression)
    {
        return Call("debug_evaluate", TJson::Object({{"expression", AExpression}}))["value"].AsString();
    }
    TJson Status() { return TJson::Parse(Client.ReadResource(StatusUri)); }
    // debug_run can answer before the breakpoint is reached, hence the polling. A halt at an
    // exception reports psException and does not end this wait. ASSERT_TRUE leaves just this
    // helper, so the calling test continues after a failed wait.
    void WaitForHalt()
    {
        ASSERT_TRUE(WaitUntil([&] { return Status()["state"] == "psStopped"; }));
    }

    // Finds the line by its text, so the tests hold no line numbers that an edit of the program
    // would shift. The result is an argument object that a test can extend, for example with a
    // condition.
    TJson Place(const std::string& AFile, std::string_view AText)
    {
        return TJson::Object({{"fileName", AFile}, {"lineNumber", LineOfText(AFile, AText)}});
    }

    // Does not wait for a window, since these programs write to the console and would not show
    // one.
    TJson Run(const std::string& AParameters = {})
    {
        return Call("debug_run",
                    TJson::Object({{"project", "Invoice"}, {"parameters", AParameters}, {"wait_for_window", false}}));
    }

    /// AProgram replaces the example's program source; AEnvironment is the workbench's. AOptimised lets the Debug
    /// configuration keep the default, which optimises.
    explicit DebuggerTools(const std::string& AProgram = {}, std::vector<std::string> AEnvironment = {},
                           bool AOptimised = false, std::string AUserFolder = {})
        : Workbench(Prepare(AProgram, std::move(AEnvironment), AOptimised, std::move(AUserFolder)))
    {}

    // Runs inside the initialiser of Workbench, so the files are in place before the child process
    // opens the group.
    TChildOptions Prepare(const std::string& AProgram, std::vector<std::string> AEnvironment, bool AOptimised,
                          std::string AUserFolder) const
    {
        // An empty text means that the example keeps its own program.
        if (!AProgram.empty())
            WriteBytes(Example.Program(), AProgram);
        // Taking the element out, rather than setting it to true, puts the compiler's default in
        // force.
        if (AOptimised)
            WriteBytes(Example.Project(),
                       ReplaceAll(ReadBytes(Example.Project()), "<DCC_Optimize>false</DCC_Optimize>", ""));
        return {.Arguments = {Example.Group()},
                .Environment = std::move(AEnvironment),
                .UserFolder = std::move(AUserFolder)};
    }

    // The order of these members matters. Prepare writes into Example while Workbench is being
    // initialised, and Client needs the port of the running Workbench; at the end they go in
    // reverse, so the files outlast the process that has them open.
    TExample Example;
    TChildWorkbench Workbench;
    TMcpClient Client{Workbench.Port()};
};

// The tests choose what this program does by its run parameter: "deadlock", "idle" or none.
std::string FlowProgram()
{
    return ReadBytes(SourcePath("workbench/debugger/tests/fixtures/Flow.pas"));
}

struct DebuggerToolsOnThreads : DebuggerTools
{
    DebuggerToolsOnThreads() : DebuggerTools(FlowProgram()) {}
};

/// Calls into code that never returns, with the limits that they run into shortened.
struct DebuggerToolsOnEndlessCode : DebuggerTools
{
    // The limits travel in an environment variable because the child is a process of its own,
    // which a limit set in the test process would not reach. The 300 ms come back in the answers
    // as "0.3 s".
    DebuggerToolsOnEndlessCode()
        : DebuggerTools(FlowProgram(),
                        {TimeLimitVariable({{TimeLimits::Mcp::DeferredResult, 300ms}, {TimeLimits::Mcp::Halt, 300ms}})})
    {}
};

/// A global and locals that an optimising compiler would keep in registers, and routines it would give no frame.
struct DebuggerToolsOnOptimisedCode : DebuggerTools
{
    // Program() is called for the base's argument, before this object exists, and therefore has to
    // be static.
    DebuggerToolsOnOptimisedCode() : DebuggerTools(Program(), {}, true) {}

    /// Without the fixture's own demand for register variables, which no switch can override.
    static std::string Program()
    {
        const auto fixture = ReadBytes(SourcePath("workbench/debugger/tests/fixtures/Registers.pas"));
        // The program is renamed because it takes the place of the example's source, which is
        // called Invoice.
        return ReplaceAll(ReplaceAll(fixture, "{$optimization regvar}\n", ""), "program Registers;",
                          "program Invoice;");
    }
};

/// Free Pascal's example that corrupts its heap, with the unit it tests beside it.
struct DebuggerToolsOnACorruptHeap : DebuggerTools
{
    DebuggerToolsOnACorruptHeap()
        : DebuggerTools(ReplaceAll(ReadBytes(FreePascalSource("packages/fcl-base/examples/cachetest.pp")),
                                   "program CacheTest;", "program Invoice;"))
    {
        // The workbench is already running when this body executes. That is early enough, as the
        // unit is first needed by the build that debug_run starts.
        WriteBytes(Example.Path("Invoice/cachecls.pp"),
                   ReadBytes(FreePascalSource("packages/fcl-base/src/cachecls.pp")));
    }
};

// One session in the order an agent would work: a conditional breakpoint, changed values, steps,
// an exception that ends the program, and then the log. The run parameter "it's" is no amount of
// money and causes that exception; its apostrophe also shows that quoting survives the way to the
// program.
TEST_F(DebuggerTools, AnAgentDebugsTheExampleFromStartToEnd)
{
    // Listening starts before the run, so that process_created cannot be missed.
    auto events = Client.Listen();
    const auto& model = Example.Unit();
    Call("debug_add_breakpoint", Place(model, "Line.Quantity := AQuantity").Add("condition", "AArticle = 'Cable'"));
    // Whether a breakpoint is valid is unknown until a program is loaded: null here, true after
    // the halt below.
    EXPECT_TRUE(Call("debug_list_breakpoints")["breakpoints"][0]["valid"].IsNull());

    const auto started = Run("it's");
    EXPECT_EQ(started["runParameters"], "it's");
    EXPECT_EQ(events.WaitFor("debugger/process"),
              TJson::Object({{"event", "process_created"}, {"process", "Invoice"}, {"processId", started["pid"]}}));
    WaitForHalt();
    EXPECT_EQ(Status()["pid"], started["pid"]);
    EXPECT_EQ(Call("debug_list_breakpoints")["breakpoints"][0]["valid"], true);
    // A halted session counts as active, so a second run is refused instead of replacing the
    // first.
    EXPECT_THAT(Error("debug_run", R"({"project": "Invoice"})"),
                StartsWith("Error: Debugger is active (Invoice, psStopped)"));

    // "$A" is Pascal's hexadecimal 10. The answer repeats the request as written but gives the
    // value read back, so oldValue 3 becomes valueAfter 10.
    EXPECT_EQ(
        Call("debug_set_value", R"({"expression": "AQuantity", "newValue": "$A"})").ToString(),
        R"({"expression":"AQuantity","oldValue":"3","requestedValue":"$A","valueAfter":"10","changed":true,"deferred":false})");
    // Unlike the integer above, the string is answered as deferred; that it arrived is checked in
    // the value of Line further down.
    EXPECT_EQ(Call("debug_set_value", R"({"expression": "Line.Article", "newValue": "'Wire'"})")["deferred"], true);
    EXPECT_EQ(Call("debug_step_over")["currentLine"], LineOfText(model, "Line.UnitPrice := Parse"));
    EXPECT_THAT(Call("debug_step_into")["currentFile"].AsString(), EndsWith("/src/TinyMoney.pas"));
    const auto stack = Call("debug_get_call_stack");
    EXPECT_EQ(stack["frameCount"], 4);
    // The second array element is the caller, with index 2. Its header shows 10 as the quantity,
    // the value set above and not the 3 that was passed.
    EXPECT_EQ(stack["frames"][1], TJson::Object({{"index", 2},
                                                 {"header", "TInvoice.Add('Cable', 10, '4.50', trStandard)"},
                                                 {"fileName", model},
                                                 {"lineNumber", LineOfText(model, "Line.UnitPrice := Parse")}}));
    EXPECT_EQ(Call("debug_step_out")["currentFile"], model);
    // Both changes show: 'Wire' was set directly, while 10 got here because the step ran the
    // assignment from the changed AQuantity.
    EXPECT_THAT(Value("Line"), StartsWith("(Article: 'Wire'; Quantity: 10;"));

    // From here the program runs into the bad amount. The events are awaited in the order
    // exception, end of the process, change of the status resource.
    EXPECT_EQ(Call("debug_continue").ToString(), R"({"resumed":true})");
    const auto exception = events.WaitFor("debugger/exception");
    EXPECT_EQ(exception["processId"], started["pid"]);
    EXPECT_EQ(exception["exceptionClass"], "EMoneyError");
    EXPECT_EQ(exception["exceptionMessage"], "\"it's\" is not an amount of money");
    EXPECT_EQ(events.WaitFor("debugger/process")["event"], "process_destroyed");
    // Reading the status before this notification could still find the old state.
    events.WaitFor("notifications/resources/updated", StatusUri);
    EXPECT_EQ(Status().ToString(), R"({"processCount":0,"running":false})");
    EXPECT_TRUE(Workbench.WaitForOutput("Error: \"it's\" is not an amount of money"));

    // Lines come newest first, so a limit of 1 returns the last entry.
    const auto log = Call("ide_get_event_log", R"({"limit": 1})");
    EXPECT_THAT(log["lines"][0].AsString(), StartsWith("Process Exit: exit code 1."));
    EXPECT_EQ(log["hasMore"], true);
    // The offset counts from the newest line too: with 12 lines, offset 11 leaves just the oldest
    // one, the start of the process.
    const auto oldest = Call("ide_get_event_log", TJson::Object({{"offset", log["totalLines"].AsInt() - 1}}));
    EXPECT_THAT(oldest["lines"].Items(), ElementsAre(Property(&TJson::AsString, StartsWith("Process Start"))));
    // An offset beyond the end is no error and returns no lines.
    EXPECT_EQ(Call("ide_get_event_log", R"({"offset": 9999})")["returnedLines"], 0);

    // The log's menu is opened on its tree, which a person first brings in front of the tabs beside it.
    Call("ide_show_window", R"({"form": "DebugLogView"})");
    Call("ide_invoke_menu", R"({"form": "DebugLogView", "control": "LogTree", "path": "Clear"})");
    const auto cleared = Call("ide_get_event_log");
    EXPECT_EQ(cleared["totalLines"], 0);
    EXPECT_EQ(cleared["diagnostic"]["secondReading"].ToString(), R"({"lines":0,"rootNodeCount":0,"updateCount":0})")
        << "an empty tree says that it holds no nodes and is not being refilled";
}

// Checks both sides of allowSideEffects: without it an expression that needs code is refused, with
// it the value comes as deferred.
TEST_F(DebuggerTools, CodeRunsOnlyWhenAllowedAndCompletesDeferred)
{
    Call("debug_add_breakpoint", Place(Example.Program(), "PrintInvoice(Bill)"));
    Run();
    WaitForHalt();
    EXPECT_THAT(Error("debug_evaluate", R"({"expression": "Bill.Total"})"), StartsWith("Error: Evaluation failed: "));
    EXPECT_EQ(Call("debug_evaluate", R"({"expression": "Bill.Lines[1].Article", "allowSideEffects": true})").ToString(),
              R"({"expression":"Bill.Lines[1].Article","value":"'Cable'","canModify":false,"deferred":true})");
    // An expression without a place to store into is told apart from a wrong type, which the next
    // call checks.
    EXPECT_THAT(Error("debug_set_value", R"({"expression": "1 + 1", "newValue": "3"})"), HasSubstr("not assignable"));
    EXPECT_THAT(Error("debug_set_value", R"({"expression": "Bill.Customer", "newValue": "3"})"),
                StartsWith("Error: Modification failed: "));
    // The permission does not help here: an assignment to something whose reading needs code is
    // refused with a reason of its own.
    EXPECT_THAT(Error("debug_set_value", R"({"expression": "Bill.Count", "newValue": "3", "allowSideEffects": true})"),
                StartsWith("Error: Reading Bill.Count needs code"));

    Call("debug_step_out");
    // The second step out leaves nothing to halt in, so the answer reports the end of the program
    // instead of a position.
    EXPECT_EQ(Call("debug_step_out")["finished"], true);
}

// The refusal has to wait for the getter that the reading started. If it came earlier, the next
// evaluation would meet a busy evaluator.
TEST_F(DebuggerTools, AnAssignmentRefusedBecauseItsReadingRunsCodeAnswersOnceThatCodeHasRun)
{
    // The getter sleeps for 500 ms, which is long enough for a premature answer to show.
    WriteBytes(Example.Program(), R"(program Invoice;
{$mode delphi}
uses SysUtils;
type
  TSlow = class
    function GetValue: Integer;
    property Value: Integer read GetValue;
  end;
function TSlow.GetValue: Integer;
begin
  Sleep(500);
  Result := 7;
end;
var
  Slow: TSlow;
  N: Integer;
begin
  Slow := TSlow.Create;
  N := 1; // halted
  N := N + 1; // stepped
  WriteLn(N, Slow.Value);
end.
)");
    Call("debug_add_breakpoint", Place(Example.Program(), "// halted"));
    Run();
    WaitForHalt();
    EXPECT_THAT(Error("debug_set_value", R"({"expression": "Slow.Value", "newValue": "8", "allowSideEffects": true})"),
                StartsWith("Error: Reading Slow.Value needs code"));
    // The evaluator is free again, and a step is not taken for the end of the getter's call.
    EXPECT_EQ(Value("N"), "0");
    EXPECT_EQ(Call("debug_step_over")["currentLine"], LineOfText(Example.Program(), "// stepped"));
    // The halted line had not yet run when N was read as 0; the single step executed it.
    EXPECT_EQ(Value("N"), "1");
}

TEST_F(DebuggerTools, AStepThatEndsOnItsOwnLineIsNoticed)
{
    WriteBytes(
        Example.Program(),
        "program Invoice;\nprocedure Down(N: Integer); begin if N > 0 then Down(N - 1); end;\nbegin\n  Down(3);\nend.\n");
    Call("debug_add_breakpoint", Place(Example.Program(), "procedure Down"));
    Run();
    WaitForHalt();
    EXPECT_EQ(Call("debug_step_over"),
              TJson::Object({{"step", "step_over"}, {"currentFile", Example.Program()}, {"currentLine", 2}}));
    // Proof that the step moved: the first halt is in Down(3), the next one in the nested Down(2).
    EXPECT_EQ(Value("N"), "2");
}

/// Settings in which a person has let tools operate the Run menu, as the person would.
struct TBuildCommandsOn
{
    TBuildCommandsOn()
    {
        // Written while the object is constructed, so the file exists before a workbench is
        // started on this folder.
        Folder.Write("APPDATA/Quarnel Systems/KELM Delphi Tools/mcp-config.json",
                     R"({"ideWindowControl": {"buildCommands": true}})");
    }

    TScratchFolder Folder;
};

/// A program that raises and handles its exception.
class DebuggerToolsInAPersonsSession : TBuildCommandsOn, public DebuggerTools
{
protected:
    // TBuildCommandsOn comes first in the list of bases, so Folder exists when its path is passed
    // on here, and it is removed after the workbench has gone. Without a parameter the program
    // reaches just the handled Check; with one, the unhandled call comes first and ends it.
    DebuggerToolsInAPersonsSession()
        : DebuggerTools("program Invoice;\n{$mode objfpc}\nuses SysUtils;\n\nprocedure Check;\nbegin\n"
                        "  raise EConvertError.Create('not a number');\nend;\n\nbegin\n"
                        "  if ParamCount > 0 then\n    Check; // unhandled\n  try\n    Check; // raises\n"
                        "  except\n    Writeln('handled'); // handled\n  end;\nend.\n",
                        {}, false, Folder.Path())
    {}
};

// The same step is made in sessions started in two ways. Started from the Run menu, the
// exception's question is left to the person; started by debug_run, it is answered with Continue.
TEST_F(DebuggerToolsInAPersonsSession,
       AStepThatMeetsAnExceptionSaysThatItAwaitsThePersonsDecisionOrGoesOnWhereDebugRunAnswers)
{
    Call("debug_add_breakpoint", Place(Example.Program(), "Check; // raises"));
    // Operating the Run menu takes both the setting that the fixture wrote and this "allow" in the
    // call.
    Call("ide_invoke_menu", R"({"action": "RunRunCommand", "allow": ["buildCommands"]})");
    WaitForHalt();

    const auto step = Call("debug_step_over");
    // The step has to end because of the exception and not because its time ran out.
    EXPECT_FALSE(step.Has("timedOut")) << step.ToString();
    EXPECT_EQ(step["currentFile"], Example.Program());
    // The position is the raise inside Check, although the step began at the call, because the
    // program stands where the exception occurred.
    EXPECT_EQ(step["currentLine"], LineOfText(Example.Program(), "raise EConvertError"));
    EXPECT_EQ(step["processState"], "exception");
    EXPECT_EQ(step["exceptionClass"], "EConvertError");
    EXPECT_EQ(step["exceptionMessage"], "not a number");
    EXPECT_THAT(step["message"].AsString(), HasSubstr("the decision is the person's"));
    EXPECT_EQ(Status()["state"], "psException");

    Call("ide_click_dialog", R"({"button": "Break"})");
    // The dialog must have gone before debug_stop, which is refused while one is open.
    ASSERT_TRUE(WaitUntil([&] { return Call("ide_list_dialogs")["blockingHandle"].IsNull(); }));
    EXPECT_EQ(Call("debug_stop")["action"], "terminated");

    // debug_run answers the question with Continue for the agent, and the step says what it met.
    const auto continued = [](std::string_view AOutcome) {
        // Both endings share this half of the sentence, so the two cases differ in AOutcome alone.
        return fmt::format("The step met an exception, which was answered with Continue (as a session that debug_run "
                           "started answers each one), and {}",
                           AOutcome);
    };
    Run();
    WaitForHalt();
    // Compares the whole object, which also shows that neither processState nor timedOut is
    // present once the exception has been dealt with.
    EXPECT_EQ(Call("debug_step_over"), TJson::Object({{"step", "step_over"},
                                                      {"currentFile", Example.Program()},
                                                      {"currentLine", LineOfText(Example.Program(), "// handled")},
                                                      {"exceptionClass", "EConvertError"},
                                                      {"exceptionMessage", "not a number"},
                                                      {"message", continued("went on to its handler.")}}));
    Call("debug_stop");

    // Where nothing handles it, the program ends of it.
    Call("debug_add_breakpoint", Place(Example.Program(), "Check; // unhandled"));
    // The program tests ParamCount, so the text of the parameter is irrelevant. The breakpoint on
    // the handled call still exists but is not reached.
    Run("unhandled");
    WaitForHalt();
    // The answer has "finished" in place of a file and line, as there is no position left to
    // report.
    EXPECT_EQ(Call("debug_step_over"),
              TJson::Object({{"step", "step_over"},
                             {"finished", true},
                             {"exceptionClass", "EConvertError"},
                             {"exceptionMessage", "not a number"},
                             {"message", continued("the program ended; ide_get_event_log says how.")}}));
}

// The end comes from outside while the debugger holds the program, so no tool call is under way
// that could notice it.
TEST_F(DebuggerTools, AProgramKilledWhileHaltedEndsTheSessionAtOnce)
{
    auto events = Client.Listen();
    Call("debug_add_breakpoint", Place(Example.Program(), "PrintInvoice(Bill)"));
    const auto pid = Run()["pid"].AsInt();
    WaitForHalt();
    // Takes the start event out of the way, so that the next wait is answered by what follows the
    // kill.
    EXPECT_EQ(events.WaitFor("debugger/process")["event"], "process_created");
    ::kill(pid, SIGKILL);
    EXPECT_EQ(events.WaitFor("debugger/process")["event"], "process_destroyed");
    EXPECT_EQ(Status().ToString(), R"({"processCount":0,"running":false})");
    EXPECT_THAT(Call("ide_get_event_log", R"({"limit": 1})")["lines"][0].AsString(),
                StartsWith("Process Exit: killed by SIGKILL"));
    // Once the process is gone, the tools answer as they do without a session instead of showing
    // the last halt.
    EXPECT_EQ(Error("debug_get_call_stack"), "Error: No process running (start debugging first)");
    for (const auto* tool : {"debug_continue", "debug_step_over"})
        EXPECT_THAT(Error(tool), HasSubstr("No debug session active")) << tool;
}

// Removal is refused as long as the program is being debugged and works right after debug_stop.
TEST_F(DebuggerTools, AProjectWhoseProgramIsDebuggedStaysInTheGroup)
{
    Call("debug_add_breakpoint", Place(Example.Program(), "PrintInvoice(Bill)"));
    Run();
    WaitForHalt();
    EXPECT_THAT(Error("project_remove_from_group", R"({"project": "Invoice"})"),
                StartsWith("Error: the program of Invoice.dproj (Invoice) runs under the debugger"));
    // The refusal must leave the session as it was, still halted.
    EXPECT_EQ(Status()["state"], "psStopped");
    Call("debug_stop");
    EXPECT_EQ(Call("project_remove_from_group", R"({"project": "Invoice"})")["closed"], true);
}

// Values are checked at two halts and in a called function, since optimised code is where a
// debugger could show stale ones.
TEST_F(DebuggerToolsOnOptimisedCode, ShowTrueValues)
{
    Call("debug_add_breakpoint", Place(Example.Program(), "// summed"));
    Run();
    WaitForHalt();
    EXPECT_EQ(Value("Subtotal"), "210");
    EXPECT_EQ(Value("Item"), "20");
    // The caller's frame has to be there too, although an optimising compiler may leave frames
    // out.
    EXPECT_THAT(Call("debug_get_call_stack")["frames"][1]["header"].AsString(), StartsWith("Invoice"));
    const auto printed = Place(Example.Program(), "// printed");
    Call("debug_add_breakpoint", printed);
    Call("debug_continue");
    // Waits for the line of the second breakpoint, because psStopped would not tell the two halts
    // apart. CallTool is used directly: Call would record a failure for a poll that meets the
    // running program.
    ASSERT_TRUE(WaitUntil([&] {
        const auto stack = Client.CallTool("debug_get_call_stack");
        return !stack.IsError && stack.Json()["frames"][0]["lineNumber"] == printed["lineNumber"];
    }));
    EXPECT_EQ(Value("Total"), "210");
    // The call needs code to run in the program, and it has to work from a halt in optimised code
    // as well.
    EXPECT_EQ(Call("debug_evaluate", R"json({"expression": "Twice(3)", "allowSideEffects": true})json")["value"], "6");
}

// The fault is not turned into a Pascal exception, so the signal's name stands in for the class
// and its description for the message.
TEST_F(DebuggerToolsOnACorruptHeap, AFaultThatBecomesNoExceptionIsReportedAndTheProgramDiesOfIt)
{
    auto events = Client.Listen();
    const auto pid = Run()["pid"];
    EXPECT_EQ(events.WaitFor("debugger/process")["event"], "process_created");
    // The fault is reported before the end of the process, and the agent does not have to answer
    // anything in between.
    const auto fault = events.WaitFor("debugger/exception");
    EXPECT_EQ(fault["processId"], pid);
    EXPECT_EQ(fault["exceptionClass"], "SIGSEGV");
    EXPECT_EQ(fault["exceptionMessage"], "Segmentation fault");
    EXPECT_EQ(events.WaitFor("debugger/process")["event"], "process_destroyed");
    EXPECT_EQ(Status().ToString(), R"({"processCount":0,"running":false})");
    EXPECT_THAT(Call("ide_get_event_log", R"({"limit": 1})")["lines"][0].AsString(),
                StartsWith("Process Exit: killed by SIGSEGV"));
    // It happens in the heap manager, which has no source, as the program ends.
    const auto log = Call("ide_get_event_log").ToString();
    // The place of the fault is given as an address, followed by the nearest caller that has
    // source; the next check expects that to be the program's final "end.".
    EXPECT_THAT(log, ContainsRegex(R"(Fault at \$[0-9A-F]+, called from )"));
    EXPECT_THAT(log, HasSubstr(fmt::format(
                         ", called from {} line {}. Exception class SIGSEGV with message 'Segmentation fault'",
                         Example.Program(), LineOfText(Example.Program(), "end."))));
}

// An undeclared name breaks the build. The refusal must carry the compiler's messages, and nothing
// may be left running or open.
TEST_F(DebuggerTools, AFailedBuildStartsNothingAndLeavesNoDialog)
{
    WriteBytes(Example.Unit(), ReplaceAll(ReadBytes(Example.Unit()), "Line.Rate := ARate", "Line.Rate := Missing"));
    const auto answer = Refusal("debug_run", R"({"project": "Invoice"})");
    EXPECT_THAT(answer["error"].AsString(), StartsWith("Error: the build before the run failed with "));
    // The line is looked up in the changed unit, so it is the one that the compiler read.
    EXPECT_EQ(answer["messages"][0]["line"], LineOfText(Example.Unit(), "Missing"));
    EXPECT_EQ(Status()["running"], false);
    EXPECT_THAT(Client.CallTool("ide_list_dialogs").Text, Not(HasSubstr("TProgressForm")));
    EXPECT_EQ(Error("debug_stop"), "No application is currently running") << "it would be refused for an open dialog";
}

// Covers the tools first while the process runs and then while it is paused, with the main thread
// at index 0 and the two deadlocked ones after it.
TEST_F(DebuggerToolsOnThreads, TwoDeadlockedThreadsAreShownAsACycle)
{
    const int pid = Run("deadlock")["pid"].AsInt();
    ASSERT_NE(pid, 0);
    // The threads need a moment to take their locks, so the cycle is polled for. That works on a
    // running process.
    ASSERT_TRUE(WaitUntil([&] { return Call("debug_list_threads")["threads"][2].Has("waitCycleDetected"); }));
    EXPECT_THAT(Error("debug_step_over"),
                StartsWith("Error: Process is running, not paused (thread runnable, process psRunning)"));
    EXPECT_THAT(Error("debug_get_call_stack"), HasSubstr("No call stack available"));
    // Continuing a running process is no error; the answer just says that nothing had to be done.
    // Pausing a halted one is treated alike below.
    EXPECT_EQ(Call("debug_continue")["alreadyRunning"], true);

    EXPECT_EQ(Call("debug_pause")["hasSource"], false);
    EXPECT_EQ(Call("debug_pause")["alreadyPaused"], true);
    const auto threads = Call("debug_list_threads")["threads"];
    const int left = threads[1]["threadId"].AsInt(), right = threads[2]["threadId"].AsInt();
    // The chain starts with the owner of the wanted lock. With left 101, right 102 and process 100
    // it reads: thread 102 (process 100), then thread 101 (process 100), back at the thread that
    // asked.
    EXPECT_EQ(threads[1]["blockedBy"],
              fmt::format("CriticalSection -> thread {1} (process {2}) -> CriticalSection -> thread {0} (process {2})",
                          left, right, pid));

    const auto switched = Call("debug_set_current_thread", TJson::Object({{"threadId", right}}))["thread"];
    EXPECT_EQ(switched["waitCycleDetected"], true);
    // The stack now belongs to the chosen thread, and the evaluation that follows uses its
    // parameters as well.
    EXPECT_THAT(Call("debug_get_call_stack").ToString(), HasSubstr("Right(nil)"));
    EXPECT_EQ(Value("@AOwn = @Second"), "True");
    // The first id listed equals the process id, as the main thread's does on Linux.
    EXPECT_THAT(Error("debug_set_current_thread", R"({"threadId": 1})"),
                EndsWith(fmt::format("Known thread ids: {}, {}, {}", pid, left, right)));

    EXPECT_EQ(Call("debug_stop")["action"], "terminated");
    // The answer to debug_stop may come before the process has disappeared, hence the polling.
    EXPECT_TRUE(WaitUntil([&] { return !IsProcessAlive(pid); }));
}

// An evaluation that does not return blocks further evaluations, but the stack can still be read
// and the session ended.
TEST_F(DebuggerToolsOnEndlessCode, ACallThatNeverReturnsKeepsOnlyTheEvaluatorBusy)
{
    Call("debug_add_breakpoint", Place(Example.Program(), "Steps; // main"));
    Run();
    WaitForHalt();
    EXPECT_THAT(Error("debug_evaluate", R"({"expression": "Idle", "allowSideEffects": true})"),
                StartsWith("Error: Evaluation has not completed within 0.3 s."));
    // Even a constant is refused, because the evaluator itself is taken, whatever the expression.
    EXPECT_THAT(Error("debug_evaluate", R"({"expression": "1"})"), HasSubstr("The evaluator is busy"));
    // Idle, which is running for the evaluation, does not appear as a frame of the program.
    EXPECT_EQ(Call("debug_get_call_stack")["frameCount"], 1);
    EXPECT_EQ(Call("debug_stop")["action"], "terminated");
}

TEST_F(DebuggerToolsOnEndlessCode, AStepOverARoutineThatNeverReturnsAnswersInTimeAndThePauseHalts)
{
    // The indentation and the line break make the search find the call and not another place where
    // Idle is mentioned.
    const auto call = Place(Example.Program(), "    Idle\n");
    Call("debug_add_breakpoint", call);
    Run("idle");
    WaitForHalt();
    const auto step = Call("debug_step_over");
    EXPECT_EQ(step["timedOut"], true);
    EXPECT_EQ(step["message"], "Timed out waiting for the debugger to halt; position may be stale");
    // The position is still that of the call, which is why the message warns that it may be stale.
    EXPECT_EQ(step["currentLine"], call["lineNumber"]);
    EXPECT_EQ(Status()["state"], "psRunning");

    // The step that timed out is still under way; the pause has to halt the program all the same.
    const auto pause = Call("debug_pause");
    EXPECT_EQ(pause["paused"], true) << pause.ToString();
    EXPECT_EQ(Call("debug_stop")["action"], "terminated");
}

/// Threads that block SIGINT, one of them in a unit without debug information.
struct DebuggerToolsOnQuietThreads : DebuggerTools
{
    // The signal is blocked before BeginThread because new threads inherit the mask of the thread
    // that starts them. The debugger can therefore not count on SIGINT to halt any of them.
    DebuggerToolsOnQuietThreads()
        : DebuggerTools("program Invoice;\n{$mode objfpc}\nuses cthreads, BaseUnix, Quiet;\n\n"
                        "function Brief(AData: Pointer): PtrInt;\nbegin\n  Result := 0; // brief\nend;\n\n"
                        "var\n  Blocked: TSigSet;\nbegin\n  FpSigEmptySet(Blocked);\n  FpSigAddSet(Blocked, SIGINT);\n"
                        "  FpSigProcMask(SIG_BLOCK, @Blocked, nil);\n  BeginThread(@Spin);\n  BeginThread(@Brief);\n"
                        "  while True do\n    FpSleep(1);\nend.\n")
    {
        // {$D-} leaves the debug information out of this unit, so a breakpoint in it cannot be
        // placed and its frames have no source.
        WriteBytes(Example.Path("Invoice/Quiet.pas"),
                   "unit Quiet;\n{$mode objfpc}{$D-}\ninterface\n\nfunction Spin(AData: Pointer): PtrInt;\n\n"
                   "implementation\n\nuses BaseUnix;\n\nfunction Spin(AData: Pointer): PtrInt;\nbegin\n"
                   "  while True do\n    FpSleep(1); // spins\nend;\n\nend.\n");
    }
};

// Goes through a thread that ends during a step, a pause with the signal blocked, and a step in a
// thread without source. In each case the program must be halted afterwards.
TEST_F(DebuggerToolsOnQuietThreads, StepsAndPausesEndWithTheProgramHaltedAndSaySoWhereNothingHasSource)
{
    const auto quiet = Example.Path("Invoice/Quiet.pas");
    Call("debug_add_breakpoint", Place(quiet, "// spins"));
    Call("debug_add_breakpoint", Place(Example.Program(), "// brief"));
    const int pid = Run()["pid"].AsInt();
    WaitForHalt();
    EXPECT_EQ(Call("debug_list_breakpoints")["breakpoints"][0]["valid"], false) << "the unit has no line information";

    // One line below the assignment is the "end;" of Brief, so the following step leaves the
    // thread's function.
    EXPECT_EQ(Call("debug_step_over")["currentLine"], LineOfText(Example.Program(), "// brief") + 1);
    const auto ended = Call("debug_step_over");
    EXPECT_FALSE(ended.Has("timedOut")) << ended.ToString() << ": its thread ended, and the program ran on";
    EXPECT_FALSE(ended.Has("message")) << ended.ToString() << ": the main thread has source";
    EXPECT_EQ(Status()["state"], "psStopped");

    Call("debug_continue");
    const auto pause = Call("debug_pause");
    EXPECT_EQ(pause["paused"], true) << pause.ToString();
    EXPECT_EQ(Status()["state"], "psStopped");

    const auto threads = Call("debug_list_threads")["threads"];
    // Brief has ended by now, which leaves the main thread and the spinning one.
    ASSERT_EQ(threads.Count(), 2u) << threads.ToString();
    // Takes the thread whose id is not the process id, so the order in the list does not matter.
    const auto spinning = threads[threads[0]["threadId"] == pid ? 1 : 0]["threadId"];
    Call("debug_set_current_thread", TJson::Object({{"threadId", spinning}}));
    const auto nowhere = Call("debug_step_into");
    EXPECT_FALSE(nowhere.Has("timedOut")) << nowhere.ToString();
    // An empty file name, with a message that explains it, instead of a timeout or a position from
    // another thread.
    EXPECT_EQ(nowhere["currentFile"], "");
    EXPECT_THAT(nowhere["message"].AsString(), StartsWith("No frame of the thread has source"));
    EXPECT_THAT(Call("ide_get_event_log", R"({"limit": 1})")["lines"][0].AsString(),
                StartsWith("No frame of the thread has source"));
    EXPECT_EQ(Status()["state"], "psStopped");

    EXPECT_EQ(Call("debug_stop")["action"], "terminated");
    EXPECT_TRUE(WaitUntil([&] { return !IsProcessAlive(pid); }));
}

// debug_stop ends the program in the middle of an evaluation, and the waiting call has to be
// released with the reason.
TEST_F(DebuggerToolsOnThreads, AnEvaluationThatDebugStopCutsShortSaysThatTheProgramEnded)
{
    Call("debug_add_breakpoint", Place(Example.Program(), "Steps; // main"));
    Run();
    WaitForHalt();
    // The evaluation blocks its caller, so it runs in another thread with a client of its own,
    // while Client is used for polling and stopping.
    auto evaluation = std::async(std::launch::async, [&] {
        return TMcpClient(Workbench.Port())
            .CallTool("debug_evaluate", R"({"expression": "Idle", "allowSideEffects": true})");
    });
    // Stopping sooner could hit the program before the evaluation has begun. The busy answer to a
    // second one shows that the first is running.
    ASSERT_TRUE(WaitUntil([&] {
        return Contains(Client.CallTool("debug_evaluate", R"({"expression": "1"})").Text, "busy");
    })) << "the call runs";
    EXPECT_EQ(Call("debug_stop")["action"], "terminated");
    const auto answer = evaluation.get();
    EXPECT_TRUE(answer.IsError);
    EXPECT_EQ(answer.Json()["error"], "Error: Evaluation failed: The program ended during the call")
        << "it waited for a result that nothing was left to deliver";
}

// SIGKILL gives the workbench no chance to tidy up, so the program and its debugger have to end
// without its help.
TEST_F(DebuggerToolsOnThreads, NoProcessOutlivesAKilledWorkbench)
{
    const int pid = Run("idle")["pid"].AsInt();
    const auto status = ReadBytes(fmt::format("/proc/{}/status", pid));
    // Linux names the process that traces this one in the TracerPid line. The label is 10
    // characters long, and stoi skips the tab behind it.
    const int gdb = std::stoi(status.substr(status.find("TracerPid:") + 10));
    Workbench.Stop(SIGKILL);
    EXPECT_TRUE(WaitUntil([&] { return !IsProcessAlive(pid) && !IsProcessAlive(gdb); }));
}

// The build event raises a question that debug_run does not wait for. It answers with the dialog's
// handle, and the program starts after the answer is given, with no second call.
TEST_F(DebuggerTools, TheProgramStartsOnceTheBuildsQuestionIsAnswered)
{
    Call("project_set_options",
         R"({"project": "Invoice", "option": "preBuildEvent", "mode": "replace", "value": "true"})");
    const auto answer = Refusal("debug_run", R"({"project": "Invoice"})");
    ASSERT_EQ(answer["stillRunning"], true);
    EXPECT_FALSE(
        Client.CallTool("ide_click_dialog", TJson::Object({{"handle", answer["dialog"]["handle"]}, {"button", "Yes"}}))
            .IsError);
    // The two outputs belong to the late path: first the build's end after the call, then what the
    // program itself printed.
    EXPECT_TRUE(Workbench.WaitForOutput("the build finished after the call had returned"));
    EXPECT_TRUE(Workbench.WaitForOutput("Invoice for Ada Example"));
}

// Each row holds a tool, its arguments and how the error must begin. No session is running, so the
// rows without arguments show what each tool says in that state.
TEST_F(DebuggerTools, RefusesWhatItCannotDo)
{
    const char* const cases[][3] = {
        {"debug_continue", "{}", "No debug session active - nothing to continue"},
        {"debug_pause", "{}", "No debug session active - nothing to pause"},
        {"debug_step_into", "{}", "Error: No debug session active (run the app"},
        {"debug_list_threads", "{}", "No debug session active (start the app"},
        {"debug_get_call_stack", "{}", "Error: No process running"},
        {"debug_evaluate", R"({"expression": " "})", "Error: expression is required"},
        {"debug_set_value", R"({"expression": "X", "newValue": ""})", "Error: newValue is required"},
        {"debug_set_current_thread", R"({"threadId": 4294967296})", "threadId must be a positive whole number"},
        {"debug_add_breakpoint", R"({"fileName": "a.pas", "lineNumber": 0})", "Error: "},
        {"debug_remove_breakpoint", R"({"fileName": "a.pas", "lineNumber": 1})", "No breakpoint found at a.pas:1"},
        {"debug_run", R"({"project": "Other"})", "Error: project not found: Other"},
        {"ide_get_event_log", "{}", "TDebugLogView not found"}};
    // A new client call is made for each row; a failure names the tool and does not keep the other
    // rows from being checked.
    for (const auto& [tool, arguments, error] : cases)
        EXPECT_THAT(Error(tool, arguments), StartsWith(error)) << tool;
}

// Two breakpoints may share a line and are told apart here by their conditions. One removal takes
// one of them, the later, and finds the file although the name is written in other case.
TEST_F(DebuggerTools, BreakpointsOnOneLineAreRemovedNewestFirst)
{
    for (const char* condition : {"older", "newer"})
        Call("debug_add_breakpoint",
             TJson::Object({{"fileName", "/a.pas"}, {"lineNumber", 3}, {"condition", condition}}));
    Call("debug_remove_breakpoint", R"({"fileName": "/A.PAS", "lineNumber": 3})");
    EXPECT_EQ(
        Call("debug_list_breakpoints").ToString(),
        R"({"breakpoints":[{"fileName":"/a.pas","lineNumber":3,"enabled":true,"valid":null,"condition":"older"}]})");
    // The count shows that just the older one was left.
    EXPECT_EQ(Call("debug_remove_all_breakpoints")["removed"], 1);
}

TEST(DebugRun, ReportsTheProgramsMainWindow)
{
    // Without -noreset the server starts anew after each look for windows, and turns away whoever connects just then.
    TChildProcess server(
        {.Program = "Xvfb", .Arguments = {"-displayfd", "1", "-nolisten", "tcp", "-noreset"}, .SeparateErrors = true});
    // With -displayfd 1 the server writes its display number and a line break to its output once
    // it accepts connections. The pieces are collected until the break arrives; "99" then becomes
    // DISPLAY=:99.
    std::string display;
    ASSERT_TRUE(WaitUntil(
        [&] { return (display += server.Read(std::chrono::milliseconds(20)).value().Output).ends_with('\n'); }));

    TExample example;
    WriteBytes(example.Program(), ReadBytes(SourcePath("mcp/tools/debugger/tests/fixtures/Windows.pas")));
    // The display is handed to the child alone, so the environment of the test process stays as it
    // is.
    TChildWorkbench workbench({.Arguments = {example.Project()}, .Environment = {"DISPLAY=:" + Trim(display)}});
    const auto reply = TMcpClient(workbench.Port()).CallTool("debug_run", R"({"project": "Invoice"})");
    EXPECT_EQ(reply.Json()["mainWindow"]["title"], "Large") << reply.Text;
    EXPECT_EQ(reply.Json()["mainWindow"]["rect"].ToString(), R"({"x":10,"y":20,"w":300,"h":100})");
    // The workbench goes first, while the server that its program shows windows on is still there.
    workbench.Stop();
    server.Interrupt();
    server.Wait(std::chrono::seconds(10));
}

/// A copy of the example named as the host package beside the example, which builds for Win64: neither runs here.
void OpenTheHostPackageAndAWindowsProgram(TExample& AExample, TTestWorkbench& AIde)
{
    const auto host = AExample.Write("Invoice/Kelm_IdeHost.dproj", ReadBytes(AExample.Project()));
    AIde.Open(AExample.Project());
    // Has to stand between the two openings, while the example is the project opened last, so that
    // the platform is set on it and not on the host package.
    AIde.Workspace().ActiveProject()->SetCurrentPlatform("Win64");
    AIde.Open(host);
}

struct DebugRunInProcess : TMcpWorkbenchTest
{};

TEST_F(DebugRunInProcess, RefusesTheHostPackageAndWindowsPrograms)
{
    // The IDE refuses a Win64 program when asked to run it, and nothing can come up after that: the answer comes at
    // once, long before the limit for a process to come up.
    const TScopedTimeLimit start(TimeLimits::Mcp::RunStart, 120s);
    OpenTheHostPackageAndAWindowsProgram(Example, Ide);
    EXPECT_THAT(Fail("debug_run", R"({"project": "Kelm_IdeHost"})").Text, HasSubstr("Refusing to build and run"));
    const auto asked = std::chrono::steady_clock::now();
    EXPECT_THAT(Fail("debug_run", R"({"project": "Invoice"})").Text,
                AllOf(HasSubstr("A Win64 program cannot be run on this system"),
                      HasSubstr("no debug session or process came up.")));
    // 60 s is half the limit pinned above: a run that waited for the limit fails here, and a slow
    // machine still has ample time.
    EXPECT_LT(std::chrono::steady_clock::now() - asked, 60s);
}

/// Pins German: it checks the Kelm tab's German beside the English that agents read.
struct DebuggerToolsInGerman : TMcpWorkbenchTest
{
    DebuggerToolsInGerman() : TMcpWorkbenchTest(TJson::Object(), {.Language = Workbench::TLanguage::lgGerman}) {}
};

// Each case is checked from both sides, first with a halted session for the evaluator's errors and
// then without one for the refusals.
TEST_F(DebuggerToolsInGerman, AToolsErrorShowsInGermanInTheKelmTabWhileAgentsReadItInEnglish)
{
    const TScopedTimeLimit start(TimeLimits::Mcp::RunStart, 120s);
    Ide.Open(Example.Project());
    Succeed("debug_add_breakpoint",
            TJson::Object({{"fileName", Example.Program()},
                           {"lineNumber", LineOfText(Example.Program(), "PrintInvoice(Bill)")}}));
    Succeed("debug_run", R"({"project": "Invoice", "wait_for_window": false})");
    const auto debugger = IdeService<IOTADebuggerServices>();
    // The IDE lives in this process, so the wait has to pump for it; merely sleeping would keep
    // the halt from being processed.
    ASSERT_TRUE(PumpUntil([&] {
        const auto process = debugger->GetCurrentProcess();
        return process && process->GetProcessState() == psStopped;
    }));
    // The evaluator's reasons come from the IDE in both languages.
    ExpectShownErrors({
        {"debug_evaluate", TJson::Object({{"expression", "(("}}), "Syntax error: the expression is incomplete",
         "Fehler: Die Auswertung ist fehlgeschlagen: Syntaxfehler: Der Ausdruck ist unvollständig"},
        {"debug_evaluate", TJson::Object({{"expression", "NoSuchVar + 1"}}), "Undeclared identifier: 'NoSuchVar'",
         "Undeklarierter Bezeichner: 'NoSuchVar'"},
        {"debug_set_value", TJson::Object({{"expression", "Bill.Customer"}, {"newValue", "3"}}),
         "A string expected but Int64 found",
         "Die Zuweisung ist fehlgeschlagen: Ein String erwartet, aber Int64 gefunden"},
    });
    Succeed("debug_stop");
    // The refusals below depend on there being no session, so its end is awaited and not assumed
    // after debug_stop.
    ASSERT_TRUE(PumpUntil([&] { return !HasDebugSession(*debugger); }));

    OpenTheHostPackageAndAWindowsProgram(Example, Ide);
    // A case consists of the tool, its arguments, a part of the English answer and a part of the
    // German line in the tab.
    ExpectShownErrors({
        {"debug_continue", TJson::Object(), "No debug session active - nothing to continue",
         "Keine Debug-Sitzung aktiv - es gibt nichts fortzusetzen"},
        {"debug_step_into", TJson::Object(), "Error: No debug session active (run the app",
         "ms) - Keine Debug-Sitzung aktiv (starten Sie das Programm"},
        {"debug_get_call_stack", TJson::Object(), "Error: No process running (start debugging first)",
         "ms) - Kein Prozess läuft (starten Sie zuerst das Debuggen)"},
        {"debug_set_value", TJson::Object({{"expression", "X"}, {"newValue", ""}}), "Error: newValue is required",
         "Fehler: newValue ist erforderlich"},
        {"debug_set_current_thread", TJson::Object({{"threadId", 4294967296}}),
         "threadId must be a positive whole number, got \"4294967296\"",
         "threadId muss eine positive ganze Zahl sein, erhalten: \"4294967296\""},
        {"debug_remove_breakpoint", TJson::Object({{"fileName", "a.pas"}, {"lineNumber", 1}}),
         "No breakpoint found at a.pas:1", "Bei a.pas:1 gibt es keinen Haltepunkt"},
        {"debug_run", TJson::Object({{"project", "Kelm_IdeHost"}}),
         "Refusing to build and run the host base package Kelm_IdeHost",
         "Das Basispaket des Hosts, Kelm_IdeHost, wird nicht erzeugt und gestartet"},
        // The debugger's own reason stays as it came, inside the German sentence.
        {"debug_run", TJson::Object({{"project", "Invoice"}}), "\" while starting it, and no debug session or process",
         "Fehler: Das Programm wurde nicht gestartet - die IDE meldete beim Starten \""},
    });
}

// Makes the build outlast the call's limit and checks that the program is started nevertheless,
// without a further request.
TEST_F(DebugRunInProcess, ABuildThatOutlastsTheCallStartsTheProgramWhenItEnds)
{
    Ide.Open(Example.Project());
    // The build event loops as long as the file "hold" exists, so the test decides when the build
    // ends.
    Succeed("project_set_options", R"({"project": "Invoice", "option": "preBuildEvent", "mode": "replace",
                                       "value": "while [ -e hold ]; do sleep 0.02; done"})");
    // A first build, run while the file does not exist, gets the question about the build event
    // out of the way. The debug_run below would otherwise meet it and answer with a dialog.
    RunAgent(Port, [&](TMcpClient& AAgent) {
        ASSERT_EQ(AAgent.CallTool("project_compile", R"({"project": "Invoice"})").Json()["dialogOpen"], true);
        EXPECT_FALSE(
            AAgent.CallTool("ide_click_dialog", TJson::Object({{"button", Workbench::Tr("Yes", "Ja")}})).IsError);
    });
    ASSERT_TRUE(AwaitLateResult("project_compile", ""));

    // Only now: the question above must be seen however long it takes to come up.
    const TScopedTimeLimit soon(TimeLimits::Mcp::Build, 300ms);
    // Created after the first build has ended, which would otherwise have hung in the loop.
    const auto hold = Example.Write("Invoice/hold", "");
    RunAgent(Port, [&](TMcpClient& AAgent) {
        const auto answer = AAgent.CallTool("debug_run", R"({"project": "Invoice", "wait_for_window": false})");
        EXPECT_THAT(answer.Text, HasSubstr("The build before the run is still running after 0.3 s"));
        EXPECT_EQ(answer.Json()["stillRunning"], true);
        // Removed inside the agent's run, after its answer has been checked, so the build cannot
        // finish before the call has given up waiting.
        std::filesystem::remove(hold);
    });
    EXPECT_TRUE(AwaitLogLine(ShownText("DebugLog.LateStart", "debug_run: the build finished after the call had "
                                                             "returned; the program is being started.")));
    EXPECT_TRUE(PumpUntil([] { return IdeService<IOTADebuggerServices>()->GetProcessCount() == 0; }))
        << "the program ran to its end";
}

// Three ways to call the build off: No to the question, Cancel after the call has returned, and
// Cancel while it is waiting. The first two can only be reported in the log, the third in the
// answer.
TEST_F(DebugRunInProcess, SaysThatAPersonCalledItsBuildOff)
{
    Ide.Open(Example.Project());
    const TBuildHold hold(*IdeService<IOTAModuleServices>()->GetActiveProject());
    const auto run = R"({"project": "Invoice", "wait_for_window": false})";
    const auto cancelAtTheHold = [&](TForm& AProgress) {
        // Cancel is pressed once the build has arrived at the hold, so it meets a build in
        // progress and not one that is starting or done.
        ASSERT_TRUE(PumpUntil([&] { return hold.Reached(); }));
        Named<TButton>(AProgress, "CloseButton").Click();
    };
    // Counts the log lines so far, which is why the second cancellation is recognised by a total
    // of 2.
    const auto lateCancels = [&, line = ShownText("DebugLog.LateBuildCancelled",
                                                  "debug_run: the build before the run was cancelled after the call "
                                                  "had returned - no process was started.")] {
        return std::ranges::count_if(Ide.MessageLines("Kelm"), [&](const auto& AOne) { return Contains(AOne, line); });
    };
    // The call answers with the question about the build events as soon as it comes up, and the person answers it
    // only then, as people do; each answer waits for the call's, so that neither can come first by chance.
    const auto askThenAnswer = [&](TModalResult AAnswer, const std::function<void(TForm&)>& AThenInProgress) {
        // Set by the agent's code and read by the dialog's handler, so it is atomic.
        std::atomic<bool> asked = false;
        const TModalAnswer person([&](TForm& AQuestion) {
            ASSERT_TRUE(PumpUntil([&] { return asked.load(); }));
            PressButton(AQuestion, AAnswer);
        });
        // Stays empty for the answer No, after which no progress window needs an answer.
        std::optional<TModalAnswer> progress;
        if (AThenInProgress)
            progress.emplace(AThenInProgress);
        RunAgent(Port, [&](TMcpClient& AAgent) {
            EXPECT_EQ(AAgent.CallTool("debug_run", run).Json()["dialogOpen"], true);
            asked = true;
        });
    };

    askThenAnswer(mrNo, {});
    EXPECT_TRUE(PumpUntil([&] { return lateCancels() == 1; })) << "the build events are not trusted";
    askThenAnswer(mrYes, cancelAtTheHold);
    EXPECT_TRUE(PumpUntil([&] { return lateCancels() == 2; })) << "Cancel in the progress window after the call";

    // Trusted by now, the build asks nothing more, and the call waits for it.
    const TModalAnswer progress(cancelAtTheHold);
    EXPECT_EQ(Fail("debug_run", run).Json()["error"],
              "Error: the build before the run was cancelled - no process was started.")
        << "Cancel in the progress window during the call";
    // None of the three cancelled builds may have started a process.
    EXPECT_EQ(IdeService<IOTADebuggerServices>()->GetProcessCount(), 0);
}

TEST(ExceptionFacts, AreReadFromEitherLanguage)
{
    // The first line is German and has a bracketed number inside the message, so it shows that 42
    // is taken from the process at the end and not the 1 in the text. An empty message is kept as
    // a fact, and a line of another form yields no facts.
    const std::pair<const char*, const char*> cases[] = {
        {"Exception-Klasse EX mit Meldung 'process a (1)'. Prozess P (42)",
         R"json({"processId":42,"exceptionClass":"EX","exceptionMessage":"process a (1)"})json"},
        {"Exception class EX with message ''", R"({"exceptionClass":"EX","exceptionMessage":""})"},
        {"Some exception", "{}"}};
    for (const auto& [line, facts] : cases) {
        auto event = TJson::Object();
        Mcp::AddExceptionFacts(event, line);
        // The original line is expected under "raw" in each case, so nothing is lost when the line
        // is not understood.
        EXPECT_EQ(event, TJson::Parse(facts).Add("raw", line));
    }
}

} // namespace

} // namespace Kelm::Testing
