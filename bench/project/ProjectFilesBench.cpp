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

/// A program of its own, opened, to which each call adds a new unit.
class TProgramAdds
{
public:
    TProgramAdds(TMcpClient& AClient, const TScratchFolder& AFolder, int AEntries)
        : FClient(AClient), FFolder(AFolder), FName(fmt::format("Big{}", AEntries))
    {
        const auto program = AFolder.Write(FName + "/" + FName + ".dpr", ProgramWith(FName, AEntries));
        Succeed(AClient, "project_open", TJson::Object({{"path", program}, {"newGroup", false}}));
    }

    void Add()
    {
        const auto unit = FFolder.Write(fmt::format("{}/Added{}.pas", FName, FAdded++), "unit Added;\r\nend.\r\n");
        Succeed(FClient, "project_add_file", TJson::Object({{"path", unit}, {"project", FName}}));
    }

private:
    TMcpClient& FClient;
    const TScratchFolder& FFolder;
    std::string FName;
    int FAdded = 0;
};

} // namespace

void Kelm::Bench::RunBenchmark()
{
    const TScratchFolder folder;
    const TChildWorkbench workbench;
    TMcpClient client(workbench.Port());
    TProgramAdds small(client, folder, 200);
    TProgramAdds large(client, folder, 2'000);
    // In turns, so that a machine whose load changes meanwhile slows both alike.
    const auto [smallAdd, largeAdd] = MedianMillisecondsInTurns([&] { small.Add(); }, [&] { large.Add(); }, 11);
    ReportAtMost({"project_add_file: 2,000 entries", largeAdd}, 15, {"200 entries", smallAdd});
}
