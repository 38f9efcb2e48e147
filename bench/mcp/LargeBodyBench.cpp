// What large request bodies cost the headless workbench: its peak memory while it reads and answers them, one and
// three at once, and what stays once they are answered. Of three, one finds no room: they would take more than the
// bound on bodies in flight.
#include "bench/support/Bench.h"
#include "platform/mcp/testing/McpClient.h"
#include "platform/runtime/Text.h"
#include "workbench/testing/ChildWorkbench.h"

#include <fmt/format.h>

#include <future>

using namespace Kelm;
using namespace Kelm::Bench;
using namespace Kelm::Testing;

namespace {

constexpr size_t BodyMiB = 100;

double PeakResidentMiB(int AProcessId)
{
    const auto status = ReadBytes(fmt::format("/proc/{}/status", AProcessId));
    const auto line = status.substr(status.find("VmHWM:") + 6);
    return std::stod(line) / 1024;
}

void ResetPeak(int AProcessId)
{
    WriteBytes(fmt::format("/proc/{}/clear_refs", AProcessId), "5");
}

// The tool refuses the filler, after the server has read, parsed and handed on all of it. False when the server had no
// room for the body.
bool SendLargeCall(int APort)
{
    const auto arguments = TJson::Object({{"filler", std::string(BodyMiB << 20, 'x')}});
    try {
        TMcpClient(APort).CallTool("ide_list_dialogs", arguments);
        return true;
    } catch (const std::exception& error) {
        if (!Contains(error.what(), "HTTP 503"))
            throw;
        return false;
    }
}

double PeakOf(const TChildWorkbench& AWorkbench, int ACount)
{
    ResetPeak(AWorkbench.ProcessId());
    std::vector<std::future<bool>> calls;
    for (int i = 0; i < ACount; ++i)
        calls.push_back(std::async(std::launch::async, [&] { return SendLargeCall(AWorkbench.Port()); }));
    const auto answered = std::ranges::count_if(calls, [](auto& ACall) { return ACall.get(); });
    fmt::print("{} of {} bodies at once were taken, the others refused for want of room\n", answered, ACount);
    return PeakResidentMiB(AWorkbench.ProcessId());
}

} // namespace

void Kelm::Bench::RunBenchmark()
{
    const TChildWorkbench workbench;
    const double idle = ResidentMiB(workbench.ProcessId());
    ReportLimit({fmt::format("Workbench: peak memory for one {} MiB body", BodyMiB), PeakOf(workbench, 1) - idle},
                3.5 * BodyMiB, "MiB");
    ReportLimit(
        {fmt::format("Workbench: peak memory for three {} MiB bodies at once", BodyMiB), PeakOf(workbench, 3) - idle},
        7 * BodyMiB, "MiB");
    ReportLimit({"Workbench: memory kept after them", ResidentMiB(workbench.ProcessId()) - idle}, 10, "MiB");
}
