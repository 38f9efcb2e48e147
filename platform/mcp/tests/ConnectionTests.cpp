/*
 * Tests how the server handles connections: where it listens, which HTTP it refuses, its limits on
 * time, memory and connections, and what becomes of running calls when it goes. Tests mostly call
 * Start with the limits they need, then talk through raw bytes or through Client. Where a call
 * must be in progress, they wait for FGate->Waiting to reach the expected number before the next
 * step, and set FGate->Open to let the calls finish.
 */
#include "platform/mcp/tests/ServerFixture.h"

#include <arpa/inet.h>
#include <sys/socket.h>

#include <filesystem>
#include <fstream>
#include <mutex>

namespace Kelm::Testing {
namespace {

using namespace std::chrono_literals;
using McpConnections = TServerFixture;

// Ends after a header line and without the blank line, so that each test can add headers and then
// "\r\n".
const std::string PostHead = "POST /mcp HTTP/1.1\r\nHost: localhost\r\nContent-Type: application/json\r\n";

// Linux lists its IPv6 addresses in this file. When it is missing or empty, the extraction fails
// and the result is false.
bool MachineHasIpv6()
{
    std::string firstAddress;
    return static_cast<bool>(std::ifstream("/proc/net/if_inet6") >> firstAddress);
}

TEST_F(McpConnections, ListensOnLoopbackOnlyAndRestartsAtOnce)
{
    Start();
    const int port = Port();
    EXPECT_THROW(TRawConnection(port, "127.0.0.2"), std::system_error);
    if (MachineHasIpv6()) {
        EXPECT_EQ(TRawConnection(port, "::1").Exchange(FormatRequest("POST", "/mcp", {}, Ping)).Status, 200);
    }

    TMcpHttpServer rival({.Name = "rival"});
    EXPECT_THROW(rival.Start(port, "/mcp"), std::system_error);
    // Cut to 16 bits this would be port 80; it has to be refused, not wrapped around.
    EXPECT_THROW(rival.Start(65536 + 80, "/mcp"), std::system_error);
    EXPECT_FALSE(rival.IsRunning());

    // This client stays connected through the stop, so the restart has to get the port back in
    // spite of it. Its session does not survive: the 404 below shows that.
    const auto connected = Client();
    FServer->Stop();
    EXPECT_THROW(TRawConnection{port}, std::system_error);
    FServer->Start(port, "/mcp");
    EXPECT_EQ(Post(Ping).Status, 200);
    EXPECT_EQ(Post(Ping, {{McpHeader::SessionId, connected.SessionId()}}).Status, 404);
}

TEST(FreePorts, GoToNoOtherProgramWhileOurServerCanListenOnThem)
{
    const int port = FreePort();
    EXPECT_NE(FreePort(), port);
    // What another test's process would do with a port that the system had chosen for it.
    const TFileDescriptor other(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // This socket does not set SO_REUSEADDR, so the reservation alone is enough to make its bind
    // fail.
    EXPECT_NE(bind(other.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    TMcpHttpServer server({.Name = "test"});
    server.Start(port, "/mcp");
    EXPECT_EQ(TRawConnection(port).Exchange(FormatRequest("POST", "/mcp", {}, Ping)).Status, 200);
}

TEST_F(McpConnections, RefusesBadHttpAndGoesOn)
{
    Start();
    const std::string chunked = PostHead + "Transfer-Encoding: chunked\r\n\r\n";
    // The 413 cases announce one byte more than 128 MiB, in decimal and as hexadecimal 8000001,
    // and send none of it. Many small headers must be refused like a huge one: 10,000 of 16 bytes
    // make 160,000 bytes, 12,000 of 6 bytes only 72,000.
    const std::pair<std::string, int> cases[] = {
        {"\x16\x03\x01 no http\r\n\r\n", 400},
        {PostHead + "Content-Length: -1\r\n\r\n", 400},
        {PostHead + "Content-Length: 2\r\nContent-Length: 3\r\n\r\n{}", 400},
        {chunked + "zz\r\n", 400},
        {PostHead + "X: " + std::string(200'000, 'x') + "\r\n\r\n", 431},
        {chunked + "1;" + std::string(200'000, 'x'), 431},
        {FormatRequest("POST", "/mcp", THeaderList(10'000, {"X-Small", "value"}), Ping), 431},
        {FormatRequest("POST", "/mcp", THeaderList(12'000, {"a", "b"}), Ping), 431},
        {PostHead + "Content-Length: 134217729\r\n\r\n", 413},
        {chunked + "8000001\r\n", 413},
        {fmt::format("{}Transfer-Encoding: gzip\r\nContent-Length: {}\r\n\r\n{}", PostHead, sizeof Ping - 1, Ping),
         400},
        {FormatRequest("POST", "/mcpx", {}, Ping), 404},
        {FormatRequest("PUT", "/mcp", {}, Ping), 405},
        {FormatRequest("GET", "/mcp", {}), 405},
        {FormatRequest("POST", "/mcp?x=1", {}, Ping), 200},
    };
    for (const auto& [request, status] : cases)
        EXPECT_EQ(Send(request).Status, status) << request.substr(0, 100);
}

// Where such a body ends cannot be known, so the ping behind it might be body or a new request.
// The server must answer 400 and close; a second answer would mean that it had run the ping.
TEST_F(McpConnections, TakesNoBodyOfUnknownLengthForTheNextRequest)
{
    Start();
    for (const char* coding : {"gzip", "chunked, identity"}) {
        TRawConnection connection(Port());
        connection.Send(PostHead + "Transfer-Encoding: " + coding + "\r\n\r\n" +
                        FormatRequest("POST", "/mcp", {}, Ping));
        EXPECT_EQ(connection.ReadResponse().Status, 400) << coding;
        EXPECT_THROW(connection.ReadResponse(), std::exception) << coding;
    }
}

TEST_F(McpConnections, RefusesAForeignRequestBeforeItsBody)
{
    // With a stall time of 10 seconds, a server that waited for the body first would end in a
    // timeout instead of the 403.
    Start({.Limits = {.StallTime = 10s}, .OnAccess = [](const TMcpHttpRequest&) { return false; }});
    TRawConnection connection(Port());
    connection.Send(PostHead + "Content-Length: 100000000\r\n\r\n{");
    EXPECT_EQ(connection.ReadResponse().Status, 403);
}

TEST_F(McpConnections, ReadsRequestsHoweverTheyAreCutUp)
{
    Start();
    TRawConnection connection(Port());
    const auto request = FormatRequest("POST", "/mcp", {}, Ping);
    const auto expected = connection.Exchange(request).Body;
    EXPECT_EQ(expected, R"({"jsonrpc":"2.0","id":1,"result":{}})");

    for (const char byte : request)
        connection.Send({&byte, 1});
    // Two requests in one piece follow the one sent byte by byte, hence three answers, in order.
    connection.Send(request + request);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(connection.ReadResponse().Body, expected);

    EXPECT_EQ(connection.Exchange(PostHead + "Expect: 100-continue\r\nTransfer-Encoding: chunked\r\n\r\n").Status, 100);
    // The first chunk is "{ " and the second is Ping without its first character. The extra space
    // means nothing in JSON, so the answer must be the same. sizeof counts the terminating zero,
    // hence the 2.
    EXPECT_EQ(connection.Exchange(fmt::format("2\r\n{{ \r\n{:x}\r\n{}\r\n0\r\n\r\n", sizeof Ping - 2, Ping + 1)).Body,
              expected);
}

TEST_F(McpConnections, CarriesLargeBodiesBothWays)
{
    Start();
    const auto arguments = TJson::Object({{"text", std::string(12'000'000, 'x')}});
    EXPECT_TRUE(Client().CallTool("echo", arguments).Json() == arguments);
}

TEST_F(McpConnections, BodiesInFlightShareABoundThatEachFreesWithItsAnswer)
{
    Start({.Limits = {.BodyBytesInFlight = 3000}});
    // Builds a call of exactly ASize bytes; the 4 are the closing quote and three braces.
    const auto call = [](size_t ASize) {
        const std::string head =
            R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"echo","arguments":{"x":")";
        return head + std::string(ASize - head.size() - 4, 'x') + "\"}}}";
    };
    const auto large = FormatRequest("POST", "/mcp", {}, call(2000));
    // Ten bodies of 2000 bytes would exceed the bound of 3000 if an answered request kept its
    // share.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(Send(large).Status, 200);

    TRawConnection holder(Port());
    // Points behind the last header's line break, before the blank line, so that another header
    // can be added.
    const auto headEnd = large.find("\r\n\r\n") + 2;
    EXPECT_EQ(holder.Exchange(large.substr(0, headEnd) + "Expect: 100-continue\r\n\r\n").Status, 100);
    // Sends the body but for its last byte, so the request stays open and holds 2000 bytes.
    // Another 2000 then do not fit, whether announced by length or as chunk 7d0, but 900 do.
    holder.Send(large.substr(headEnd + 2, large.size() - headEnd - 3));
    EXPECT_EQ(Send(large).Status, 503);
    EXPECT_EQ(Send(PostHead + "Transfer-Encoding: chunked\r\n\r\n7d0\r\n" + std::string(2000, 'x')).Status, 503);
    EXPECT_EQ(Send(FormatRequest("POST", "/mcp", {}, call(900))).Status, 200);

    holder.Send(large.substr(large.size() - 1));
    EXPECT_EQ(holder.ReadResponse().Status, 200);
    EXPECT_EQ(Send(large).Status, 200);
}

TEST_F(McpConnections, DropsClientsThatStall)
{
    Start({.Limits = {.StallTime = 20ms}});
    EXPECT_EQ(Send(PostHead + "Content-Length: 9\r\n\r\n{").Status, 408);
    Start({.Limits = {.IdleTime = 20ms}});
    TRawConnection(Port()).WaitUntilClosed();
}

TEST_F(McpConnections, ReadsOnlyForAMomentWhatFollowsARefusal)
{
    Start({.Limits = {.BodyBytes = 10, .DrainTime = 50ms}});
    TRawConnection connection(Port());
    connection.Send(PostHead + "Content-Length: 100000000\r\n\r\n");
    EXPECT_EQ(connection.ReadResponse().Status, 413);
    const auto cutOff = [&] {
        const auto deadline = std::chrono::steady_clock::now() + 1min;
        try {
            // Sending fails once the server has closed the connection. If it went on reading, the
            // loop would end at the deadline and return false.
            while (std::chrono::steady_clock::now() < deadline)
                connection.Send(std::string(64 * 1024, 'x'));
        } catch (const std::system_error&) {
            return true;
        }
        return false;
    };
    EXPECT_TRUE(cutOff()) << "the server went on reading";
}

TEST_F(McpConnections, ReportsAClientThatVanishesBeforeItsAnswer)
{
    const auto ended = std::make_shared<std::atomic<int>>();
    Start({.OnConnectionEnded = [ended](const std::string&) { ++*ended; }});
    // The pending call is a temporary, so its connection closes at the end of this statement,
    // before anybody reads the large answer.
    Client().StartTool("echo", TJson::Object({{"text", std::string(12'000'000, 'x')}}));
    EXPECT_TRUE(WaitUntil([&] { return *ended == 1; }));
}

TEST_F(McpConnections, WaitingCallsAndOpenStreamsStarveNobody)
{
    Start();
    auto client = Client();
    std::vector<TPendingCall> calls;
    std::vector<TNotificationStream> streams;
    for (int i = 0; i < 100; ++i) {
        calls.push_back(client.StartTool("wait"));
        streams.push_back(client.Listen());
    }
    ASSERT_TRUE(WaitUntil([&] { return FGate->Waiting == 100; }));
    // Gets its answer only if the 100 calls and 100 streams do not use up what serves a new
    // connection.
    EXPECT_EQ(Client().CallTool("echo").Text, "{}");

    FGate->Open = true;
    for (auto& call : calls)
        EXPECT_EQ(call.AwaitTool().Text, "true");
}

TEST_F(McpConnections, AtTheLimitIdleConnectionsYieldAndBusyOnesDoNot)
{
    Start({.Limits = {.Connections = 2}});
    const auto wait =
        FormatRequest("POST", "/mcp", {}, R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"wait"}})");
    TRawConnection idle(Port()), first(Port()), second(Port());
    // Three connections exceed the limit of two, and the one that has been idle longest must go.
    // Once the other two have running calls, nobody can yield and a newcomer gets 503.
    idle.WaitUntilClosed();
    first.Send(wait);
    second.Send(wait);
    ASSERT_TRUE(WaitUntil([&] { return FGate->Waiting == 2; }));
    EXPECT_EQ(Post(Ping).Status, 503);
}

/// Ends slowly, as the thread state of a client library does.
struct TSlowThreadState
{
    ~TSlowThreadState() { std::this_thread::sleep_for(100ms); }
};

TEST_F(McpConnections, AStoppedServerHasEndedTheThreadsOfIdleConnections)
{
    Start();
    std::mutex lock;
    std::vector<std::string> threads;
    FServer->Catalog().AddTool({{.Name = "thread"}, [&](const auto&, const auto&) {
                                    // Built on the thread that runs the call, it delays that
                                    // thread's end by 100 ms, so a server that did not wait for
                                    // its threads would be caught.
                                    thread_local TSlowThreadState state;
                                    const std::lock_guard guard(lock);
                                    // Linux keeps this directory for as long as the thread exists.
                                    threads.push_back(fmt::format("/proc/self/task/{}", gettid()));
                                    return TMcpToolAnswer{std::string("noted")};
                                }});
    auto keptOpen = Client();
    keptOpen.CallTool("thread");
    Client().CallTool("thread");
    FServer.reset();
    // Had they ended later, they could have run their thread-local destructors beside the exit handlers.
    ASSERT_EQ(threads.size(), 2u);
    for (const auto& thread : threads)
        EXPECT_FALSE(std::filesystem::exists(thread)) << thread;
}

TEST_F(McpConnections, ARunningCallOutlivesTheServerAndStillAnswers)
{
    Start();
    auto call = Client().StartTool("wait");
    ASSERT_TRUE(WaitUntil([&] { return FGate->Waiting == 1; }));
    FServer.reset();

    FGate->Open = true;
    EXPECT_EQ(call.AwaitTool().Text, "true");
    // The tools hold copies of the gate, so a count of one means that all of them have been
    // destroyed.
    EXPECT_EQ(FGate.use_count(), 1) << "the tools go with the last request";
}

TEST_F(McpConnections, ALargeAnswerOfACallThatOutlivesTheServerArrivesWhole)
{
    Start();
    const std::string large(12'000'000, 'x');
    // Captured by value, since the handler is still running after the server has been reset.
    FServer->Catalog().AddTool({{.Name = "large"}, [gate = FGate, large](const auto&, const auto&) {
                                    ++gate->Waiting;
                                    EXPECT_TRUE(WaitUntil([&] { return gate->Open.load(); }));
                                    return TMcpToolAnswer{large};
                                }});
    auto call = Client().StartTool("large");
    ASSERT_TRUE(WaitUntil([&] { return FGate->Waiting == 1; }));
    FServer.reset();

    FGate->Open = true;
    EXPECT_EQ(call.AwaitTool().Text.size(), large.size());
}

} // namespace
} // namespace Kelm::Testing
