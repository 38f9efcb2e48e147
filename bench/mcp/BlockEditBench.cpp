// How the cost of a block edit, through HTTP, grows with the length of the file.
#include "bench/support/Bench.h"
#include "bench/support/ToolCalls.h"
#include "platform/mcp/testing/McpClient.h"
#include "workbench/testing/ChildWorkbench.h"

#include <fmt/format.h>

using namespace Kelm;
using namespace Kelm::Bench;
using namespace Kelm::Testing;

namespace {

// Six digits keep all lines equally long and different from each other, so the text of a line
// names one place in the file, up to the 200,000 lines used here.
std::string SourceLine(int ANumber)
{
    return fmt::format("  Total := Total + Price({:06});\r\n", ANumber);
}

double EditMilliseconds(TMcpClient& AClient, const TScratchFolder& AFolder, int ALines)
{
    std::string source;
    for (int line = 0; line < ALines; ++line)
        source += SourceLine(line);
    const auto file = AFolder.Write(fmt::format("Lines{}.pas", ALines), source);
    Succeed(AClient, "editor_open_file", TJson::Object({{"fileName", file}}));
    Succeed(AClient, "editor_get_lines_range", TJson::Object({{"file", file}, {"endLine", 1}}));
    // Starts in the middle and moves on a line with each run, as the line before is already
    // replaced: of 2,000 lines, the first edit takes Price(001000), the next Price(001001).
    // Writing, opening and the first read stay outside the timing.
    int line = ALines / 2;
    const auto edit = [&] {
        Succeed(AClient, "editor_replace_block",
                TJson::Object({{"file", file}, {"oldText", SourceLine(line++)}, {"newText", "  First;\n  Second;"}}));
    };
    return MedianMilliseconds(edit, 21);
}

} // namespace

void Kelm::Bench::RunBenchmark()
{
    const TScratchFolder folder;
    const TChildWorkbench workbench;
    TMcpClient client(workbench.Port());
    const TFigure small{"2,000 lines", EditMilliseconds(client, folder, 2'000)};
    const TFigure medium{"Block edit: 20,000 lines", EditMilliseconds(client, folder, 20'000)};
    const TFigure large{"Block edit: 200,000 lines", EditMilliseconds(client, folder, 200'000)};
    // Each file is ten times as long as the one before. A factor of 15 leaves room above linear
    // growth, while quadratic growth would come near 100.
    ReportAtMost(medium, 15, small);
    ReportAtMost(large, 15, medium);
}
