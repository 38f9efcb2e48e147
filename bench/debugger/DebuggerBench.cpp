// A step through the MCP server and the workbench, beside the same step given to gdb directly.
#include "bench/support/Bench.h"
#include "platform/mcp/testing/McpClient.h"
#include "workbench/testing/ChildWorkbench.h"

#include <fmt/format.h>

using namespace Kelm;
using namespace Kelm::Testing;

namespace {

// Fewer than the loop's 1000 rounds, so stepping stays inside the loop even if a round took a
// single step.
constexpr int Steps = 101;
constexpr double AllowedExtraMs = 50;
// Counted from 1 in the program below, this is "Text := IntToStr(Index);", the first statement of
// the loop's body. It has to move when lines are added above it.
constexpr int BreakpointLine = 9;
constexpr char Program[] = R"(program Invoice;
uses SysUtils;
var
  Index: Integer;
  Text: string;
begin
  for Index := 1 to 1000 do
  begin
    Text := IntToStr(Index);
    Text := Text + '!';
  end;
end.
)";

struct TOurs
{
    double StepMs;
    std::string Executable;
};

TOurs StepThroughTheServer(const TExample& AExample)
{
    const TChildWorkbench workbench({.Arguments = {AExample.Project()}});
    TMcpClient client(workbench.Port());
    const auto status = [&] { return TJson::Parse(client.ReadResource("delphi-ide://debugger-status")); };
    client.CallTool("debug_add_breakpoint",
                    TJson::Object({{"fileName", AExample.Program()}, {"lineNumber", BreakpointLine}}));
    client.CallTool("debug_run", R"({"project": "Invoice", "wait_for_window": false})");
    if (!WaitUntil([&] { return status()["state"] == "psStopped"; }))
        throw Exception("The program did not halt");
    // Left in place, the breakpoint would be met again in every round of the loop. The one set in
    // gdb is temporary (-t) for the same reason.
    client.CallTool("debug_remove_all_breakpoints");

    const auto step = [&] {
        if (const auto reply = client.CallTool("debug_step_over"); !reply.Json().Has("currentLine"))
            throw Exception(reply.Text);
    };
    // Braces evaluate from left to right, so the steps are timed first and the path is read while
    // the session still exists. The workbench ends on return.
    return {Bench::MedianMilliseconds(step, Steps), status()["exe"].AsString()};
}

double StepInGdb(const std::string& AExecutable)
{
    TChildProcess gdb(
        {.Program = "gdb", .Arguments = {"--nx", "--quiet", "--interpreter=mi3", AExecutable}, .PipeInput = true});
    // In this interface gdb acknowledges a command before the program halts again, so the wait is
    // for the "*stopped" record. The text starts empty on each call, so an earlier halt isn't
    // taken for the new one.
    const auto untilStopped = [&](const std::string& ACommands) {
        gdb.Write(ACommands);
        for (std::string output; output.find("*stopped") == output.npos;)
            output += gdb.Read(std::chrono::seconds(1)).value().Output;
    };
    untilStopped(fmt::format("-break-insert -t Invoice.dpr:{}\n-exec-run\n", BreakpointLine));
    return Bench::MedianMilliseconds([&] { untilStopped("-exec-next\n"); }, Steps);
}

} // namespace

void Kelm::Bench::RunBenchmark()
{
    const TExample example;
    WriteBytes(example.Program(), Program);
    // Goes first because it yields the executable that gdb then loads.
    const auto ours = StepThroughTheServer(example);
    const auto direct = StepInGdb(ours.Executable);
    const auto label = fmt::format("debug_step_over, median (gdb directly: {:.1f} ms)", direct);
    // The limit moves with gdb's own time: 3 ms there allows 53 ms here.
    Bench::ReportLimit({label, ours.StepMs}, direct + AllowedExtraMs, "ms");
}
