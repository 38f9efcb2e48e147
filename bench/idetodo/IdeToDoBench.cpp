// todo_list over a project of 2,000 units against grep counting the word in the same files.
#include "bench/support/Bench.h"
#include "platform/mcp/testing/McpClient.h"
#include "platform/os/Process.h"
#include "platform/runtime/Text.h"
#include "workbench/testing/ChildWorkbench.h"

#include <fmt/format.h>

using namespace Kelm;
using namespace Kelm::Bench;
using namespace Kelm::Testing;

namespace {

constexpr int Units = 2000;
constexpr int Runs = 11;

std::string UnitSource(int ANumber)
{
    std::string body;
    for (int line = 0; line < 40; ++line)
        body += fmt::format("  Total := Total + {}; // a comment that mentions no to-do\r\n", line);
    return fmt::format("unit Unit{0};\r\n\r\ninterface\r\n\r\n// TODO {1} -oAnna -cBench : Look at unit {0}\r\n"
                       "function Total: Integer;\r\n\r\nimplementation\r\n\r\n{{ DONE : Written }}\r\n"
                       "function Total: Integer;\r\nbegin\r\n  Result := 0;\r\n{2}end;\r\n\r\nend.\r\n",
                       ANumber, ANumber % 5, body);
}

} // namespace

void Kelm::Bench::RunBenchmark()
{
    const TScratchFolder folder;
    TStringArray files;
    std::string uses;
    for (int number = 1; number <= Units; ++number) {
        // The path is kept for grep, while the program's uses clause names the file relative to
        // the same folder.
        files.push_back(folder.Write(fmt::format("Unit{}.pas", number), UnitSource(number)));
        uses += fmt::format("{}  Unit{} in 'Unit{}.pas'", number == 1 ? "" : ",\r\n", number, number);
    }
    const auto program = folder.Write("Big.dpr", "program Big;\r\n\r\nuses\r\n" + uses + ";\r\n\r\nbegin\r\nend.\r\n");

    // Started only after the program and all its units are on disk.
    const TChildWorkbench workbench({.Arguments = {program}});
    TMcpClient client(workbench.Port());
    const auto listed = client.CallTool("todo_list", TJson::Object()).Json();
    // 2 * 2000 = 4000 shows that both items of each unit were found. This first call also stays
    // out of the timing.
    if (listed["totalItems"].AsInt() != 2 * Units)
        throw Exception("todo_list found " + listed["totalItems"].Text() + " items");

    const double tool = MedianMilliseconds([&] { (void)client.CallTool("todo_list", TJson::Object()); }, Runs);
    // One grep process gets every path and counts matching lines per file, so its start is paid
    // once in each run.
    TStringArray arguments{"-c", "TODO"};
    arguments.insert(arguments.end(), files.begin(), files.end());
    const double grep = MedianMilliseconds([&] { (void)RunAndCapture({"grep", arguments}); }, Runs);
    // If grep takes 10 ms, the tool may take 40.
    ReportAtMost({"todo_list over 2,000 units", tool}, 4, {"grep -c TODO on them", grep});
}
