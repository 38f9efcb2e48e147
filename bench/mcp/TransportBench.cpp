// An echo tool behind the transport module against the same tool on the official SDK's server.
#include "bench/mcp/McpLoad.h"
#include "bench/support/Bench.h"
#include "platform/mcp/testing/ServerProcess.h"
#include "tests/support/TestSupport.h"

void Kelm::Bench::RunBenchmark()
{
    using namespace Kelm::Bench;
    const auto sdk = MeasureSdkEcho().Speed;

    const Kelm::Testing::TServerProcess server(Kelm::Testing::BinPath("../tests/McpSampleServer"));
    const auto ours = MeasureTool(server.Port(), EchoCall());
    ReportAtLeast({"MCP echo, 8 connections", ours.CallsPerSecond}, 5, {"SDK server", sdk.CallsPerSecond}, "calls/s");
    ReportAtMost({"MCP echo, median on 1 connection", ours.MedianMicroseconds}, 1.0 / 3,
                 {"SDK server", sdk.MedianMicroseconds}, "us");

    // The allowance is for thread stacks and the allocator; a leak of 3 bytes a call would exceed it.
    const double before = ResidentMiB(server.Id());
    CallRepeatedly(server.Port(), EchoCall(), 8, 200'000);
    ReportLimit({"MCP memory growth over 200,000 calls", ResidentMiB(server.Id()) - before}, 0.5, "MiB");
}
