// How the cost of adding a unit, with the repair of the program's clause, grows with the number of entries there.
#include "bench/support/Bench.h"
#include "bench/support/GeneratedUnits.h"
#include "bench/support/ToolCalls.h"
#include "platform/mcp/testing/McpClient.h"
#include "workbench/testing/ChildWorkbench.h"

#include <fmt/format.h>

using namespace Kelm;
using namespace Kelm::Bench;
using namespace Kelm::Testing;

namespace {

/// A program whose clause has the entries, every tenth with a comment line above it, which the repair keeps.
std::string ProgramWith(const std::string& AName, int AEntries)
{
    return fmt::format(
        "program {};\r\n\r\n{{$R *.res}} // the icon\r\n\r\nuses\r\n  SysUtils{};\r\n\r\nbegin\r\nend.\r\n", AName,
        UsesEntries(AEntries, 10));
}

double AddMilliseconds(TMcpClient& AClient, const TScratchFolder& AFolder, int AEntries)
{
    const auto name = fmt::format("Big{}", AEntries);
    const auto program = AFolder.Write(name + "/" + name + ".dpr", ProgramWith(name, AEntries));
    Succeed(AClient, "project_open", TJson::Object({{"path", program}, {"newGroup", false}}));
    int added = 0;
    const auto add = [&] {
        const auto unit = AFolder.Write(fmt::format("{}/Added{}.pas", name, added), "unit Added;\r\nend.\r\n");
        Succeed(AClient, "project_add_file", TJson::Object({{"path", unit}, {"project", name}}));
        ++added;
    };
    return MedianMilliseconds(add, 11);
}

} // namespace

void Kelm::Bench::RunBenchmark()
{
    const TScratchFolder folder;
    const TChildWorkbench workbench;
    TMcpClient client(workbench.Port());
    const TFigure small{"200 entries", AddMilliseconds(client, folder, 200)};
    ReportAtMost({"project_add_file: 2,000 entries", AddMilliseconds(client, folder, 2'000)}, 15, small);
}
