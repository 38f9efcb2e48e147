/*
 * Checks which listening streams a server's broadcast reaches, what a client can decline, and how
 * a stream ends. A test starts the fixture's server, opens streams with `Listen`, broadcasts, and
 * then reads with `Next`, where a null message means that the stream has ended. Clients of the
 * default version choose what they hear by requests on their session, those of the stateless
 * version by what they pass to `Listen`. To show that a message was held back, a test sends one
 * after it that must arrive, or ends the stream and compares all that it held.
 */
#include "platform/mcp/tests/ServerFixture.h"

namespace Kelm::Testing {
namespace {

constexpr char Updated[] = "notifications/resources/updated";

class McpStreams : public TServerFixture
{
protected:
    void Broadcast(std::string_view AMethod, const TJsonArgument& AParams = TJson())
    {
        FServer->Broadcast(AMethod, AParams.Value);
    }

    // Reads up to the null message that marks the end, so something must end the stream, such as
    // `Stop` or a limit; on a stream that stays open the loop has no other way out.
    static std::vector<std::string> Transcript(TNotificationStream& AStream)
    {
        std::vector<std::string> messages;
        for (auto message = AStream.Next(); !message.IsNull(); message = AStream.Next())
            messages.push_back(message.ToString());
        return messages;
    }
};

TEST_F(McpStreams, ABroadcastReachesOneStreamOfEachSession)
{
    Start();
    auto client = Client();
    auto older = client.Listen();
    // The same session as `older`: the newer stream gets the broadcast and the older one nothing,
    // so the client does not hear it twice.
    auto newer = client.Listen();
    auto other = Client().Listen();
    Broadcast("note");
    // Stopping ends the streams, which lets `Transcript` finish; what was broadcast before is
    // still delivered.
    FServer->Stop();

    const auto theNote = testing::ElementsAre(R"({"jsonrpc":"2.0","method":"note"})");
    EXPECT_THAT(Transcript(older), testing::IsEmpty());
    EXPECT_THAT(Transcript(newer), theNote);
    EXPECT_THAT(Transcript(other), theNote);
}

TEST_F(McpStreams, ASessionCanDeclineLogLevelsAndResources)
{
    Start();
    auto client = Client();
    auto stream = client.Listen();
    client.Request("logging/setLevel", R"({"level":"warning"})");
    client.Request("resources/unsubscribe", R"({"uri":"x://a"})");

    // The two declined messages go first. Had either got through, `Next` would return it in place
    // of the warning.
    Broadcast("notifications/message", R"({"level":"info"})");
    Broadcast(Updated, R"({"uri":"x://a"})");
    Broadcast("notifications/message", R"({"level":"warning"})");
    EXPECT_EQ(stream.Next()["params"]["level"], "warning");

    client.Request("resources/subscribe", R"({"uri":"x://a"})");
    Broadcast(Updated, R"({"uri":"x://a"})");
    EXPECT_EQ(stream.Next()["params"]["uri"], "x://a");

    // Deleting the session ends its stream while the server runs on.
    Send(FormatRequest("DELETE", "/mcp", {{McpHeader::SessionId, client.SessionId()}}));
    EXPECT_TRUE(stream.Next().IsNull());
}

TEST_F(McpStreams, ASessionThatDeclinesMoreResourcesThanItMayIsToldSo)
{
    Start({.Limits = {.UnsubscribedResources = 2}});
    auto client = Client();
    auto stream = client.Listen();
    const auto unsubscribe = [&](std::string_view AUri) {
        return client.Request("resources/unsubscribe", TJson::Object({{"uri", AUri}}));
    };
    for (const auto* uri : {"x://a", "x://b", "x://a"})
        EXPECT_EQ(unsubscribe(uri).ErrorCode(), 0) << uri;

    const auto refused = unsubscribe("x://c");
    EXPECT_EQ(refused.ErrorCode(), -32602);
    EXPECT_THAT(refused.ErrorMessage(), testing::HasSubstr("subscribe to one of them again first"));
    Broadcast(Updated, R"({"uri":"x://c"})");
    EXPECT_EQ(stream.Next()["params"]["uri"], "x://c") << "it still hears of the resource";

    client.Request("resources/subscribe", R"({"uri":"x://b"})");
    EXPECT_EQ(unsubscribe("x://c").ErrorCode(), 0);
}

TEST_F(McpStreams, ASubscriptionCarriesOnlyWhatItAskedForAndEndsWithAResult)
{
    Start();
    auto stream =
        Client(McpStatelessVersion)
            .Listen(R"({"promptsListChanged":true,"resourcesListChanged":true,"resourceSubscriptions":["x://a"]})");
    // The first three were not asked for: a change of the tools, a log message and another
    // resource. The last two must arrive in the order sent.
    Broadcast("notifications/tools/list_changed");
    Broadcast("notifications/message", R"({"level":"error"})");
    Broadcast(Updated, R"({"uri":"x://b"})");
    Broadcast(Updated, R"({"uri":"x://a"})");
    Broadcast("notifications/resources/list_changed");
    FServer->Stop();

    const std::string start = R"({"jsonrpc":"2.0","method":"notifications/)";
    // The id is that of the `Listen` request, which the final result answers under the same 2. The
    // three braces close `_meta`, then `params` or `result`, then the message, so this ending fits
    // all four messages.
    const std::string id = R"("io.modelcontextprotocol/subscriptionId":2}}})";
    EXPECT_THAT(
        Transcript(stream),
        testing::ElementsAre(start +
                                 R"(subscriptions/acknowledged","params":{"notifications":)"
                                 R"({"resourcesListChanged":true,"resourceSubscriptions":["x://a"]},"_meta":{)" +
                                 id,
                             start + R"(resources/updated","params":{"uri":"x://a","_meta":{)" + id,
                             start + R"(resources/list_changed","params":{"_meta":{)" + id,
                             R"({"jsonrpc":"2.0","id":2,"result":{"resultType":"complete","_meta":{)"
                             R"("io.modelcontextprotocol/serverInfo":{"name":"test","version":"1.2"},)" +
                                 id));
}

TEST_F(McpStreams, AStreamThatIsBehindWhenTheServerStopsStillDeliversItsBacklog)
{
    // 40 messages of some 500,000 bytes make about 20,000,000, well below this limit, so the
    // unread stream is not cut off for its backlog.
    Start({.Limits = {.StreamBacklogBytes = 64'000'000}});
    auto stream = Client(McpStatelessVersion).Listen(R"({"toolsListChanged":true})");
    const auto params = TJson::Object({{"data", std::string(500'000, 'x')}});
    constexpr std::size_t count = 40; // more than the sockets' buffers hold
    for (std::size_t i = 0; i < count; ++i)
        Broadcast("notifications/tools/list_changed", params);
    FServer->Stop();

    const auto messages = Transcript(stream);
    // 40 notifications, with the acknowledgement before them and the result after them, make 42.
    ASSERT_EQ(messages.size(), count + 2) << "the acknowledgement, the notifications and the result";
    EXPECT_THAT(messages.back(), testing::HasSubstr(R"("result":{"resultType":"complete")"));
}

TEST_F(McpStreams, AClientThatDoesNotReadLosesItsStreamAndHoldsUpNobody)
{
    // One message is far larger than this backlog. The stall time of an hour is out of the test's
    // reach, so it is the backlog that costs the slow client its stream.
    Start({.Limits = {.StreamBacklogBytes = 1000, .StallTime = std::chrono::hours(1)}});
    auto slow = Client().Listen();
    auto quick = Client().Listen();
    const auto params = TJson::Object({{"data", std::string(500'000, 'x')}});
    constexpr std::size_t count = 40; // more than the sockets' buffers hold
    for (std::size_t i = 0; i < count; ++i) {
        Broadcast("note", params);
        // Reading after each broadcast keeps this client from falling behind, and shows that the
        // unread stream beside it delays nothing.
        ASSERT_EQ(quick.Next()["method"], "note");
    }
    EXPECT_LT(Transcript(slow).size(), count);
}

TEST_F(McpStreams, AtTheLimitTheOldestStreamEnds)
{
    Start({.Limits = {.Streams = 1, .KeepAliveTime = std::chrono::milliseconds(1)}});
    auto oldest = Client().Listen();
    // Another session, yet it pushes out the first stream: the limit of 1 counts the streams of
    // the whole server.
    auto newest = Client().Listen();
    EXPECT_TRUE(oldest.Next().IsNull());
    Broadcast("note");
    EXPECT_EQ(newest.Next()["method"], "note");
}

} // namespace
} // namespace Kelm::Testing
