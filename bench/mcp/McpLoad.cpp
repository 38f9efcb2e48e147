/*
 * Keeps a tool busy over raw connections, each on a thread of its own, and derives speed from the
 * time of every call. A predicate, given the calls made so far on its connection, decides whether
 * another follows: a deadline when measuring, a count when only load is wanted. Both ways meet in
 * CallWhile, which gathers the times of all connections, so the number of times is also the number
 * of calls.
 */
#include "bench/mcp/McpLoad.h"

#include "bench/support/Bench.h"
#include "platform/mcp/testing/ServerProcess.h"
#include "tests/support/TestSupport.h"

#include <future>

namespace Kelm::Bench {
namespace {

using namespace std::chrono_literals;
using TClock = std::chrono::steady_clock;
using TMicroseconds = std::vector<double>;
using TGoesOn = std::function<bool(std::size_t ACallsMade)>;

constexpr int ManyConnections = 8;
constexpr auto WarmUpTime = 3s; // The yardstick's compiler needs it.
constexpr auto MeasuringTime = 3s;

// The request is formatted once and the answer only searched, so that the server is measured and not this client.
TMicroseconds CallOnOneConnection(int APort, const TToolCall& ACall, const TGoesOn& AGoesOn)
{
    const auto request = Testing::TMcpClient(APort).FormatCall(
        "tools/call", TJson::Object({{"name", ACall.Name}, {"arguments", ACall.Arguments.Value}}));
    Testing::TRawConnection connection(APort);
    TMicroseconds times;
    while (AGoesOn(times.size())) {
        const auto start = TClock::now();
        const auto answer = connection.Exchange(request).Body;
        // The clock is read before the answer is searched, so the check below does not count
        // towards the call's time.
        times.push_back(std::chrono::duration<double, std::micro>(TClock::now() - start).count());
        // A tool that fails still answers, with isError set, while a protocol error has no
        // content. Either one ends the run.
        if (answer.find("\"content\"") == std::string::npos || answer.find("\"isError\":true") != std::string::npos)
            throw Exception(ACall.Name + " failed: " + answer);
    }
    return times;
}

TMicroseconds CallWhile(int APort, const TToolCall& ACall, int AConnections, const TGoesOn& AGoesOn)
{
    std::vector<std::future<TMicroseconds>> callers;
    for (int i = 0; i < AConnections; ++i)
        callers.push_back(std::async(std::launch::async, CallOnOneConnection, APort, ACall, AGoesOn));
    TMicroseconds all;
    // get() rethrows what a caller threw. The futures left over then wait for their threads in
    // their destructors, so no caller outlives this function.
    for (auto& caller : callers)
        std::ranges::copy(caller.get(), std::back_inserter(all));
    return all;
}

TMicroseconds CallFor(int APort, const TToolCall& ACall, int AConnections, TClock::duration ATime)
{
    // The deadline is fixed once, when the lambda is made, and shared by all connections. A call
    // begun before it is finished and counted.
    return CallWhile(APort, ACall, AConnections, [end = TClock::now() + ATime](auto) { return TClock::now() < end; });
}

} // namespace

TToolCall EchoCall()
{
    return {"echo", R"({"text": "The quick brown fox jumps over the lazy dog."})"};
}

void CallRepeatedly(int APort, const TToolCall& ACall, int AConnections, int ACalls)
{
    // Whole division: 200,000 calls over 8 connections make 25,000 on each.
    const auto each = static_cast<std::size_t>(ACalls / AConnections);
    CallWhile(APort, ACall, AConnections, [each](std::size_t AMade) { return AMade < each; });
}

TToolSpeed MeasureTool(int APort, const TToolCall& ACall)
{
    CallFor(APort, ACall, ManyConnections, WarmUpTime);
    const auto calls = static_cast<double>(CallFor(APort, ACall, ManyConnections, MeasuringTime).size());
    // The constant is in seconds, so count() gives 3, and 30,000 calls become 10,000 per second.
    // In another unit, the rate would be wrong. The median comes from one connection, where no
    // call waits behind another of ours.
    return {calls / static_cast<double>(MeasuringTime.count()), Median(CallFor(APort, ACall, 1, MeasuringTime))};
}

TYardstick MeasureSdkEcho()
{
    const Testing::TServerProcess server(Testing::NodeProgram(),
                                         {Testing::SourcePath("tests/peers/sdk-echo-server.mjs")});
    // Taken before the first call, as the load would raise it.
    const double idle = ResidentMiB(server.Id());
    return {MeasureTool(server.Port(), EchoCall()), idle};
}

} // namespace Kelm::Bench
