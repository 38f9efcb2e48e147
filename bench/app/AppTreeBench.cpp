// The control tree of a window of 1,500 elements through app_get_ui_tree, beside python3-pyatspi walking the same
// elements on the same bus.
#include "bench/support/Bench.h"
#include "platform/mcp/testing/McpClient.h"
#include "platform/os/Process.h"
#include "platform/runtime/Text.h"
#include "platform/x11/testing/TestDesktop.h"
#include "workbench/testing/ChildWorkbench.h"

#include <fmt/format.h>

#include <filesystem>

using namespace Kelm;
using namespace Kelm::Testing;

namespace {

constexpr int Elements = 1500;
/// The window, its seven controls beside the list, and the list itself.
constexpr int Controls = 9;
// An odd number, so that the script's times[len // 2] is the true middle: the third of five.
constexpr int Runs = 5;
// A walk of 20 ms by pyatspi allows the tool 30 ms.
constexpr double AllowedFactor = 1.5;

/// Finds the program's window as the tool does, then times the walk alone and prints its milliseconds.
constexpr char Walk[] = R"(
import sys, time, pyatspi
pid, title = int(sys.argv[1]), sys.argv[2]
app = next(a for a in pyatspi.Registry.getDesktop(0) if a.get_process_id() == pid)
window = next(w for w in app if w.name == title)
def visit(node, depth):
    count = 1
    node.name; node.getRole(); node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS); node.getState()
    if depth < 6:
        for child in node:
            count += visit(child, depth + 1)
    return count
times = []
for run in range(int(sys.argv[3])):
    start = time.perf_counter()
    count = visit(window, 0)
    times.append((time.perf_counter() - start) * 1000)
times.sort()
print(count, times[len(times) // 2])
)";

// Counts the node itself and then everything below it, so a window with two childless controls
// gives 3.
int CountNodes(const TJson& ANode)
{
    int count = 1;
    for (const auto& child : ANode["children"].Items())
        count += CountNodes(child);
    return count;
}

} // namespace

void Kelm::Bench::RunBenchmark()
{
    const TTestDesktop desktop;
    const TExample example;
    WriteBytes(example.Program(), ReadBytes(SourcePath("mcp/tools/app/tests/fixtures/Widgets.pas")));
    // Copying a file creates no missing folders, so the folder is made first. The library has to
    // be in place before debug_run starts the program.
    std::filesystem::create_directories(example.Path("Invoice/Linux64/Debug"));
    std::filesystem::copy_file(BinPath("../tests/FixtureWidgets.so"),
                               example.Path("Invoice/Linux64/Debug/FixtureWidgets.so"));
    // The workbench and the Python script get the same desktop environment, which puts both on one
    // display and one accessibility bus.
    const TChildWorkbench workbench(
        {.Arguments = {example.Group()}, .Environment = desktop.Environment(), .OnScreen = true});
    TMcpClient client(workbench.Port());
    // The parameter is 1500 - 9 = 1491, the list's share, so that the whole tree comes to 1500
    // elements.
    const auto run = client.CallTool(
        "debug_run", TJson::Object({{"project", "Invoice"}, {"parameters", std::to_string(Elements - Controls)}}));
    const auto pid = run.Json()["pid"].AsInt64();
    if (!pid)
        throw Exception("the program did not start: " + run.Text);

    // Kept outside the lambda because the wait, the error text and the timed calls all use it.
    int count = 0;
    const auto tree = [&] {
        const auto reply = client.CallTool("app_get_ui_tree");
        count = CountNodes(reply.Json()["tree"]);
    };
    // The comma fetches a new tree before each comparison. Waiting for the full count keeps a
    // window that is still filling out of the timing.
    if (!WaitUntil([&] { return tree(), count == Elements; }))
        throw Exception(fmt::format("the tree has {} elements, not {}", count, Elements));
    // Each timed call covers the request, the parsing of the reply and the count over it.
    const double ours = Bench::MedianMilliseconds(tree, Runs);

    // After -c the script's own arguments begin at sys.argv[1]: process, window title, runs.
    // Python's start and the search for the window fall outside the times it prints.
    const auto walk = RunAndCapture({.Program = "/usr/bin/python3",
                                     .Arguments = {"-c", Walk, std::to_string(pid), "Widgets", std::to_string(Runs)},
                                     .Environment = desktop.Environment()},
                                    {.Timeout = std::chrono::minutes(5)});
    const auto figures = Split(Trim(walk.Output), ' ');
    // The script prints its count and its median, such as "1500 12.3". The count must match as
    // well, or the two times would stand for different amounts of work.
    if (!walk.Succeeded() || figures.size() != 2 || figures[0] != std::to_string(Elements))
        throw Exception("pyatspi did not walk the tree: " + walk.Output + walk.Errors);
    const double theirs = std::stod(figures[1]);
    Bench::ReportAtMost({fmt::format("app_get_ui_tree of {} elements, median", Elements), ours}, AllowedFactor,
                        {"python3-pyatspi walking them", theirs});
}
