// The whole headless workbench, with every plug-in, against the official SDK's echo server.
#include "bench/mcp/McpLoad.h"
#include "bench/support/Bench.h"
#include "platform/mcp/testing/ServerProcess.h"
#include "platform/os/FileWrite.h"
#include "platform/runtime/Text.h"
#include "platform/x11/testing/TestDesktop.h"
#include "workbench/testing/ChildWorkbench.h"

#include <fmt/format.h>

#include <list>
#include <thread>
#include <unistd.h>

using namespace Kelm;
using namespace Kelm::Bench;
using namespace Kelm::Testing;
using namespace std::chrono_literals;

namespace {

/// It needs no IDE, but passes through the whole dispatcher and both logs.
const TToolCall ListDialogs{"ide_list_dialogs"};

/// The time that stopping takes is left out.
template <typename TServer, typename... TArguments>
double StartToFirstAnswer(const TToolCall& ACall, const TArguments&... AArguments)
{
    std::list<TServer> servers;
    return MedianMilliseconds(
        [&] { TMcpClient(servers.emplace_back(AArguments...).Port()).CallTool(ACall.Name, ACall.Arguments); });
}

double CpuSeconds(int AProcessId)
{
    const auto status = ReadBytes(fmt::format("/proc/{}/stat", AProcessId));
    const auto fields = Split(status.substr(status.rfind(')') + 2), ' ');
    constexpr size_t UserTicks = 11, SystemTicks = 12;
    return (std::stod(fields[UserTicks]) + std::stod(fields[SystemTicks])) / sysconf(_SC_CLK_TCK);
}

double IdleCpuPercent(int AProcessId)
{
    constexpr auto span = 5s;
    const double before = CpuSeconds(AProcessId);
    std::this_thread::sleep_for(span);
    return (CpuSeconds(AProcessId) - before) * 100 / span.count();
}

} // namespace

void Kelm::Bench::RunBenchmark()
{
    const TScratchFolder user;
    CopyTree(SourcePath("mcp/ref"), user.Path("ProgramData/Quarnel Systems/Corvane/ref"));
    const TChildOptions options{.UserFolder = user.Path()};

    const TStringArray sdkArguments{SourcePath("tests/peers/sdk-echo-server.mjs")};
    ReportAtMost({"Workbench: start to first answer", StartToFirstAnswer<TChildWorkbench>(ListDialogs, options)}, 1,
                 {"SDK server", StartToFirstAnswer<TServerProcess>(EchoCall(), NodeProgram(), sdkArguments)});

    const auto sdk = MeasureSdkEcho();
    const TChildWorkbench workbench(options);
    ReportLimit({"Workbench: idle CPU", IdleCpuPercent(workbench.ProcessId())}, 1, "%");
    ReportLimit({"Workbench: idle memory", ResidentMiB(workbench.ProcessId())}, 80, "MiB");
    // On a desktop, and on one whose accessibility bus is on, where the toolkit offers every window there as well.
    for (const bool accessibility : {false, true}) {
        const TTestDesktop desktop({.Accessibility = accessibility});
        const TScratchFolder onScreenUser;
        const TChildWorkbench onScreen(
            {.Environment = desktop.Environment(), .UserFolder = onScreenUser.Path(), .OnScreen = true});
        const std::string where = accessibility ? "on the accessibility bus" : "on a desktop";
        // Once shown, the windows are drawn and, on the bus, the registry reads what the program offers.
        std::this_thread::sleep_for(5s);
        ReportLimit({"Workbench " + where + ": idle CPU", IdleCpuPercent(onScreen.ProcessId())}, 1, "%");
        ReportLimit({"Workbench " + where + ": idle memory", ResidentMiB(onScreen.ProcessId())}, 80, "MiB");
    }
    ReportAtLeast({"Workbench: a tool through the dispatcher, 8 connections",
                   MeasureTool(workbench.Port(), ListDialogs).CallsPerSecond},
                  5, {"SDK server", sdk.Speed.CallsPerSecond}, "calls/s");

    // The first round fills the message view up to its bound.
    CallRepeatedly(workbench.Port(), ListDialogs, 8, 200'000);
    const double before = ResidentMiB(workbench.ProcessId());
    CallRepeatedly(workbench.Port(), ListDialogs, 8, 200'000);
    ReportLimit({"Workbench: memory growth over 200,000 calls", ResidentMiB(workbench.ProcessId()) - before}, 1, "MiB");
}
