// What project_compile adds to the compiler's own time, in the whole headless workbench.
#include "bench/support/Bench.h"
#include "platform/mcp/testing/McpClient.h"
#include "platform/os/CommandLine.h"
#include "platform/os/Path.h"
#include "platform/runtime/Text.h"
#include "workbench/testing/ChildWorkbench.h"

#include <fmt/format.h>

using namespace Kelm;
using namespace Kelm::Bench;
using namespace Kelm::Testing;

namespace {

constexpr int Runs = 15;

// Throws when the compiler reports failure, so that a run that breaks off early is never timed as
// a fast one.
void Compile(TMcpClient& AClient, const TJson& AArguments)
{
    const auto reply = AClient.CallTool("project_compile", AArguments);
    if (!reply.Json()["success"].AsBool())
        throw Exception(reply.Text);
}

/// The second line of the build log is the command that the IDE ran.
TProcessOptions LastCompilerCommand(TMcpClient& AClient, const std::string& AFolder)
{
    const auto log = AClient.CallTool("project_get_build_log", R"({"maxLines":0})").Json()["content"].AsString();
    // A log with fewer than two lines makes at() throw here, and an empty command does so below,
    // before anything is run.
    const auto words = SplitCommandLine(SplitLines(log).at(1));
    // The first word is the program and the others its arguments. The folder is where it runs, so
    // relative paths in the command still resolve.
    return {words.at(0), {words.begin() + 1, words.end()}, AFolder};
}

void RunDirectly(const TProcessOptions& ACommand)
{
    if (const auto result = RunAndCapture(ACommand); !result.Succeeded())
        throw Exception(result.Output);
}

} // namespace

void Kelm::Bench::RunBenchmark()
{
    const TExample example;
    const TChildWorkbench workbench({.Arguments = {example.Group()}});
    TMcpClient client(workbench.Port());

    for (const auto* platform : {"Linux64", "Win64"})
        for (const auto* mode : {"make", "build"}) {
            // The same arguments serve the untimed call and the timed ones, so each platform and
            // mode is warmed up by itself.
            const auto arguments = TJson::Object({{"project", "Invoice"}, {"platform", platform}, {"mode", mode}});
            // The first build of a platform prepares its runtime units.
            Compile(client, arguments);
            const double tool = MedianMilliseconds([&] { Compile(client, arguments); }, Runs);
            // Has to follow the timed calls and precede the next combination, since the log is
            // that of the latest build.
            const auto command = LastCompilerCommand(client, ExtractFileDir(example.Project()));
            const double direct = MedianMilliseconds([&] { RunDirectly(command); }, Runs);
            const auto label =
                fmt::format("project_compile, {} {}: on top of the compiler's {:.0f} ms", platform, mode, direct);
            // Only the difference is limited: 640 ms through the tool and 600 ms directly count as
            // 40 ms.
            ReportLimit({label, tool - direct}, 100, "ms");
        }
}
